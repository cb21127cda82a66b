#include <gtest/gtest.h>

#include "platform/display/DragActions.h"
#include "platform/win/Ole.h"

using namespace platform;

// What a drag between programs on a compositor allows and asks, in the window system's effects
// and the data device's actions.
TEST(DragActions, EffectsAndActionsBothWays)
{
    const struct {
        const char* name;
        DWORD effects;
        uint32_t actions;
        uint32_t preferred;
    } cases[] = {
        {"nothing", DROPEFFECT_NONE, 0, 0},
        {"a copy", DROPEFFECT_COPY, kDragActionCopy, kDragActionCopy},
        {"a move", DROPEFFECT_MOVE, kDragActionMove, kDragActionMove},
        {"either, a move preferred", DROPEFFECT_COPY | DROPEFFECT_MOVE, kDragActionCopy | kDragActionMove, kDragActionMove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DragActionsOf(c.effects), c.actions);
        EXPECT_EQ(EffectsOfDragActions(c.actions), c.effects);
        EXPECT_EQ(PreferredDragAction(c.effects), c.preferred);
    }
    // A link or a scroll has no action of its own, and the compositor's "ask" no effect.
    EXPECT_EQ(DragActionsOf(DROPEFFECT_LINK | DROPEFFECT_SCROLL), 0u);
    EXPECT_EQ(EffectsOfDragActions(4), DWORD(DROPEFFECT_NONE));
}

TEST(DragActions, TargetsAreAskedForACopyWhereTheSourceAllowsNoMove)
{
    EXPECT_EQ(KeyStateForDragActions(kDragActionCopy), DWORD(MK_LBUTTON | MK_CONTROL));
    EXPECT_EQ(KeyStateForDragActions(kDragActionMove), DWORD(MK_LBUTTON));
    EXPECT_EQ(KeyStateForDragActions(kDragActionCopy | kDragActionMove), DWORD(MK_LBUTTON));
}
