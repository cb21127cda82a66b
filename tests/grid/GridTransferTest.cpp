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

// The printer's page: letter size at 100 dots per inch.
constexpr int kPaperWidth = 850;
constexpr int kPaperHeight = 1100;

// Pages printed by the grid's print steps, with the texts each page drew and where it drew them.
struct Printed {
    UINT pages = 0;
    // The height a page has for scrolled rows.
    int rowsHeight = 0;
    std::vector<platform::Surface> pictures;
    std::vector<std::vector<std::string>> texts;
    std::vector<std::vector<platform::DrawnText>> drawn;
};

// Prints the pages in the order given, or all of them from the first (at most nine).
Printed PrintGrid(CGridCtrl& grid, std::vector<UINT> order = {})
{
    Printed printed;
    CPrintInfo info;
    platform::Surface page(kPaperWidth, kPaperHeight);
    CDC dc;
    dc.AttachPrinterSurface(&page, 100);
    grid.PrintBegin(&dc, &info);
    printed.pages = info.GetMaxPage();
    printed.rowsHeight = grid.PrintRowsHeight();
    if (order.empty())
        for (UINT number = 1; number <= printed.pages && number < 10; ++number)
            order.push_back(number);
    for (UINT number : order) {
        page.pixels.assign(page.pixels.size(), 0x00FFFFFF);
        info.m_nCurPage = number;
        platform::TextRecorder recorder;
        grid.PrintPage(&dc, &info);
        std::vector<std::string> texts;
        for (const platform::DrawnText& text : recorder.Texts())
            texts.push_back(text.text);
        printed.texts.push_back(texts);
        printed.drawn.push_back(recorder.Texts());
        printed.pictures.push_back(page);
    }
    grid.PrintEnd(&dc, &info);
    return printed;
}

// Printed pages carry the date and time of Sunday, 13 December 2026, 9:30, while one of these
// lives.
class FixedClock {
public:
    FixedClock()
    {
        std::tm fixed{};
        fixed.tm_year = 126;
        fixed.tm_mon = 11;
        fixed.tm_mday = 13;
        fixed.tm_hour = 9;
        fixed.tm_min = 30;
        fixed.tm_wday = 0;
        platform::SetFixedLocalTime(fixed);
    }
    ~FixedClock() { platform::SetFixedLocalTime(std::nullopt); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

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
    const FixedClock clock;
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
    EXPECT_EQ(Differences(PrintGrid(*grid, {2}).pictures[0], printed.pictures[1]), "")
        << "page 2 printed alone is page 2 printed after page 1";
    if (const char* dir = std::getenv("GRID_SCREENSHOTS"))
        for (UINT number = 1; number <= 3; ++number)
            platform::WritePng(printed.pictures[number - 1],
                               (std::string(dir) + "/printed-" + std::to_string(number) + ".png").c_str());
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

namespace {

// Where a printed page puts things, worked out from the page's rules: the table and four character
// widths on each side fill the paper's width; from the top, a heading of two character heights, a
// gap of one, the fixed rows, the rows of data; at the bottom a footing of two character heights.
// Character sizes are those of the printer font on the printer, whatever face the machine has.
class PageLayout {
public:
    explicit PageLayout(const CGridCtrl& grid) : m_page(kPaperWidth, kPaperHeight)
    {
        m_dc.AttachPrinterSurface(&m_page, 100);
        CFont font;
        font.CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Times New Roman");
        CFont* previous = m_dc.SelectObject(&font);
        const CSize extent = m_dc.GetTextExtent("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ", 52);
        m_dc.SelectObject(previous);
        charWidth = extent.cx / 52;
        charHeight = extent.cy;
        tableWidth = grid.TotalWidth();
        pageWidth = tableWidth + 8 * charWidth;
        pageHeight = int((int64_t(pageWidth) * kPaperHeight + kPaperWidth / 2) / kPaperWidth);
        headerRowsTop = 3 * charHeight;
        dataTop = headerRowsTop + grid.HeaderHeight();
        footingTop = pageHeight - 2 * charHeight;
        m_dc.SetMapMode(MM_ANISOTROPIC);
        m_dc.SetWindowExt(pageWidth, pageHeight);
        m_dc.SetViewportExt(kPaperWidth, kPaperHeight);
        m_dc.SetWindowOrg(-4 * charWidth, 0);
    }

    // The paper's pixel of a point of the page, x from the table's left edge, y from the top.
    CPoint Pixel(int x, int y)
    {
        CPoint point(x, y);
        m_dc.LPtoDP(&point);
        return point;
    }
    CRect Pixels(int left, int top, int right, int bottom)
    {
        CRect rect(left, top, right, bottom);
        m_dc.LPtoDP(&rect);
        return rect;
    }

    int charWidth = 0, charHeight = 0;
    int tableWidth = 0, pageWidth = 0, pageHeight = 0;
    int headerRowsTop = 0, dataTop = 0, footingTop = 0;

private:
    platform::Surface m_page;
    CDC m_dc;
};

// Pixels of a page inside a rectangle that are not the paper's white.
int Ink(const platform::Surface& page, const CRect& area)
{
    int n = 0;
    for (int y = std::max<int>(0, area.top); y < std::min<int>(page.height, area.bottom); ++y)
        for (int x = std::max<int>(0, area.left); x < std::min<int>(page.width, area.right); ++x)
            n += (page.Row(y)[x] & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

// The smallest rectangle around the ink inside an area; empty when there is none.
CRect InkBounds(const platform::Surface& page, const CRect& area)
{
    CRect bounds;
    for (int y = std::max<int>(0, area.top); y < std::min<int>(page.height, area.bottom); ++y)
        for (int x = std::max<int>(0, area.left); x < std::min<int>(page.width, area.right); ++x)
            if ((page.Row(y)[x] & 0xFFFFFF) != 0xFFFFFF)
                bounds.UnionRect(bounds, CRect(x, y, x + 1, y + 1));
    return bounds;
}

const platform::DrawnText* Find(const std::vector<platform::DrawnText>& drawn, const std::string& text)
{
    for (const platform::DrawnText& d : drawn)
        if (d.text == text)
            return &d;
    return nullptr;
}

} // namespace

TEST_F(GridTransfer, APrintedPageShowsItsRulesLinesAndFixedRowsInTheirPlaces)
{
    Make(3, 4);
    host->SetWindowText("Projection window");
    grid->SetCellText(0, 1, "Header");
    const FixedClock clock;
    const Printed printed = PrintGrid(*grid);
    ASSERT_EQ(printed.pages, 1u);
    PageLayout layout(*grid);
    ASSERT_EQ(printed.rowsHeight, layout.pageHeight - 6 * layout.charHeight - grid->HeaderHeight())
        << "the page is laid out as worked out here";
    const platform::Surface& page = printed.pictures[0];
    if (const char* dir = std::getenv("GRID_SCREENSHOTS"))
        platform::WritePng(page, (std::string(dir) + "/printed-page.png").c_str());
    const int right = layout.tableWidth;
    // Paper pixels of one unit of the page, and of one character width.
    const int unit = layout.Pixel(1, 0).x - layout.Pixel(0, 0).x;
    const int character = layout.Pixel(layout.charWidth, 0).x - layout.Pixel(0, 0).x;
    const auto black = [&](int x, int y) {
        const CPoint at = layout.Pixel(x, y);
        return PixelOf(page, at.x, at.y) == RGB(0, 0, 0);
    };
    // A one-pixel line across the page at y, from the table's left edge to its right edge.
    const auto rule = [&](int y, const char* what) {
        const CPoint start = layout.Pixel(0, y), end = layout.Pixel(right, y);
        EXPECT_EQ(Ink(page, CRect(start.x, start.y, end.x, start.y + 1)), end.x - start.x) << what;
        EXPECT_EQ(Ink(page, CRect(start.x, start.y - 1, end.x, start.y)), 0) << what << ": nothing just above";
        EXPECT_EQ(Ink(page, CRect(start.x, start.y + 1, end.x, start.y + 2)), 0) << what << ": nothing just below";
        EXPECT_EQ(Ink(page, CRect(end.x, start.y, end.x + 10, start.y + 1)), 0) << what << ": it ends with the table";
    };

    // The heading: the window's title centred over a rule two character heights down.
    rule(2 * layout.charHeight, "the heading's rule");
    const CRect heading = layout.Pixels(0, 0, right, 2 * layout.charHeight);
    const platform::DrawnText* title = Find(printed.drawn[0], "Projection window");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->box, heading);
    const CRect inked = InkBounds(page, CRect(0, heading.top, kPaperWidth, heading.bottom));
    EXPECT_FALSE(inked.IsRectEmpty());
    EXPECT_LE(std::abs(inked.CenterPoint().x - heading.CenterPoint().x), character)
        << "the title in the middle, and nothing else in the heading";
    // The fixed cells' borders are a logical unit wide, so they may reach a little above the row.
    EXPECT_EQ(Ink(page, CRect(0, layout.Pixel(0, 2 * layout.charHeight).y + 1, kPaperWidth,
                              layout.Pixel(0, layout.headerRowsTop - 1).y)),
              0)
        << "a gap of one character height under the heading";

    // The fixed row, one character height below the heading: the line above it too, and the
    // header text in its cell.
    for (int col = 0; col < 4; ++col) {
        const int middle = kColumnWidth * col + kColumnWidth / 2;
        EXPECT_TRUE(black(middle, layout.headerRowsTop)) << "the top line of fixed row 0, column " << col;
        EXPECT_TRUE(black(middle, layout.headerRowsTop + kRowHeight - 1)) << "its bottom line, column " << col;
    }
    const platform::DrawnText* header = Find(printed.drawn[0], "Header");
    ASSERT_TRUE(header);
    const CRect headerCell = layout.Pixels(kColumnWidth, layout.headerRowsTop, 2 * kColumnWidth - 1,
                                           layout.headerRowsTop + kRowHeight - 1);
    EXPECT_TRUE(headerCell.PtInRect(header->box.TopLeft())) << "the header text in its cell";

    // The rows of data under the fixed row: a line under each row and right of each column, and
    // one left of the first column; nothing else in a cell but its text.
    for (int row = 1; row <= 2; ++row) {
        const int top = layout.dataTop + kRowHeight * (row - 1);
        for (int col = 0; col < 4; ++col) {
            EXPECT_TRUE(black(kColumnWidth * col + kColumnWidth / 2, top + kRowHeight - 1)) << row << "," << col;
            EXPECT_TRUE(black(kColumnWidth * (col + 1) - 1, top + kRowHeight / 2)) << row << "," << col;
            const CRect clear = layout.Pixels(kColumnWidth * col + 40, top + 2, kColumnWidth * col + 55, top + 17);
            EXPECT_EQ(Ink(page, clear), 0) << row << "," << col << ": no marks beside the text";
        }
        EXPECT_TRUE(black(0, top + kRowHeight / 2)) << row;
    }
    const int tableBottom = layout.Pixel(0, layout.dataTop + 2 * kRowHeight).y;

    // The footing: a rule two character heights above the page's bottom, the page number at the
    // left and the date at the right, half a character height under the rule.
    EXPECT_EQ(Ink(page, CRect(0, tableBottom, kPaperWidth, layout.Pixel(0, layout.footingTop).y)), 0)
        << "nothing between the table and the footing";
    rule(layout.footingTop, "the footing's rule");
    const CRect footing = layout.Pixels(0, layout.footingTop + layout.charHeight / 2, right,
                                        layout.footingTop + 2 * layout.charHeight + layout.charHeight / 2);
    for (const char* text : {"Page 1 of 1", "Sun Dec 13 09:30:00 2026"}) {
        const platform::DrawnText* drawn = Find(printed.drawn[0], text);
        ASSERT_TRUE(drawn) << text;
        EXPECT_EQ(drawn->box, footing) << text;
    }
    const CRect footingInk = InkBounds(page, CRect(0, footing.top, kPaperWidth, kPaperHeight));
    EXPECT_LE(std::abs(footingInk.left - footing.left), unit) << "the page number from the left edge";
    EXPECT_LE(std::abs(footingInk.right - footing.right), unit) << "the date up to the right edge";

    // The margins of four character widths stay white.
    EXPECT_EQ(Ink(page, CRect(0, 0, layout.Pixel(0, 0).x, kPaperHeight)), 0) << "the left margin";
    EXPECT_EQ(Ink(page, CRect(layout.Pixel(right, 0).x + 1, 0, kPaperWidth, kPaperHeight)), 0) << "the right margin";
}
