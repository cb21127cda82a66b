// Geometry of the grid without a window: where cells lie, which cell a point hits, what shows.
// Besides tables of the cases that matter, every answer is held against the plain walks over the
// sizes that the bisections replace, on random tables.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "grid/GridGeometry.h"

namespace {

// Fills the running sizes from a plain list: it is first resized to the list's length with zeros,
// then each entry is set in order, so entry i holds values[i].
grid::RunningSizes sizesOf(const std::vector<UINT>& values)
{
    grid::RunningSizes sizes;
    sizes.Resize(int(values.size()), 0);
    for (int i = 0; i < int(values.size()); ++i)
        sizes.Set(i, values[std::size_t(i)]);
    return sizes;
}

// The walks from the first row that the geometry must agree with, one direction at a time.
struct Walk {
    std::vector<UINT> sizes;
    // How many leading entries are fixed; they never scroll and are measured from pixel 0.
    int fixed;
    // Pixels scrolled past, measured from the start of the first unfixed entry.
    int scroll;
    // The client's far edge in pixels; an entry that starts at or beyond it is not shown.
    int clientEnd;

    int Count() const { return int(sizes.size()); }
    int FixedSpan() const
    {
        int span = 0;
        for (int i = 0; i < fixed; ++i)
            span += int(sizes[std::size_t(i)]);
        return span;
    }
    // Steps over whole unfixed entries while their running total is still below the scroll, so the
    // result is the first entry starting at or after it. With sizes {10, 10, 0, 0, 15, 10}, one
    // fixed and scroll 25, the totals run 10, 10, 10, 25 and the answer is 5. It never goes past
    // Count() - 1, but when every entry is fixed the loop never runs and the result is Count().
    int First() const
    {
        int index = fixed, at = 0;
        while (at < scroll && index < Count() - 1)
            at += int(sizes[std::size_t(index++)]);
        return index;
    }
    // Adds sizes after the fixed span until the far edge is reached, and clamps the reported end
    // to that edge. With {10, 10, 10}, one fixed, no scroll and clientEnd 25, the totals are 20
    // then 30, so it returns 2 with end 25. If the sizes run out first, end is the whole span and
    // the index is capped at the last entry.
    int LastShown(int* end) const
    {
        int reached = FixedSpan(), i = First();
        for (; i < Count(); ++i) {
            reached += int(sizes[std::size_t(i)]);
            if (reached >= clientEnd) {
                reached = clientEnd;
                break;
            }
        }
        *end = reached;
        return std::min(i, Count() - 1);
    }
    // Fixed entries start at the sum of the entries before them. Scrolled entries start after the
    // fixed span, and entries scrolled past have no start. Entries beyond the client still get a
    // start, which is why Shows is checked against clientEnd on its own.
    std::optional<int> Start(int index) const
    {
        if (index < 0 || index >= Count())
            return std::nullopt;
        int at = 0;
        if (index < fixed) {
            for (int i = 0; i < index; ++i)
                at += int(sizes[std::size_t(i)]);
            return at;
        }
        if (index < First())
            return std::nullopt;
        at = FixedSpan();
        for (int i = First(); i < index; ++i)
            at += int(sizes[std::size_t(i)]);
        return at;
    }
    // An entry owns the pixels from its start up to, but not including, its end, because the test
    // is edge > v. So a pixel on a border goes to the later entry, and an entry of size 0 never
    // matches. Inside the fixed span the fixed walk always ends, since the fixed edges reach past
    // v. Pixels past the last entry give -1.
    int Hit(int v, bool allowFixed) const
    {
        if (v < 0)
            return -1;
        if (v < FixedSpan()) {
            if (!allowFixed)
                return -1;
            int edge = 0;
            for (int i = 0;; ++i)
                if ((edge += int(sizes[std::size_t(i)])) > v)
                    return i;
        }
        int edge = FixedSpan();
        for (int i = First(); i < Count(); ++i)
            if ((edge += int(sizes[std::size_t(i)])) > v)
                return i;
        return -1;
    }
};

} // namespace

// Rows start at 0, 20, 30, 40 and 40, and columns at 0, 30 and 70, with the first of each fixed.
// Each axis is resolved on its own, so a miss on one axis leaves -1 there while the other still
// names its row or column.
TEST(GridGeometry, HitCellAtEdgesFixedAreasShadeAndEmptyRows)
{
    // Rows: fixed 20, then 10, 10, 0 (hidden), 10. Columns: fixed 30, then 40, 50.
    const grid::RunningSizes rows = sizesOf({20, 10, 10, 0, 10});
    const grid::RunningSizes cols = sizesOf({30, 40, 50});
    const grid::GridGeometry g(rows, cols, 1, 1, CPoint(0, 0), CSize(200, 100));
    struct Case {
        const char* what;
        CPoint point;
        bool allowFixed;
        CCellRef cell;
    } cases[] = {
        {"corner, fixed allowed", {0, 0}, true, {0, 0}},
        {"corner, fixed not allowed", {0, 0}, false, {-1, -1}},
        {"last pixel of the fixed column", {29, 25}, true, {1, 0}},
        {"first pixel after it", {30, 25}, true, {1, 1}},
        {"fixed column, not allowed", {29, 25}, false, {1, -1}},
        {"last pixel of column 1", {69, 21}, false, {1, 1}},
        {"first pixel of column 2", {70, 21}, false, {1, 2}},
        {"last pixel of row 1", {35, 29}, false, {1, 1}},
        {"first pixel of row 2", {35, 30}, false, {2, 1}},
        {"row 3 has no height: the pixel is row 4's", {35, 40}, false, {4, 1}},
        {"shade right of the last column", {120, 25}, true, {1, -1}},
        {"shade below the last row", {35, 50}, true, {-1, 1}},
        {"left of the window", {-1, 25}, true, {1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.HitCell(c.point, c.allowFixed), c.cell) << c.what;
}

TEST(GridGeometry, CellIsShownWhenItsTopLeftPixelIsInside)
{
    // Rows are 10 and columns 25 pixels, so column 2 starts at 50 and row 3 at 30. A cell counts
    // as shown only while that start lies strictly before the client's edge.
    const grid::RunningSizes rows = sizesOf({10, 10, 10, 10});
    const grid::RunningSizes cols = sizesOf({25, 25, 25, 25});
    struct Case {
        const char* what;
        CSize client;
        CCellRef cell;
        bool shown;
    } cases[] = {
        {"left edge on the client's right edge", {50, 40}, {1, 2}, false},
        {"left edge one pixel inside", {51, 40}, {1, 2}, true},
        {"top edge on the client's bottom edge", {100, 30}, {3, 1}, false},
        {"top edge one pixel inside", {100, 31}, {3, 1}, true},
        {"outside the table", {100, 100}, {4, 0}, false},
    };
    for (const Case& c : cases) {
        const grid::GridGeometry g(rows, cols, 1, 1, CPoint(0, 0), c.client);
        EXPECT_EQ(g.IsCellShown(c.cell.row, c.cell.col), c.shown) << c.what;
    }
    // Scrolled past: the rows above the first shown one are not shown, the fixed row still is.
    const grid::GridGeometry scrolled(rows, cols, 1, 1, CPoint(0, 10), CSize(100, 100));
    EXPECT_EQ(scrolled.FirstScrolledCell(), CCellRef(2, 1));
    EXPECT_FALSE(scrolled.IsCellShown(1, 1));
    EXPECT_FALSE(scrolled.CellTopLeft(1, 1));
    EXPECT_TRUE(scrolled.IsCellShown(0, 1));
    // Row 2 is the first scrolled row, so it starts right after the 10-pixel fixed row. The bounds
    // run to the last pixel inside the cell: 50 + 25 - 1 and 10 + 10 - 1.
    EXPECT_EQ(scrolled.CellBounds(2, 2), CRect(50, 10, 74, 19));
}

TEST(GridGeometry, FirstScrolledCellNeverPassesTheLastRow)
{
    const grid::RunningSizes rows = sizesOf({10, 10, 10});
    const grid::RunningSizes cols = sizesOf({10, 10});
    // Scroll values reach the largest int; whatever the offset, the first scrolled row and column
    // stay on the last entry and never go past it.
    for (int scroll : {0, 5, 10, 11, 20, 1000, 2147483647}) {
        const grid::GridGeometry g(rows, cols, 1, 0, CPoint(scroll, scroll), CSize(50, 50));
        EXPECT_LE(g.FirstScrolledCell().row, 2) << scroll;
        EXPECT_LE(g.FirstScrolledCell().col, 1) << scroll;
    }
    // A table of fixed rows only has nothing scrolled to show.
    const grid::GridGeometry allFixed(rows, cols, 3, 0, CPoint(0, 0), CSize(50, 50));
    const CCellBlock block = allFixed.ShownScrollBlock();
    EXPECT_GT(block.minRow, block.maxRow);
}

TEST(GridGeometry, AgreesWithWalkingTheSizesOnRandomTables)
{
    // A fixed seed makes every run draw the same 300 tables, so a failing round can be replayed
    // from its number.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int count = int(random() % 12);
        std::vector<UINT> values(static_cast<std::size_t>(count));
        for (UINT& v : values)
            v = random() % 4 == 0 ? 0 : random() % 30;
        const int fixed = count ? int(random() % std::size_t(count + 1)) : 0;
        // Scroll lies in 0..119 and the client edge in 0..149.
        const Walk walk{values, fixed, int(random() % 120), int(random() % 150)};
        const grid::RunningSizes sizes = sizesOf(values);
        const grid::GridAxis axis(sizes, walk.fixed, walk.scroll, walk.clientEnd);
        SCOPED_TRACE(::testing::Message() << "round " << round);
        ASSERT_EQ(axis.First(), walk.First());
        int end = 0, walkedEnd = 0;
        ASSERT_EQ(axis.LastShown(&end), walk.LastShown(&walkedEnd));
        ASSERT_EQ(end, walkedEnd);
        // Indices run one past each end so the out-of-range answers are covered too; an entry is
        // shown exactly when it has a start before the client edge.
        for (int i = -1; i <= count; ++i) {
            ASSERT_EQ(axis.Start(i), walk.Start(i)) << i;
            ASSERT_EQ(axis.Shows(i), walk.Start(i) && *walk.Start(i) < walk.clientEnd) << i;
        }
        // Pixels run from two before the origin to past the largest client edge, each checked with
        // and without the fixed area.
        for (int v = -2; v < 160; ++v) {
            ASSERT_EQ(axis.Hit(v, true), walk.Hit(v, true)) << v;
            ASSERT_EQ(axis.Hit(v, false), walk.Hit(v, false)) << v;
        }
    }
}

TEST(GridGeometry, LineStepsSkipRowsWithoutHeight)
{
    // Rows 2 and 3 were dragged to nothing; a line step from row 2 moves past them to row 4's end.
    const grid::RunningSizes rows = sizesOf({10, 10, 0, 0, 15, 10});
    // With one fixed row and scroll 10, rows 2 and 3 have no height, so the forward step comes to
    // 15, which is row 4's height.
    const grid::GridAxis atRow2(rows, 1, 10, 100);
    ASSERT_EQ(atRow2.First(), 2);
    EXPECT_EQ(atRow2.LineForward(), 15);
    // At scroll 25 the first scrolled row is 5, as the walk traced above gives, and the backward
    // step is row 4's 15.
    const grid::GridAxis atRow5(rows, 1, 25, 100);
    ASSERT_EQ(atRow5.First(), 5);
    EXPECT_EQ(atRow5.LineBackward(), 15) << "back over row 4, not the empty rows before it";
    const grid::GridAxis atStart(rows, 1, 0, 100);
    // From the top there is nothing before row 1 to step back over.
    EXPECT_EQ(atStart.LineBackward(), 0);
}
