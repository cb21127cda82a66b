#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/display/ServerPlacement.h"

using namespace platform;

namespace {

const std::optional<ServerPlacement> kNothing;

} // namespace

// What a ConfigureNotify tells of a window: a window manager's own (synthetic) event is in root
// coordinates; the server's event of a reparented window is relative to the manager's frame, so
// that the position on the root is asked for; a window on the root itself is where the event
// says. A new size is followed with the whole picture; stale news, or news of no change, is let
// go.
TEST(ServerPlacement, AConfigureNotifyPlacesTheWindowWhereTheServerHasIt)
{
    const CRect shown(100, 80, 500, 380);
    const unsigned long asked = 50;
    const CPoint onRoot(250, 200);
    struct Case {
        const char* what;
        ConfigureNews news;
        bool reparented;
        std::optional<CPoint> root; // what asking for the position on the root gives
        std::optional<ServerPlacement> placed;
    } cases[] = {
        {"a move by the window manager, told in root coordinates",
         {60, true, {250, 200, 650, 500}}, true, onRoot, ServerPlacement{{250, 200, 650, 500}, false}},
        {"the server's event of a move: the frame offset is not the position",
         {60, false, {1, 22, 401, 322}}, true, onRoot, ServerPlacement{{250, 200, 650, 500}, false}},
        {"a resize by the window manager, in the server's event",
         {61, false, {1, 22, 601, 472}}, true, CPoint(100, 80), ServerPlacement{{100, 80, 700, 530}, true}},
        {"a resize and a move, in the manager's event",
         {61, true, {90, 70, 390, 270}}, true, onRoot, ServerPlacement{{90, 70, 390, 270}, true}},
        {"a window on the root, without a window manager",
         {61, false, {120, 90, 520, 390}}, false, std::nullopt, ServerPlacement{{120, 90, 520, 390}, false}},
        {"a window on the root made narrower",
         {61, false, {100, 80, 300, 380}}, false, std::nullopt, ServerPlacement{{100, 80, 300, 380}, true}},
        {"news older than the last move asked for", {49, true, {250, 200, 650, 500}}, true, onRoot, kNothing},
        {"news of no change", {60, true, {100, 80, 500, 380}}, true, onRoot, kNothing},
        {"the server's event of no change, relative to the frame", {60, false, {1, 22, 401, 322}}, true,
         CPoint(100, 80), kNothing},
        {"the position on the root cannot be had", {60, false, {1, 22, 401, 322}}, true, std::nullopt, kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asks = 0;
        const auto placed = PlacementAfterConfigure(c.news, c.reparented, shown, asked, [&] {
            ++asks;
            return c.root;
        });
        ASSERT_EQ(placed.has_value(), c.placed.has_value());
        if (placed) {
            EXPECT_EQ(placed->rect, c.placed->rect);
            EXPECT_EQ(placed->resized, c.placed->resized);
        }
        // Only the server's own event of a reparented window needs the round trip.
        if (c.news.serial >= asked) {
            EXPECT_EQ(asks, !c.news.synthetic && c.reparented ? 1 : 0);
        }
    }
}

// The work area is the first desktop's rectangle of _NET_WORKAREA (x, y, width, height), held
// within the screen; without a window manager, or without a usable area, the whole screen.
TEST(ServerPlacement, TheWorkAreaIsTheFirstDesktopsWithinTheScreen)
{
    const CSize screen(1280, 1024);
    const CRect whole(0, 0, 1280, 1024);
    struct Case {
        const char* what;
        std::vector<long> items;
        bool manager;
        CRect work;
    } cases[] = {
        {"a panel at the top", {0, 24, 1280, 1000}, true, {0, 24, 1280, 1024}},
        {"panels left and bottom", {48, 0, 1232, 990}, true, {48, 0, 1280, 990}},
        {"two desktops, the first counts", {0, 30, 1280, 994, 100, 0, 1180, 1024}, true, {0, 30, 1280, 1024}},
        {"an area larger than the screen", {-10, 20, 2000, 2000}, true, {0, 20, 1280, 1024}},
        {"no window manager", {0, 24, 1280, 1000}, false, whole},
        {"no property", {}, true, whole},
        {"a short property", {0, 24, 1280}, true, whole},
        {"an empty area", {0, 0, 0, 0}, true, whole},
        {"an area off the screen", {1300, 0, 100, 100}, true, whole},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkAreaOf(c.items.empty() ? nullptr : c.items.data(), c.items.size(), screen, c.manager), c.work) << c.what;
}
