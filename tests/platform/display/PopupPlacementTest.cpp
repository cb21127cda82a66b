// Popups on a display without screen positions: placed at their offset from the window they
// belong to, the window system following where the compositor put them, nested as the
// compositor wants grabbing popups nested.
#include <gtest/gtest.h>

#include "platform/display/PopupPlacement.h"

using platform::OpenPopup;

TEST(PopupPlacement, OffsetFromTheParentBothWays)
{
    const struct {
        CRect popup, parent, relative;
    } cases[] = {
        {CRect(110, 60, 210, 160), CRect(100, 50, 900, 650), CRect(10, 10, 110, 110)},   // a menu below the bar
        {CRect(50, 30, 150, 80), CRect(100, 50, 900, 650), CRect(-50, -20, 50, 30)},     // above and left of it
        {CRect(0, 0, 20, 20), CRect(0, 0, 640, 480), CRect(0, 0, 20, 20)},
        {CRect(-300, 10, -200, 40), CRect(-400, 0, 0, 300), CRect(100, 10, 200, 40)},   // a parent off the screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::PopupRelativeTo(c.popup, c.parent), c.relative);
        EXPECT_EQ(platform::PopupOnScreen(c.relative, c.parent), c.popup);
    }
    // The compositor slid a popup 40 pixels back: the window system's rectangle follows.
    EXPECT_EQ(platform::PopupOnScreen(CRect(60, 10, 160, 110), CRect(100, 50, 900, 650)), CRect(160, 60, 260, 160));
}

TEST(PopupPlacement, GrabbingPopupsNestInTheNewestGrabbingOne)
{
    const HWND frame = reinterpret_cast<HWND>(0x10), menu = reinterpret_cast<HWND>(0x20),
               submenu = reinterpret_cast<HWND>(0x30), tip = reinterpret_cast<HWND>(0x40);
    const struct {
        bool grabs;
        std::vector<OpenPopup> open;
        HWND parent;
    } cases[] = {
        {true, {}, frame},                                        // the first menu hangs from the frame
        {true, {{menu, true}}, menu},                             // a submenu from the menu
        {true, {{menu, true}, {submenu, true}}, submenu},         // and the next from the submenu
        {true, {{menu, true}, {tip, false}}, menu},               // a tip is no menu to nest in
        {false, {{menu, true}}, frame},                           // a tip hangs from its owner
        {false, {}, frame},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::PopupParent(c.grabs, frame, c.open), c.parent);
}
