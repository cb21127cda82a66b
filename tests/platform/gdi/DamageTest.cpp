/*
 * Checks Damage, a collection of changed rectangles. Writes that touch or sit close merge into one
 * rectangle, distant writes stay separate, and empty writes are dropped. Past kMostRects
 * rectangles, the closest ones are joined, but the kept set still covers every write and Bounds
 * still equals their union. Follow moves recorded changes with pixels that are shifted inside an
 * area. Sorted orders rectangles by top, then left, so comparisons do not depend on the order
 * Rects returns them in.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/Damage.h"

using platform::Damage;

namespace {

std::vector<CRect> Sorted(std::vector<CRect> rects)
{
    // Orders by top, then by left on equal tops.
    std::sort(rects.begin(), rects.end(), [](const CRect& a, const CRect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return rects;
}

} // namespace

TEST(Damage, NeighbouringWritesJoinAndDistantOnesStayApart)
{
    // Traces: three glyph boxes side by side, 2, 0 and 3 pixels from the top, join into their
    // union (0, 0, 18, 10). The four cells of two rows join into (0, 0, 80, 38). Writes of zero
    // width, or with right left of left, leave nothing.
    struct Case {
        const char* what;
        std::vector<CRect> writes;
        std::vector<CRect> kept;
    } cases[] = {
        {"the glyphs of a line, of a little different heights",
         {{0, 2, 6, 10}, {6, 0, 12, 10}, {12, 3, 18, 10}},
         {{0, 0, 18, 10}}},
        {"a write inside a kept rectangle", {{0, 0, 50, 20}, {10, 5, 20, 15}}, {{0, 0, 50, 20}}},
        {"the cells of two rows", {{0, 0, 40, 19}, {40, 0, 80, 19}, {0, 19, 40, 38}, {40, 19, 80, 38}}, {{0, 0, 80, 38}}},
        {"two far cells", {{0, 0, 40, 19}, {400, 300, 440, 319}}, {{0, 0, 40, 19}, {400, 300, 440, 319}}},
        {"a cell and a far line", {{0, 0, 40, 19}, {0, 200, 500, 201}}, {{0, 0, 40, 19}, {0, 200, 500, 201}}},
        {"empty writes", {{5, 5, 5, 9}, {7, 7, 3, 9}}, {}},
    };
    for (const Case& c : cases) {
        Damage damage;
        for (const CRect& write : c.writes)
            damage.Add(write);
        EXPECT_EQ(Sorted(damage.Rects()), Sorted(c.kept)) << c.what;
    }
}

TEST(Damage, PastTheBoundTheClosestJoinAndNothingIsLost)
{
    Damage damage;
    std::vector<CRect> writes;
    // Twenty 10 by 10 writes, 100 pixels apart across three rows, are more than kMostRects allows,
    // so some must be joined.
    for (int i = 0; i < 20; ++i)
        writes.emplace_back(i * 100, (i % 3) * 100, i * 100 + 10, (i % 3) * 100 + 10);
    CRect bounds;
    for (const CRect& write : writes) {
        damage.Add(write);
        // bounds starts empty, and UnionRect ignores an empty rectangle. The first write therefore
        // becomes bounds itself.
        bounds.UnionRect(bounds, write);
    }
    EXPECT_LE(damage.Rects().size(), Damage::kMostRects);
    EXPECT_EQ(damage.Bounds(), bounds);
    for (const CRect& write : writes) {
        // Each write must lie wholly inside at least one kept rectangle, so joining may enlarge
        // changes but never drops any.
        const bool covered = std::any_of(damage.Rects().begin(), damage.Rects().end(), [&](const CRect& r) {
            return write.left >= r.left && write.top >= r.top && write.right <= r.right && write.bottom <= r.bottom;
        });
        EXPECT_TRUE(covered) << write.left << "," << write.top;
    }
}

TEST(Damage, ChangesFollowPixelsThatMove)
{
    // The pixels of (0,0)-(100,100) move up by 30, written inside that square only.
    const CRect area(0, 0, 100, 100);
    struct Case {
        const char* what;
        CRect before;
        std::vector<CRect> after;
    } cases[] = {
        {"a change inside goes up with its pixels", {10, 50, 20, 60}, {{10, 20, 20, 30}}},
        {"a change the move overwrote from fresh pixels is gone", {10, 10, 20, 20}, {}},
        {"a change outside stays", {150, 10, 160, 20}, {{150, 10, 160, 20}}},
        {"a change across the uncovered band: the part above goes up, the part in the band stays",
         {10, 60, 20, 80},
         {{10, 30, 20, 50}, {10, 70, 20, 80}}},
    };
    for (const Case& c : cases) {
        Damage damage;
        damage.Add(c.before);
        // Traces for a shift of 30 upward within (0, 0, 100, 100): rows 50 to 60 move to 20 to 30.
        // Rows 10 to 20 move out of the area, and the pixels that arrive there come from unchanged
        // rows 40 to 50, so the change disappears. Rows 60 to 80 move to 30 to 50, except that
        // rows 70 to 100 are left uncovered by the move, so rows 70 to 80 stay recorded.
        damage.Follow(area, CSize(0, -30), area);
        EXPECT_EQ(Sorted(damage.Rects()), Sorted(c.after)) << c.what;
    }
}
