// Texts in and out of the grid: the clipboard, the Edit commands, drag and drop through the
// input queue, and printing.
#include <cstring>
#include <ctime>

#include "GridFixture.h"
#include "platform/core/Clock.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/PrintInfo.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/TextRecorder.h"
#include "platform/win/CmdUI.h"
#include "platform/win/OleData.h"

using namespace gridtest;

namespace {

class GridTransfer : public GridTest {
protected:
    // A 8 x 6 grid whose cells hold their own names, without cell texts in rows 1 and 2 of
    // columns 1 to 3 but the ones a case gives.
    void MakeTable()
    {
        Make(8, 6);
        grid->SetFocus();
    }
    void Select(std::initializer_list<CCellRef> cells)
    {
        for (const CCellRef& cell : cells)
            grid->SetCellState(cell.row, cell.col, grid->CellState(cell.row, cell.col) | CELLSTATE_PICKED);
    }
    std::string Clip()
    {
        COleDataObject data;
        data.AttachClipboard();
        HGLOBAL block = data.GetGlobalData(CF_TEXT);
        if (!block)
            return "(none)";
        std::string text(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
        GlobalUnlock(block);
        GlobalFree(block);
        return text;
    }
    BOOL Paste(CCellRef at, const std::string& text)
    {
        COleDataObject data;
        data.Attach(platform::DataStore::OfText(text));
        return grid->PasteClipData(at, &data);
    }
    std::string Text(int row, int col) const { return grid->CellText(row, col).str(); }
    // Selects (2, 1) and (2, 2), the focus ending on (2, 2), and presses on (2, 1): the drag of the
    // selection starts with the next pointer move.
    void PressOnTheSelection()
    {
        grid->SetDragDropOn(TRUE);
        Input().Click(Middle(2, 1));
        Input().Click(Middle(2, 2), MK_SHIFT);
        Input().MoveTo(Middle(2, 1));
        Input().Press(Middle(2, 1));
    }
    // The cells the parent was told a drag started from.
    std::vector<CCellRef> DragStarts() const
    {
        std::vector<CCellRef> cells;
        for (const Host::Note& note : host->notes)
            if (note.code == UINT(LVN_BEGINDRAG))
                cells.emplace_back(note.row, note.col);
        return cells;
    }
};

} // namespace

TEST_F(GridTransfer, CopyGivesTheBlockTextWithASpaceForEmptyCellsAndNothingForUnselectedOnes)
{
    struct Case {
        const char* what;
        std::vector<CCellRef> selected;
        const char* text;
    } cases[] = {
        {"two rows of three, one empty", {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}, "a\t \tc\nd\te\tf"},
        {"a block with holes", {{1, 1}, {1, 3}, {2, 2}}, "a\t\tc\n\te\t"},
        {"one cell", {{2, 3}}, "f"},
    };
    for (const Case& c : cases) {
        MakeTable();
        const char* texts[2][3] = {{"a", "", "c"}, {"d", "e", "f"}};
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k)
                grid->SetCellText(1 + r, 1 + k, texts[r][k]);
        for (const CCellRef& cell : c.selected)
            Select({cell});
        grid->CmdCopy();
        EXPECT_EQ(Clip(), std::string(c.text) + std::string(1, '\0')) << c.what << ": the block ends with its NUL";
    }
    MakeTable();
    platform::Automation::Instance().SetClipboardText("kept");
    grid->CmdCopy();
    EXPECT_EQ(Clip(), std::string("kept") + '\0') << "nothing selected leaves the clipboard alone";
}

TEST_F(GridTransfer, PastedLinesAndTokensFillTheCellsFromTheTarget)
{
    struct Case {
        const char* what;
        CCellRef at;
        const char* text;
        std::vector<std::pair<CCellRef, const char*>> expected;
    } cases[] = {
        {"a comma parts cells too", {2, 1}, "1,5\t7", {{{2, 1}, "1"}, {{2, 2}, "5"}, {{2, 3}, "7"}}},
        {"a double tab is one separator", {3, 1}, "a\t\tb", {{{3, 1}, "a"}, {{3, 2}, "b"}, {{3, 3}, "3,3"}}},
        {"an empty line empties its first cell", {1, 2}, "x\n\ny", {{{1, 2}, "x"}, {{2, 2}, ""}, {{3, 2}, "y"}}},
        {"a final line feed writes nothing more", {1, 2}, "x\n", {{{1, 2}, "x"}, {{2, 2}, "2,2"}}},
        {"carriage returns are trimmed", {1, 1}, "p \r\nq\r\n", {{{1, 1}, "p"}, {{2, 1}, "q"}, {{3, 1}, "3,1"}}},
        {"past the last row and column", {6, 4}, "a\tb\tc\nd\te\tf\ng", {{{6, 4}, "a"}, {{6, 5}, "b"}, {{7, 4}, "d"}, {{7, 5}, "e"}}},
    };
    for (const Case& c : cases) {
        MakeTable();
        ASSERT_TRUE(Paste(c.at, c.text)) << c.what;
        for (const auto& [cell, text] : c.expected)
            EXPECT_EQ(Text(cell.row, cell.col), text) << c.what << " at " << cell.row << "," << cell.col;
        EXPECT_EQ(grid->RowTotal(), 8) << c.what;
    }
}

TEST_F(GridTransfer, APasteLeavesLockedCellsAlone)
{
    MakeTable();
    grid->SetCellState(2, 2, CELLSTATE_LOCKED);
    ASSERT_TRUE(Paste(CCellRef(1, 1), "a\tb\tc\nd\te\tf"));
    EXPECT_EQ(Text(2, 2), "2,2") << "the locked cell in the block";
    EXPECT_EQ(Text(2, 1), "d");
    EXPECT_EQ(Text(2, 3), "f") << "the cell after it keeps its own place";
    EXPECT_FALSE(grid->CellState(2, 2) & CELLSTATE_CHANGED);
    EXPECT_TRUE(grid->CellState(2, 3) & CELLSTATE_CHANGED);
    // A locked start cell, editing off, or no text: nothing.
    EXPECT_FALSE(Paste(CCellRef(2, 2), "z"));
    grid->SetEditingOn(FALSE);
    EXPECT_FALSE(Paste(CCellRef(1, 1), "z"));
    EXPECT_EQ(Text(1, 1), "a");
}

TEST_F(GridTransfer, CutErasesWhatItCopiedAndCommandsAreEnabledByTheirRules)
{
    MakeTable();
    const auto enabled = [this](UINT id) { return bool(platform::IsCommandEnabled(grid.get(), id)); };
    platform::Automation::Instance().SetClipboardText("");
    Clip();
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    EXPECT_FALSE(enabled(ID_EDIT_CUT));
    EXPECT_TRUE(enabled(ID_EDIT_SELECT_ALL));
    grid->MoveFocus(CCellRef(3, 3));
    EXPECT_TRUE(enabled(ID_EDIT_PASTE));
    Select({{1, 1}, {1, 2}});
    grid->SetCellState(1, 2, CELLSTATE_PICKED | CELLSTATE_LOCKED);
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
    EXPECT_TRUE(enabled(ID_EDIT_CUT));
    grid->SendMessage(WM_COMMAND, ID_EDIT_CUT, 0);
    EXPECT_EQ(Clip(), std::string("1,1\t1,2") + '\0');
    EXPECT_EQ(Text(1, 1), "") << "cut";
    EXPECT_EQ(Text(1, 2), "1,2") << "a locked cell is copied but not cut";

    grid->SetCellState(3, 3, CELLSTATE_FOCUS | CELLSTATE_LOCKED);
    EXPECT_FALSE(enabled(ID_EDIT_PASTE)) << "the focus cell cannot be edited";
    grid->SetSelectingOn(FALSE);
    EXPECT_FALSE(enabled(ID_EDIT_SELECT_ALL));
    grid->SetEditingOn(FALSE);
    EXPECT_FALSE(enabled(ID_EDIT_CUT));

    // Ctrl+V pastes at the focus cell through the keyboard.
    grid->SetEditingOn(TRUE);
    grid->SetCellState(3, 3, CELLSTATE_FOCUS);
    platform::Automation::Instance().SetClipboardText("v1\tv2");
    Input().Key('V', MK_CONTROL);
    Run();
    EXPECT_EQ(Text(3, 3), "v1");
    EXPECT_EQ(Text(3, 4), "v2");
}

TEST_F(GridTransfer, DraggingCellsMovesOrCopiesTheirText)
{
    for (UINT modifiers : {0u, UINT(MK_CONTROL)}) {
        MakeTable();
        grid->SetCellText(2, 1, "p");
        grid->SetCellText(2, 2, "q");
        PressOnTheSelection();
        Input().MoveTo(Middle(3, 1), modifiers);
        Input().MoveTo(Middle(4, 3), modifiers);
        Input().Release(Middle(4, 3), platform::MouseButton::Left, modifiers);
        Run();
        const bool copy = modifiers != 0;
        EXPECT_EQ(Text(4, 3), "p") << copy;
        EXPECT_EQ(Text(4, 4), "q") << copy;
        EXPECT_EQ(Text(2, 1), copy ? "p" : "") << copy;
        EXPECT_EQ(Text(2, 2), copy ? "q" : "") << copy;
        EXPECT_FALSE(grid->CellState(4, 3) & CELLSTATE_DROPTARGET);
        EXPECT_EQ(grid->CurrentMouseState(), CGridCtrl::MouseIdle);
        EXPECT_EQ(DragStarts(), std::vector<CCellRef>{CCellRef(2, 1)}) << "the parent hears of the drag once, at its top-left cell";
    }
}

TEST_F(GridTransfer, ADropOnALockedCellIsRefusedAndTheMarkStays)
{
    MakeTable();
    grid->SetCellState(5, 3, CELLSTATE_LOCKED);
    PressOnTheSelection();
    Input().MoveTo(Middle(4, 3));
    Input().MoveTo(Middle(5, 3));
    bool markStayed = false;
    Input().Queue("look at the marks", [&] {
        markStayed = (grid->CellState(4, 3) & CELLSTATE_DROPTARGET) && !(grid->CellState(5, 3) & CELLSTATE_DROPTARGET);
    });
    Input().Release(Middle(5, 3));
    Run();
    EXPECT_TRUE(markStayed);
    EXPECT_EQ(Text(5, 3), "5,3");
    EXPECT_EQ(Text(4, 3), "4,3");
    EXPECT_EQ(Text(2, 1), "2,1") << "nothing dropped, nothing moved";
    EXPECT_FALSE(grid->CellState(4, 3) & CELLSTATE_DROPTARGET) << "the mark goes with the drag";
}

TEST_F(GridTransfer, TextDroppedFromAnotherProgramFillsCells)
{
    MakeTable();
    grid->SetDragDropOn(TRUE);
    Input().DropText("x\ty\nz", Middle(3, 2));
    Input().DropText("refused", Middle(0, 2));
    Run();
    EXPECT_EQ(Text(3, 2), "x");
    EXPECT_EQ(Text(3, 3), "y");
    EXPECT_EQ(Text(4, 2), "z");
    EXPECT_EQ(Text(0, 2), "0,2") << "no drop on a fixed cell";
    grid->SetDragDropOn(FALSE);
    Input().DropText("off", Middle(6, 2));
    Run();
    EXPECT_EQ(Text(6, 2), "6,2");
}

namespace {

// Pages printed by the grid's print steps on a letter page at 100 dots per inch, with the texts
// each page drew.
struct Printed {
    UINT pages = 0;
    // The height a page has for scrolled rows.
    int rowsHeight = 0;
    std::vector<platform::Surface> pictures;
    std::vector<std::vector<std::string>> texts;
};

Printed PrintGrid(CGridCtrl& grid)
{
    Printed printed;
    CPrintInfo info;
    platform::Surface page(850, 1100);
    CDC dc;
    dc.AttachPrinterSurface(&page, 100);
    grid.PrintBegin(&dc, &info);
    printed.pages = info.GetMaxPage();
    printed.rowsHeight = grid.PrintRowsHeight();
    for (UINT number = 1; number <= printed.pages && number < 10; ++number) {
        page.pixels.assign(page.pixels.size(), 0x00FFFFFF);
        info.m_nCurPage = number;
        platform::TextRecorder recorder;
        grid.PrintPage(&dc, &info);
        std::vector<std::string> texts;
        for (const platform::DrawnText& text : recorder.Texts())
            texts.push_back(text.text);
        printed.texts.push_back(texts);
        printed.pictures.push_back(page);
    }
    grid.PrintEnd(&dc, &info);
    return printed;
}

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

TEST_F(GridTransfer, PagesBreakWhereTheRowsPassThePageHeight)
{
    Make(3, 3);
    const int rows = PrintGrid(*grid).rowsHeight;
    ASSERT_GT(rows, 10);
    struct Case {
        const char* what;
        int first, second;
        UINT pages;
    } cases[] = {
        {"exactly the page height", rows - 10, 10, 1},
        {"one pixel more", rows - 10, 11, 2},
        {"a row taller than a page", rows + 50, 10, 2},
        {"rows of nothing", 0, 0, 1},
    };
    for (const Case& c : cases) {
        grid->ResizeRow(1, c.first);
        grid->ResizeRow(2, c.second);
        EXPECT_EQ(PrintGrid(*grid).pages, c.pages) << c.what;
    }
    grid->SetRows(2);
    EXPECT_EQ(PrintGrid(*grid).pages, 1u) << "one scrolled row makes one page";
    grid->SetRows(1);
    EXPECT_EQ(PrintGrid(*grid).pages, CPrintInfo::kUnknownPages) << "nothing to print: no layout, no page count";
}

TEST_F(GridTransfer, EveryPageRepeatsTheFixedRowsAndCarriesItsNumber)
{
    Make(3, 4);
    host->SetWindowText("Projection window");
    std::tm fixed{};
    fixed.tm_year = 126;
    fixed.tm_mon = 11;
    fixed.tm_mday = 13;
    fixed.tm_hour = 9;
    fixed.tm_min = 30;
    fixed.tm_wday = 0;
    platform::SetFixedLocalTime(fixed);
    const int rows = PrintGrid(*grid).rowsHeight;
    // Three pages: rows of half a page, two a page.
    grid->SetRows(7);
    for (int row = 1; row < 7; ++row) {
        grid->ResizeRow(row, rows / 2);
        grid->SetCellText(row, 1, ("row " + std::to_string(row)).c_str());
    }
    grid->SetCellText(0, 1, "Header");
    const Printed printed = PrintGrid(*grid);
    ASSERT_EQ(printed.pages, 3u);
    for (UINT number = 1; number <= 3; ++number) {
        const std::vector<std::string>& texts = printed.texts[number - 1];
        EXPECT_TRUE(Has(texts, "Header")) << "page " << number;
        EXPECT_TRUE(Has(texts, "Page " + std::to_string(number) + " of 3")) << "page " << number;
        EXPECT_TRUE(Has(texts, "Projection window")) << "the window's title heads the page";
        EXPECT_TRUE(Has(texts, "Sun Dec 13 09:30:00 2026"));
        EXPECT_TRUE(Has(texts, "row " + std::to_string(2 * number - 1)));
        EXPECT_TRUE(Has(texts, "row " + std::to_string(2 * number)));
        EXPECT_FALSE(Has(texts, "row " + std::to_string(2 * number + 1)));
    }
    EXPECT_EQ(PrintGrid(*grid).pictures[1].pixels, printed.pictures[1].pixels) << "the same page twice";
    if (const char* dir = std::getenv("GRID_SCREENSHOTS"))
        for (UINT number = 1; number <= 3; ++number)
            platform::WritePng(printed.pictures[number - 1],
                               (std::string(dir) + "/printed-" + std::to_string(number) + ".png").c_str());
    platform::SetFixedLocalTime(std::nullopt);
}

TEST_F(GridTransfer, PasteIsEnabledOnlyWhileTheClipboardHoldsText)
{
    MakeTable();
    grid->MoveFocus(CCellRef(3, 3));
    const auto fillClipboard = [this](UINT format, const char* bytes) {
        ASSERT_TRUE(OpenClipboard(grid->m_hWnd));
        EmptyClipboard();
        if (bytes) {
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(bytes) + 1);
            std::memcpy(GlobalLock(block), bytes, std::strlen(bytes) + 1);
            GlobalUnlock(block);
            SetClipboardData(format, block);
        }
        CloseClipboard();
    };
    const UINT otherFormat = RegisterClipboardFormat("Grid test picture");
    struct Case {
        const char* what;
        UINT format;
        const char* bytes;
        bool enabled;
    } cases[] = {
        {"an empty clipboard", CF_TEXT, nullptr, false},
        {"something that is not text", otherFormat, "not text", false},
        {"an empty text", CF_TEXT, "", true},
        {"a text", CF_TEXT, "v", true},
    };
    for (const Case& c : cases) {
        fillClipboard(c.format, c.bytes);
        EXPECT_EQ(bool(platform::IsCommandEnabled(grid.get(), ID_EDIT_PASTE)), c.enabled) << c.what;
        if (!c.enabled) {
            Input().Key('V', MK_CONTROL);
            Run();
            EXPECT_EQ(Text(3, 3), "3,3") << c.what << ": Ctrl+V pastes nothing";
            EXPECT_FALSE(grid->IsModified()) << c.what;
        }
    }
}
