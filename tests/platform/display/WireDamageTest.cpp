/*
 * Checks the damage bookkeeping for sending window contents. CoalesceForWire merges areas where
 * one request costs less than two under a WireCost. CarryThroughCopy adds the places a copy moves
 * stale areas to, and RemoveCovered cuts from the stale areas what a sent image covers. Results
 * are compared sorted, since their order is not what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/WireDamage.h"

namespace {

// Orders by top, then left, so equal sets of rectangles compare equal whatever order they came in.
std::vector<CRect> Sorted(std::vector<CRect> rects)
{
    std::sort(rects.begin(), rects.end(), [](const CRect& a, const CRect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return rects;
}

// A request costs what 64 pixels cost.
constexpr platform::WireCost kCost{256, 4};

} // namespace

TEST(WireDamage, AreasJoinWhereOneRequestCostsLessThanTwo)
{
    struct Case {
        const char* what;
        std::vector<CRect> areas;
        std::vector<CRect> requests;
    } cases[] = {
        {"two cells side by side", {{0, 0, 40, 19}, {40, 0, 80, 19}}, {{0, 0, 80, 19}}},
        {"two cells a grid line apart", {{0, 0, 40, 19}, {41, 0, 80, 19}}, {{0, 0, 80, 19}}},
        {"two far cells", {{0, 0, 40, 19}, {400, 300, 440, 319}}, {{0, 0, 40, 19}, {400, 300, 440, 319}}},
        {"two cells on a diagonal", {{0, 0, 40, 19}, {40, 19, 80, 38}}, {{0, 0, 40, 19}, {40, 19, 80, 38}}},
        {"an area inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
        {"overlapping areas", {{0, 0, 100, 50}, {0, 40, 100, 90}}, {{0, 0, 100, 90}}},
        {"a band and a scroll bar beside it", {{0, 300, 500, 357}, {500, 0, 516, 357}},
         {{0, 300, 500, 357}, {500, 0, 516, 357}}},
        {"empty areas", {{5, 5, 5, 9}, {0, 0, 0, 0}}, {}},
    };
    // Under kCost a merge pays only while it adds fewer than 64 pixels. The one-column gap adds 19
    // and joins; the diagonal pair would add two empty 40x19 cells, 1520 pixels, and stays apart.
    // At 2048 a request and 1 a pixel, those 1520 pixels cost less than a second request, so the
    // pair joins.
    for (const Case& c : cases)
        EXPECT_EQ(Sorted(platform::CoalesceForWire(c.areas, kCost)), Sorted(c.requests)) << c.what;

    // Where a request costs much more than pixels (shared memory), near cells on a diagonal join.
    EXPECT_EQ(platform::CoalesceForWire({{0, 0, 40, 19}, {40, 19, 80, 38}}, {2048, 1}).size(), 1u);
}

TEST(WireDamage, ManyAreasStillBecomeAFewRequests)
{
    std::vector<CRect> cells;
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 14; ++col)
            cells.emplace_back(col * 40, row * 19, col * 40 + 40, row * 19 + 19);
    const std::vector<CRect> requests = platform::CoalesceForWire(cells, kCost);
    ASSERT_FALSE(requests.empty());
    EXPECT_LE(requests.size(), 30u);
    CRect bounds;
    for (const CRect& r : requests)
        bounds.UnionRect(bounds, r);
    EXPECT_EQ(bounds, CRect(0, 0, 560, 570));
}

TEST(WireDamage, StalePixelsGoWhereACopyTakesThem)
{
    // The pixels now in (0,0)-(100,70) came from 30 rows lower.
    std::vector<CRect> stale{{10, 50, 20, 60}, {200, 0, 210, 10}};
    // The copy shifts by -30 in y, so the stale area at y 50 to 60, inside the source rows, gains
    // a copy at 20 to 30; the one at x 200 lies outside and gains none.
    platform::CarryThroughCopy(stale, CRect(0, 0, 100, 70), CSize(0, -30));
    EXPECT_EQ(Sorted(stale), Sorted({{10, 50, 20, 60}, {200, 0, 210, 10}, {10, 20, 20, 30}}));
}

TEST(WireDamage, AnImageSentAfterTheServerLostAnAreaMakesItsPartGood)
{
    struct Case {
        const char* what;
        std::vector<CRect> stale;
        CRect sent;
        std::vector<CRect> left;
    } cases[] = {
        {"the whole window sent after its first exposure", {{0, 0, 960, 808}}, {0, 0, 960, 808}, {}},
        {"an image elsewhere", {{0, 0, 10, 10}}, {20, 20, 30, 30}, {{0, 0, 10, 10}}},
        {"an image over the middle of the area", {{0, 0, 30, 30}}, {10, 10, 20, 20},
         {{0, 0, 30, 10}, {0, 20, 30, 30}, {0, 10, 10, 20}, {20, 10, 30, 20}}},
        {"an image over the top of the area", {{0, 0, 30, 30}, {50, 0, 60, 5}}, {0, 0, 60, 12},
         {{0, 12, 30, 30}}},
    };
    for (const Case& c : cases) {
        std::vector<CRect> stale = c.stale;
        // In the middle case what is left is the bands above and below the image and the two
        // pieces beside it; in the last case the small area is covered whole and drops out.
        platform::RemoveCovered(stale, c.sent);
        EXPECT_EQ(Sorted(stale), Sorted(c.left)) << c.what;
    }
}
