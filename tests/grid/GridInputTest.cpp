// The grid driven as a user drives it: pointer moves, button presses, keys and timer ticks go
// through the platform's input queue and arrive as the window system delivers them.
#include <algorithm>

#include "GridFixture.h"
#include "grid/CellEditor.h"

using namespace gridtest;

namespace {

class GridInput : public GridTest {
protected:
    // The cell the open editor edits, or (-1, -1).
    CCellRef EditedCell() const
    {
        auto* editor = dynamic_cast<CCellEditor*>(Editor());
        return editor ? CCellRef(editor->Row(), editor->Column()) : CCellRef();
    }
    std::vector<std::string> Column(int col) const
    {
        std::vector<std::string> texts;
        for (int row = 1; row < grid->RowTotal(); ++row)
            texts.push_back(grid->CellText(row, col).str());
        return texts;
    }
    // Presses at a client point, drags to another and releases there, with a move onto the
    // first point before, as a hand does.
    void DragBetween(CPoint from, CPoint to)
    {
        Input().MoveTo(At(from.x, from.y));
        Input().Press(At(from.x, from.y));
        Input().MoveTo(At(to.x, to.y));
        Input().Release(At(to.x, to.y));
        Run();
    }
    std::vector<int> Heights() const
    {
        std::vector<int> heights;
        for (int row = 0; row < grid->RowTotal(); ++row)
            heights.push_back(grid->RowHeightOf(row));
        return heights;
    }
    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (int col = 0; col < grid->ColumnTotal(); ++col)
            widths.push_back(grid->ColumnWidthOf(col));
        return widths;
    }
};

} // namespace

TEST_F(GridInput, ClicksMoveTheFocusOrStartAnEdit)
{
    enum class Action { Click, DoubleClick };
    struct Case {
        const char* what;
        CCellRef focus;
        Action action;
        CCellRef at;
        CCellRef focusAfter;
        CCellRef edited;
        int commands;  // releases on the grid, each told to the owner
    } cases[] = {
        {"press and release on the focus cell", {2, 2}, Action::Click, {2, 2}, {2, 2}, {2, 2}, 1},
        {"press on another cell", {2, 2}, Action::Click, {3, 4}, {3, 4}, {}, 1},
        // The second release lands on the editor the double click opened.
        {"double click on a cell", {2, 2}, Action::DoubleClick, {4, 3}, {4, 3}, {4, 3}, 1},
        {"double click in a fixed row", {2, 2}, Action::DoubleClick, {0, 3}, {1, 3}, {}, 2},
        {"press in a fixed row", {2, 2}, Action::Click, {0, 3}, {1, 3}, {}, 1},
        {"press in a fixed column", {2, 2}, Action::Click, {4, 0}, {4, 1}, {}, 1},
        {"press in the corner", {2, 2}, Action::Click, {0, 0}, {1, 1}, {}, 1},
    };
    for (const Case& c : cases) {
        Make(10, 5);
        grid->MoveFocus(c.focus);
        if (c.action == Action::Click)
            Input().Click(Middle(c.at.row, c.at.col));
        else
            Input().DoubleClick(Middle(c.at.row, c.at.col));
        Run();
        EXPECT_EQ(grid->FocusCell(), c.focusAfter) << c.what;
        EXPECT_EQ(EditedCell(), c.edited) << c.what;
        EXPECT_EQ(host->commands, c.commands) << c.what << ": a click is told to the owner";
    }
}

TEST_F(GridInput, BordersAreGrabbedOnlyInsideTheFixedRowsAndColumns)
{
    // Rows are pressed and released at x = `across` inside the fixed column (or beside it), columns
    // at y = `across` inside the fixed row; `at` and `to` are the y or x of the press and release.
    enum class Axis { Rows, Columns };
    struct Case {
        const char* what;
        Axis axis;
        int across;
        int at, to;
        int index;  // the row or column that changes, or -1
        int size;
    } cases[] = {
        {"just below row 3's top border: row 2", Axis::Rows, 30, 62, 90, 2, 90 - 40},
        {"just above row 3's bottom border: row 3", Axis::Rows, 30, 78, 100, 3, 100 - 60},
        {"above the row's top the pointer is held at it", Axis::Rows, 30, 78, 5, 3, 0},
        {"a row released where pressed: nothing changes", Axis::Rows, 30, 78, 78, -1, 0},
        {"row 0's top border is not grabbed", Axis::Rows, 30, 2, 50, -1, 0},
        {"outside the fixed columns a row border is a place in a cell", Axis::Rows, 90, 78, 120, -1, 0},
        {"just right of column 2's left border: column 1", Axis::Columns, 10, 122, 150, 1, 150 - 60},
        {"just left of column 2's right border: column 2", Axis::Columns, 10, 178, 250, 2, 250 - 120},
        {"left of the column's start the pointer is held at it", Axis::Columns, 10, 178, 3, 2, 0},
        {"a column released where pressed: nothing changes", Axis::Columns, 10, 178, 178, -1, 0},
        {"column 0's left border is not grabbed", Axis::Columns, 10, 2, 50, -1, 0},
        {"outside the fixed rows a column border is a place in a cell", Axis::Columns, 50, 178, 250, -1, 0},
    };
    for (const Case& c : cases) {
        Make(10, 5);
        const bool rows = c.axis == Axis::Rows;
        const auto sizes = [&] { return rows ? Heights() : Widths(); };
        std::vector<int> expected = sizes();
        if (c.index >= 0)
            expected[std::size_t(c.index)] = c.size;
        if (rows)
            DragBetween(CPoint(c.across, c.at), CPoint(c.across, c.to));
        else
            DragBetween(CPoint(c.at, c.across), CPoint(c.to, c.across));
        EXPECT_EQ(sizes(), expected) << c.what;
        RECT clip;
        GetClipCursor(&clip);
        EXPECT_EQ(CRect(clip), CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)))
            << c.what << ": the pointer is free again";
    }
}

TEST_F(GridInput, TheTrackingBandIsTwoPixelsAndLeavesNoTrace)
{
    Make(10, 5);
    const platform::Surface before = FreshPicture();
    Input().MoveTo(At(30, 78));
    Input().Press(At(30, 78));
    Run();
    const platform::Surface tracking = platform::ComposeWindow(grid->m_hWnd);
    for (int y : {78, 79})
        EXPECT_EQ(PixelOf(tracking, 100, y), COLORREF(~PixelOf(before, 100, y) & 0xFFFFFF)) << y;
    EXPECT_EQ(PixelOf(tracking, 100, 80), PixelOf(before, 100, 80));
    Input().Release(At(30, 78));
    Run();
    EXPECT_EQ(platform::ComposeWindow(grid->m_hWnd).pixels, before.pixels);
}

TEST_F(GridInput, DoubleClickOnABorderFitsTheRowAboveOrTheColumnLeftOfIt)
{
    Make(10, 5);
    grid->SetCellText(2, 0, "A much longer label");
    Input().MoveTo(At(122, 10));
    Input().DoubleClick(At(122, 10));
    Run();
    const int fitted = grid->ColumnWidthOf(1);
    EXPECT_NE(fitted, kColumnWidth);
    grid->FitColumn(1);
    EXPECT_EQ(grid->ColumnWidthOf(1), fitted);
    EXPECT_EQ(grid->ColumnWidthOf(2), kColumnWidth);

    Input().MoveTo(At(30, 62));
    Input().DoubleClick(At(30, 62));
    Run();
    const int fittedRow = grid->RowHeightOf(2);
    grid->FitRow(2);
    EXPECT_EQ(grid->RowHeightOf(2), fittedRow);
    EXPECT_NE(fittedRow, kRowHeight);
}

TEST_F(GridInput, TabAndThePageKeysAtTheEnds)
{
    Make(20, 6);
    grid->SetFocus();
    // Tab on the last cell of the last row leaves the focus where it is.
    grid->MoveFocus(CCellRef(19, 5));
    Input().Key(VK_TAB);
    Run();
    EXPECT_EQ(grid->FocusCell(), CCellRef(19, 5));

    // Shift+Tab on a row's first scrolled cell goes to the last column of the row above; that
    // cell is out of view, so the grid scrolls a line up and all the way right.
    grid->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    for (int i = 0; i < 3; ++i)
        grid->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    ASSERT_EQ(grid->FirstScrolledCell().row, 4);
    grid->MoveFocus(CCellRef(4, 1));
    Input().Key(VK_TAB, MK_SHIFT);
    Run();
    EXPECT_EQ(grid->FocusCell(), CCellRef(3, 5));
    EXPECT_TRUE(grid->IsCellShown(3, 5));
    EXPECT_EQ(grid->GetScrollPos(SB_HORZ), grid->GetScrollLimit(SB_HORZ));

    // Page keys on a table that cannot scroll go to the first and last scrolled rows.
    Make(5, 3);
    grid->SetFocus();
    grid->MoveFocus(CCellRef(2, 1));
    Input().Key(VK_NEXT);
    Run();
    EXPECT_EQ(grid->FocusCell(), CCellRef(4, 1));
    Input().Key(VK_PRIOR);
    Run();
    EXPECT_EQ(grid->FocusCell(), CCellRef(1, 1));
}

// Page keys on a table that scrolls: the focus moves the way of the key, as far as the page
// scrolled, and stays in its column.
TEST_F(GridInput, PageKeysOnATableThatScrollsMoveTheFocusWithThePage)
{
    Make(60, 3);
    grid->SetFocus();
    grid->MoveFocus(CCellRef(5, 1));
    ASSERT_EQ(grid->FirstScrolledCell().row, 1);
    Input().Key(VK_NEXT);
    Run();
    const int page = grid->FirstScrolledCell().row - 1;
    ASSERT_GT(page, 1);
    EXPECT_EQ(grid->FocusCell(), CCellRef(5 + page, 1));
    Input().Key(VK_NEXT);
    Run();
    EXPECT_EQ(grid->FirstScrolledCell().row, 1 + 2 * page);
    EXPECT_EQ(grid->FocusCell(), CCellRef(5 + 2 * page, 1));
    Input().Key(VK_PRIOR);
    Run();
    EXPECT_EQ(grid->FirstScrolledCell().row, 1 + page);
    EXPECT_EQ(grid->FocusCell(), CCellRef(5 + page, 1));
    Input().Key(VK_PRIOR);
    Run();
    EXPECT_EQ(grid->FirstScrolledCell().row, 1);
    EXPECT_EQ(grid->FocusCell(), CCellRef(5, 1));
}

TEST_F(GridInput, TabGoesAlongTheRowAndWrapsToTheNextOne)
{
    struct Case {
        const char* what;
        CCellRef focus;
        UINT modifiers;
        CCellRef after;
    } cases[] = {
        {"Tab within a row", {2, 3}, 0, {2, 4}},
        {"Tab at the last column: the next row's first scrolled column", {2, 7}, 0, {3, 1}},
        {"Shift+Tab within a row", {2, 3}, MK_SHIFT, {2, 2}},
        {"Shift+Tab at the first scrolled column: the row above's last column", {3, 1}, MK_SHIFT, {2, 7}},
        {"Shift+Tab on the first scrolled cell stays", {1, 1}, MK_SHIFT, {1, 1}},
    };
    for (const Case& c : cases) {
        Make(20, 8);
        grid->SetFocus();
        grid->MoveFocus(c.focus);
        Input().Key(VK_TAB, c.modifiers);
        Run();
        EXPECT_EQ(grid->FocusCell(), c.after) << c.what;
    }
    // Wrapping to a row below the window scrolls a line down and all the way back to the left.
    Make(20, 8);
    grid->SetFocus();
    grid->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    const int lastShown = grid->ShownScrollBlock().maxRow;
    grid->MoveFocus(CCellRef(lastShown, 7));
    Input().Key(VK_TAB);
    Run();
    EXPECT_EQ(grid->FocusCell(), CCellRef(lastShown + 1, 1));
    EXPECT_TRUE(grid->IsCellShown(lastShown + 1, 1));
    EXPECT_EQ(grid->GetScrollPos(SB_HORZ), 0);
    EXPECT_GT(grid->GetScrollPos(SB_VERT), 0);
}

TEST_F(GridInput, DeleteEmptiesAnEditableCellWithoutTheEditHook)
{
    Make(6, 4);
    grid->SetFocus();
    grid->SetCellState(2, 2, CELLSTATE_LOCKED);
    grid->MoveFocus(CCellRef(2, 2));
    host->notes.clear();
    Input().Key(VK_DELETE);
    Run();
    EXPECT_EQ(grid->CellText(2, 2), "2,2") << "a locked cell stays";
    EXPECT_TRUE(host->notes.empty());

    grid->MoveFocus(CCellRef(3, 2));
    host->notes.clear();
    Input().Key(VK_DELETE);
    Run();
    EXPECT_EQ(grid->CellText(3, 2), "");
    EXPECT_TRUE(grid->CellState(3, 2) & CELLSTATE_CHANGED);
    EXPECT_TRUE(grid->IsModified());
    EXPECT_EQ(host->notes, (std::vector<Host::Note>{{UINT(LVN_BEGINLABELEDIT), 3, 2}, {UINT(LVN_ENDLABELEDIT), 3, 2}}));
    EXPECT_TRUE(grid->finishedEdits.empty());
}

TEST_F(GridInput, WithSelectionOffNothingIsSelectedButTheFocusFollows)
{
    Make(10, 5);
    grid->SetSelectingOn(FALSE);
    grid->SetFocus();
    grid->MoveFocus(CCellRef(2, 2));
    Input().Key('A', MK_CONTROL);
    Input().Key(VK_RIGHT, MK_SHIFT);
    Run();
    EXPECT_EQ(grid->FocusCell(), CCellRef(2, 3));
    DragBetween(CPoint(150, 50), CPoint(270, 90));
    EXPECT_EQ(grid->FocusCell(), CCellRef(4, 4));
    EXPECT_EQ(grid->SelectedCount(), 0);
}

TEST_F(GridInput, CtrlClickAddsToTheSelectionAndAPlainClickReplacesIt)
{
    Make(10, 5);
    Input().Click(Middle(2, 2));
    Input().Click(Middle(5, 3), MK_CONTROL);
    Run();
    EXPECT_EQ(grid->SelectedCount(), 2);
    EXPECT_TRUE(grid->CellState(2, 2) & CELLSTATE_PICKED);
    EXPECT_TRUE(grid->CellState(5, 3) & CELLSTATE_PICKED);
    Input().Click(Middle(6, 4));
    Run();
    EXPECT_EQ(grid->SelectedCount(), 1);
    EXPECT_EQ(grid->SelectionBounds(), CCellBlock(6, 4, 6, 4));
    // Shift with the arrows extends from the selection's start cell.
    Input().Key(VK_DOWN, MK_SHIFT);
    Input().Key(VK_LEFT, MK_SHIFT);
    Run();
    EXPECT_EQ(grid->SelectionBounds(), CCellBlock(6, 3, 7, 4));
    EXPECT_EQ(grid->SelectedCount(), 4);
}

TEST_F(GridInput, APlainClickRepaintsTheCellsThatLeaveTheSelection)
{
    Make(10, 5);
    Input().Click(Middle(2, 2));
    Input().Click(Middle(5, 3), MK_CONTROL);
    // The window paints between the clicks, as it does while a hand moves.
    Run();
    Input().Click(Middle(6, 4));
    const platform::Surface shown = Picture();
    // A place clear of the text in each cell the plain click took out of the selection.
    for (CCellRef left : {CCellRef(2, 2), CCellRef(5, 3)})
        EXPECT_EQ(PixelOf(shown, kColumnWidth * left.col + 50, kRowHeight * left.row + 3), grid->BackColour())
            << left.row << "," << left.col << " is no longer highlighted";
    const platform::Surface fresh = FreshPicture();
    EXPECT_EQ(Differences(shown, fresh), "");
}

TEST_F(GridInput, DraggingBelowTheWindowExtendsTheSelectionAsTheTimerTicks)
{
    // Each tick moves the focus a row down (scrolling when it leaves the window) and extends the
    // selection from the pressed cell to the row at the window's bottom edge.
    Make(40, 5);
    Input().MoveTo(Middle(7, 2));
    Input().Press(Middle(7, 2));
    Input().MoveTo(At(150, 260));
    Run();
    CRect client;
    grid->GetClientRect(&client);
    int lastRow = grid->SelectionBounds().maxRow;
    for (int tick = 1; tick <= 12; ++tick) {
        Input().AdvanceClock(25);
        Run();
        const CCellBlock selected = grid->SelectionBounds();
        ASSERT_EQ(grid->FocusCell().row, 7 + tick) << "tick " << tick;
        EXPECT_EQ(selected.minRow, 7);
        EXPECT_EQ(selected.maxRow, grid->HitCell(CPoint(150, client.bottom), TRUE).row) << "tick " << tick;
        EXPECT_GE(selected.maxRow, grid->FocusCell().row);
        EXPECT_GE(selected.maxRow, lastRow);
        lastRow = selected.maxRow;
    }
    EXPECT_GE(lastRow, 7 + 12);
    EXPECT_GT(grid->GetScrollPos(SB_VERT), 0);
    Input().Release(At(150, 260));
    Run();
    Input().AdvanceClock(100);
    Run();
    EXPECT_EQ(grid->FocusCell().row, 7 + 12) << "the timer stops with the button";
}

TEST_F(GridInput, ListModeSortsByTheClickedHeaderAscendingThenDescending)
{
    Make(6, 3);
    grid->SetRowListMode(TRUE);
    const char* texts[] = {"pear", "apple", "fig", "kiwi", "banana"};
    for (int row = 1; row < 6; ++row)
        grid->SetCellText(row, 2, texts[row - 1]);
    Input().Click(Middle(0, 2));
    Run();
    EXPECT_EQ(Column(2), (std::vector<std::string>{"apple", "banana", "fig", "kiwi", "pear"}));
    Input().Click(Middle(0, 2));
    Run();
    EXPECT_EQ(Column(2), (std::vector<std::string>{"pear", "kiwi", "fig", "banana", "apple"}));
    Input().Click(Middle(0, 1));
    Run();
    EXPECT_EQ(grid->SortColumn(), 1);
    EXPECT_TRUE(grid->SortAscending());
}

TEST_F(GridInput, APictureOfSelectionFocusAndTheSunkenHeaders)
{
    Make(10, 5);
    Input().Click(Middle(2, 1));
    Input().Click(Middle(4, 3), MK_SHIFT);
    Run();
    EXPECT_EQ(grid->SelectionBounds(), CCellBlock(2, 1, 4, 3));
    EXPECT_EQ(grid->FocusCell(), CCellRef(4, 3));
    // Taken one after the other: the fresh picture repaints everything.
    const platform::Surface repainted = Picture();
    const platform::Surface fresh = FreshPicture();
    EXPECT_EQ(Differences(repainted, fresh), "") << "what was repainted cell by cell is the whole picture";
    Save("selection-and-focus");
}
