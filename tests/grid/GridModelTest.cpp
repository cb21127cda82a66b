/*
 * Checks the grid's model on its own, with no window: the grid is built by its constructors or by
 * class name. The tests cover totals and fixed counts, per-cell formats, states and text, focus,
 * selection, modified marks, sorting and the wheel setting. Two free helpers read and write cells:
 * label writes each cell's own position as its text so a later check can see where the cell moved,
 * and column reads one column from top to bottom. CountingGrid records each DropCell call before
 * passing it on to the base, so a test can see which cells a shrink discarded and in what order.
 * The wheel test changes a shared settings object and resets it at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "platform/win/SystemMetrics.h"

namespace {

// Cells labelled by position, so a test can tell where each cell ended up.
void label(CGridCtrl& grid)
{
    // Every cell, fixed ones included, gets "row:col" as its text.
    for (int row = 0; row < grid.RowTotal(); ++row)
        for (int col = 0; col < grid.ColumnTotal(); ++col)
            grid.SetCellText(row, col, (std::to_string(row) + ":" + std::to_string(col)).c_str());
}

std::vector<std::string> column(const CGridCtrl& grid, int col)
{
    std::vector<std::string> texts;
    for (int row = 0; row < grid.RowTotal(); ++row)
        texts.push_back(grid.CellText(row, col).str());
    return texts;
}

// Counts the cells the grid clears before destroying them.
class CountingGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    std::vector<CCellRef> dropped;
    // Recording comes first and the base call follows, so the base still does its own clearing for
    // each dropped cell.
    void DropCell(CGridCellData* cell, int row, int col) override
    {
        dropped.emplace_back(row, col);
        CGridCtrl::DropCell(cell, row, col);
    }
};

} // namespace

TEST(GridModel, MadeByItsClassNameWithNothingInIt)
{
    // Creation by class name goes through the runtime class registry and must give an empty grid;
    // the caller owns the created object, hence the unique_ptr.
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("CGridCtrl"));
    ASSERT_TRUE(object);
    auto* grid = dynamic_cast<CGridCtrl*>(object.get());
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_EQ(grid->RowTotal(), 0);
    EXPECT_EQ(grid->ColumnTotal(), 0);
    // An empty selection is reported with its maxima below its minima, which IsInside rejects.
    EXPECT_EQ(grid->SelectionBounds(), CCellBlock(0, 0, -1, -1));
    EXPECT_FALSE(grid->IsInside(grid->SelectionBounds()));
}

TEST(GridModel, StartsWithItsDocumentedProperties)
{
    // The four arguments are row total, column total, fixed rows and fixed columns, as the totals
    // read back show.
    CGridCtrl grid(3, 4, 1, 2);
    EXPECT_EQ(grid.RowTotal(), 3);
    EXPECT_EQ(grid.ColumnTotal(), 4);
    EXPECT_EQ(grid.HeaderRowTotal(), 1);
    EXPECT_EQ(grid.HeaderColumnTotal(), 2);
    EXPECT_EQ(grid.RowHeightOf(2), 10);
    EXPECT_EQ(grid.ColumnWidthOf(3), 30);
    EXPECT_EQ(grid.LineMode(), GRIDLINES_BOTH);
    EXPECT_EQ(grid.GridLineColour(), 0xC0C0C0u);
    EXPECT_EQ(grid.TextColour(), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(grid.FixedBackColour(), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(grid.EditingOn());
    EXPECT_FALSE(grid.DragDropOn());
    EXPECT_TRUE(grid.SelectingOn());
    EXPECT_TRUE(grid.CellTipsOn());
    EXPECT_EQ(grid.CellMargin(), 0);
    EXPECT_EQ(grid.FocusCell(), CCellRef(-1, -1));
    // FetchCell fills only the fields named in the mask. A fresh cell has picture -1, default
    // colours, no state and the grid's font face.
    GridItem item;
    item.row = 1;
    item.col = 1;
    item.mask = CELLMASK_PICTURE | CELLMASK_BACK | CELLMASK_FORE | CELLMASK_STATE | CELLMASK_FONT;
    ASSERT_TRUE(grid.FetchCell(&item));
    EXPECT_EQ(item.image, -1);
    EXPECT_EQ(item.back, CLR_DEFAULT);
    EXPECT_EQ(item.fore, CLR_DEFAULT);
    EXPECT_EQ(item.state, 0u);
    EXPECT_STREQ(item.font.lfFaceName, grid.GridFont().lfFaceName);
}

TEST(GridModel, ShrinkingRowsLowersFixedCountsAndDropsTheFocus)
{
    // Three of the five rows are fixed, and cutting the table to two rows must pull the fixed
    // count down to the new total.
    CountingGrid grid(5, 2, 3, 0);
    grid.MoveFocus(CCellRef(4, 1));
    // Moving the focus sets the focus bit in that cell's state.
    ASSERT_EQ(grid.CellState(4, 1), CELLSTATE_FOCUS);
    grid.SetRows(2);
    EXPECT_EQ(grid.RowTotal(), 2);
    EXPECT_EQ(grid.HeaderRowTotal(), 2);
    EXPECT_EQ(grid.FocusCell(), CCellRef(-1, -1));
    // Cells are dropped row by row and, within a row, column by column.
    const std::vector<CCellRef> expected = {{2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {4, 1}};
    EXPECT_EQ(grid.dropped, expected);
    // A row past the end reports height -1.
    EXPECT_EQ(grid.RowHeightOf(2), -1);
}

TEST(GridModel, ShrinkingColumnsLowersFixedCountsAndDropsTheFocus)
{
    // Three fixed columns still fit in three columns, so the fixed count stays the same and only
    // column 3 of each row is dropped.
    CountingGrid grid(2, 4, 0, 3);
    grid.MoveFocus(CCellRef(1, 3));
    grid.SetColumns(3);
    EXPECT_EQ(grid.HeaderColumnTotal(), 3);
    EXPECT_EQ(grid.FocusCell(), CCellRef(-1, -1));
    EXPECT_EQ(grid.dropped, (std::vector<CCellRef>{{0, 3}, {1, 3}}));
    EXPECT_EQ(grid.ColumnWidthOf(3), -1);
}

TEST(GridModel, HeaderCountsGrowTheTableAndTakeTheFocusOffFixedCells)
{
    CGridCtrl grid(2, 2);
    // Asking for more fixed rows than exist grows the table to match.
    grid.SetHeaderRows(4);
    EXPECT_EQ(grid.RowTotal(), 4);
    EXPECT_EQ(grid.HeaderRowTotal(), 4);
    grid.SetHeaderRows(1);
    grid.MoveFocus(CCellRef(1, 1));
    // Making column 1 fixed puts the focus on a fixed cell, so the focus is dropped and the cell's
    // state is cleared with it.
    grid.SetHeaderColumns(2);
    EXPECT_EQ(grid.FocusCell(), CCellRef(-1, -1));
    EXPECT_EQ(grid.CellState(1, 1), 0u);
    grid.MoveFocus(CCellRef(3, 1));
    grid.SetHeaderRows(2);
    EXPECT_EQ(grid.FocusCell(), CCellRef(3, 1)) << "the focus row is not fixed";
}

TEST(GridModel, NewCellsTakeTheFormatOfTheCellAbove)
{
    CGridCtrl grid(2, 2);
    GridItem item;
    item.mask = CELLMASK_FORMAT;
    // Rows 0 and 1 get distinct format values in each column, so the copies can be traced.
    for (int col = 0; col < 2; ++col) {
        item.col = col;
        item.row = 0;
        item.format = 0x15 + col;
        grid.PutCell(&item);
        item.row = 1;
        item.format = 0x8026 + col;
        grid.PutCell(&item);
    }
    // Each new row copies the format of the row above it, even when that row is itself new. The
    // new column's row 0 starts at 0 and the rows below copy that.
    grid.SetRows(4);
    grid.SetColumns(3);
    EXPECT_EQ(grid.CellFormat(2, 0), 0x8026u);
    EXPECT_EQ(grid.CellFormat(3, 1), 0x8027u) << "a new row below a new row keeps the inheritance going";
    EXPECT_EQ(grid.CellFormat(0, 2), 0u) << "row 0 starts with format 0";
    EXPECT_EQ(grid.CellFormat(3, 2), 0u);
    EXPECT_EQ(grid.CellFormat(9, 9), 0u);
}

TEST(GridModel, OnlySetCellStateKeepsTheSelectionSet)
{
    CGridCtrl grid(4, 4);
    GridItem item;
    item.row = 2;
    item.col = 3;
    item.mask = CELLMASK_STATE;
    item.state = CELLSTATE_PICKED;
    // PutCell with a state mask sets the bit but leaves the selection set untouched, so the bounds
    // stay empty.
    ASSERT_TRUE(grid.PutCell(&item));
    EXPECT_EQ(grid.CellState(2, 3), CELLSTATE_PICKED);
    EXPECT_FALSE(grid.IsInside(grid.SelectionBounds()));

    ASSERT_TRUE(grid.SetCellState(1, 1, CELLSTATE_PICKED));
    ASSERT_TRUE(grid.SetCellState(3, 2, CELLSTATE_PICKED | CELLSTATE_LOCKED));
    // SetCellState keeps the set in step: the bounds span the picked cells and shrink when one is
    // unpicked, and the lock bit set beside the pick does not keep the cell out.
    EXPECT_EQ(grid.SelectionBounds(), CCellBlock(1, 1, 3, 2));
    grid.SetCellState(1, 1, 0);
    EXPECT_EQ(grid.SelectionBounds(), CCellBlock(3, 2, 3, 2));
    // Row 4 is past the last row.
    EXPECT_FALSE(grid.SetCellState(4, 0, CELLSTATE_PICKED));
    EXPECT_FALSE(grid.PutCell(nullptr));
}

TEST(GridModel, CellsWhoseRowsDifferBy65536AreSelectedApart)
{
    // Rows 1 and 65537 are 65536 apart. Both must count as separate picked cells, and both must
    // lose the bit when the selection is cleared.
    CGridCtrl grid(70000, 2);
    grid.SetCellState(1, 1, CELLSTATE_PICKED);
    grid.SetCellState(65537, 1, CELLSTATE_PICKED);
    EXPECT_EQ(grid.SelectedCount(), 2);
    EXPECT_EQ(grid.SelectionBounds(), CCellBlock(1, 1, 65537, 1));
    grid.ClearSelection();
    EXPECT_EQ(grid.SelectedCount(), 0);
    EXPECT_EQ(grid.CellState(1, 1), 0u);
    EXPECT_EQ(grid.CellState(65537, 1), 0u) << "no cell stays picked after the selection is cleared";
}

TEST(GridModel, DroppedCellsLeaveTheSelection)
{
    CGridCtrl grid(4, 2);
    grid.SetCellState(3, 1, CELLSTATE_PICKED);
    grid.SetCellState(0, 0, CELLSTATE_PICKED);
    // Dropping row 3 removes its picked cell from the selection, leaving only (0, 0).
    grid.SetRows(3);
    EXPECT_EQ(grid.SelectionBounds(), CCellBlock(0, 0, 0, 0));
    grid.RemoveEverything();
    EXPECT_EQ(grid.SelectedCount(), 0);
    EXPECT_EQ(grid.RowTotal(), 0);
    EXPECT_EQ(grid.TotalHeight(), 0);
}

TEST(GridModel, MarkModifiedRules)
{
    CGridCtrl grid(3, 6);
    // Row -1 sets only the grid-wide flag.
    grid.MarkModified(TRUE, -1, 5);
    EXPECT_TRUE(grid.IsModified());
    EXPECT_EQ(grid.CellState(0, 5), 0u) << "-1 names no cell";
    grid.MarkModified(TRUE, 0, 5);
    grid.MarkModified(TRUE, 1, 0);
    EXPECT_EQ(grid.CellState(0, 5), CELLSTATE_CHANGED) << "row 0 is a cell like any other";
    EXPECT_EQ(grid.CellState(1, 0), CELLSTATE_CHANGED);

    grid.MarkModified(TRUE, 1, 2);
    grid.MarkModified(TRUE, 2, 5);
    EXPECT_EQ(grid.CellState(1, 2), CELLSTATE_CHANGED);
    // Unmarking one cell clears that cell's changed bit and nothing else.
    grid.MarkModified(FALSE, 1, 2);
    EXPECT_EQ(grid.CellState(1, 2), 0u);
    EXPECT_TRUE(grid.IsModified()) << "unmarking a cell leaves the grid's flag";
    EXPECT_EQ(grid.CellState(2, 5), CELLSTATE_CHANGED);

    grid.SetCellState(2, 1, CELLSTATE_CHANGED | CELLSTATE_PICKED);
    // With no cell named, the grid flag and every cell's changed bit are cleared, while other bits
    // such as picked stay.
    grid.MarkModified(FALSE);
    EXPECT_FALSE(grid.IsModified());
    EXPECT_EQ(grid.CellState(2, 5), 0u);
    EXPECT_EQ(grid.CellState(2, 1), CELLSTATE_PICKED);
}

TEST(GridModel, InvalidReferencesAreNeutral)
{
    CGridCtrl grid(2, 2);
    // Each reference lies one step outside a different edge of the 2 by 2 table.
    for (auto [row, col] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        EXPECT_FALSE(grid.SetCellText(row, col, "x"));
        EXPECT_EQ(grid.CellText(row, col), "");
        EXPECT_EQ(grid.CellPicture(row, col), -1);
        EXPECT_EQ(grid.CellState(row, col), 0u);
        EXPECT_EQ(grid.CellFont(row, col), &grid.GridFont());
        EXPECT_FALSE(grid.CanEditCell(row, col));
    }
    // A negative height is refused and changes nothing. Zero is allowed, so the total height falls
    // from 20 to 10.
    EXPECT_FALSE(grid.ResizeRow(0, -1));
    EXPECT_EQ(grid.RowHeightOf(0), 10);
    EXPECT_TRUE(grid.ResizeRow(0, 0));
    EXPECT_EQ(grid.TotalHeight(), 10);
    EXPECT_FALSE(grid.ResizeColumn(2, 5));
}

TEST(GridModel, EditableCellsFollowTheLockAndTheEditingSwitch)
{
    CGridCtrl grid(2, 2, 1, 1);
    grid.SetCellState(1, 1, CELLSTATE_LOCKED);
    // Editing is refused on a locked cell and, once editing is switched off, on every cell.
    EXPECT_TRUE(grid.CanEditCell(0, 0)) << "fixed cells are not excluded";
    EXPECT_FALSE(grid.CanEditCell(1, 1));
    grid.SetEditingOn(FALSE);
    EXPECT_FALSE(grid.CanEditCell(0, 0));
}

TEST(GridModel, EditFinishedMarksOnlyChangedText)
{
    CGridCtrl grid(3, 3);
    grid.SetCellText(1, 1, "5");
    // Finishing with the text already there is not a change; a different text is stored and marks
    // both the grid and the cell.
    grid.EditFinished(1, 1, "5");
    EXPECT_FALSE(grid.IsModified());
    grid.EditFinished(1, 1, "6");
    EXPECT_TRUE(grid.IsModified());
    EXPECT_EQ(grid.CellText(1, 1), "6");
    EXPECT_EQ(grid.CellState(1, 1), CELLSTATE_CHANGED);
}

TEST(GridModel, SortingMovesWholeRowsBelowTheFixedOnes)
{
    // Column 1 holds each row's first number and each height is 10 plus it, so after sorting every
    // row can be traced back to where it came from.
    CGridCtrl grid(6, 2, 1, 0);
    const char* keys[] = {"key", "pear", "apple", "Zebra", "fig", "apple"};
    for (int row = 0; row < 6; ++row) {
        grid.SetCellText(row, 0, keys[row]);
        grid.SetCellText(row, 1, std::to_string(row).c_str());
        grid.ResizeRow(row, 10 + row);
    }
    grid.MoveFocus(CCellRef(2, 1));
    grid.SetCellState(3, 1, CELLSTATE_PICKED);
    // Ascending order puts "Zebra" ahead of "apple", so the comparison is case-sensitive with
    // upper case first. The fixed row keeps its place, and sorting drops both the focus and the
    // selection.
    ASSERT_TRUE(grid.SortRowsByText(0, TRUE));
    EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"key", "Zebra", "apple", "apple", "fig", "pear"}));
    // Each row's other cells and height came along.
    for (int row = 1; row < 6; ++row) {
        const int from = std::stoi(grid.CellText(row, 1).str());
        EXPECT_EQ(grid.CellText(row, 0), keys[from]);
        EXPECT_EQ(grid.RowHeightOf(row), 10 + from);
    }
    EXPECT_EQ(grid.FocusCell(), CCellRef(-1, -1));
    EXPECT_EQ(grid.SelectedCount(), 0);

    ASSERT_TRUE(grid.SortRowsByText(0, FALSE));
    EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"key", "pear", "fig", "apple", "apple", "Zebra"}));
    // Column 2 does not exist, so nothing is sorted.
    EXPECT_FALSE(grid.SortRowsByText(2, TRUE));
}

TEST(GridModel, SortBoundsOutsideTheTableSortNothing)
{
    CGridCtrl grid(4, 1);
    label(grid);
    const std::vector<std::string> before = column(grid, 0);
    // These are rejected: a negative low bound, a high bound at or past the row total, the int
    // extremes, and a low bound above the high one.
    for (auto [low, high] : {std::pair{-3, 2}, {1, 4}, {1, 1000000}, {-2147483647 - 1, 2147483647}, {3, 1}}) {
        EXPECT_FALSE(grid.SortRowsByText(0, FALSE, low, high)) << low << ".." << high;
        EXPECT_EQ(column(grid, 0), before);
    }
    // Only rows 1 to 3 are sorted, so row 0 stays first.
    EXPECT_TRUE(grid.SortRowsByText(0, FALSE, 1, -1)) << "-1 still means the last row";
    EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"0:0", "3:0", "2:0", "1:0"}));
}

TEST(GridModel, SortingEqualTextsSwapsNothing)
{
    CGridCtrl grid(5, 2);
    for (int row = 0; row < 5; ++row) {
        grid.SetCellText(row, 0, "same");
        grid.SetCellText(row, 1, std::to_string(row).c_str());
    }
    // Equal keys keep their order, as the second column still reads 0 to 4 afterwards.
    grid.SortRowsByText(0, TRUE);
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST(GridModel, SelectBlockAndClearSelection)
{
    CGridCtrl grid(5, 5, 1, 1);
    label(grid);
    // Selecting everything takes only the 4 by 4 scrolled cells.
    grid.SelectEverything();
    EXPECT_EQ(grid.SelectionBounds(), CCellBlock(1, 1, 4, 4));
    EXPECT_EQ(grid.SelectedCount(), 16);
    // With FALSE the block replaces the earlier selection: 4 cells remain and (1, 1) is no longer
    // picked.
    grid.SelectBlock(2, 2, 3, 3, FALSE);
    EXPECT_EQ(grid.SelectedCount(), 4);
    EXPECT_EQ(grid.CellState(1, 1), 0u);
    grid.MoveFocus(CCellRef(2, 2));
    // Clearing the selection also drops the focus.
    grid.ClearSelection();
    EXPECT_EQ(grid.SelectedCount(), 0);
    EXPECT_EQ(grid.FocusCell(), CCellRef(-1, -1));

    grid.SetSelectingOn(FALSE);
    grid.SelectEverything();
    EXPECT_EQ(grid.SelectedCount(), 0);
}

TEST(GridModel, WheelLinesComeFromTheDesktopSettingsAtConstruction)
{
    struct Case {
        std::optional<std::string> stored;
        int lines;
    } cases[] = {{std::nullopt, 3}, {"-1", -1}, {"4294967295", -1}, {"5", 5}, {"7 rows", 7}};
    for (const auto& c : cases) {
        platform::DesktopSettings::Instance().SetWheelScrollLinesText(c.stored);
        CGridCtrl grid;
        // Changing the setting after construction must not change the grid, which shows the value
        // was read when the grid was built.
        platform::DesktopSettings::Instance().SetWheelScrollLinesText("1");
        EXPECT_EQ(grid.WheelScrollLines(), c.lines) << c.stored.value_or("(none)");
    }
    // The settings object is shared, so it is put back for the tests that follow.
    platform::DesktopSettings::Instance().Reset();
}
