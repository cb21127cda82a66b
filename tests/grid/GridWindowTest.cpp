/*
 * Drives a CGridCtrl through its window, created as child 100 of a Parent that keeps every
 * WM_NOTIFY it receives. The tests cover sizing from the font at creation, WM_SETFONT, fitting,
 * bold fixed cells, focus notifications, colours that follow the system, the OLE session's
 * lifetime and destroying the window. Expected sizes come from metricsOf, which measures through
 * the grid's own DC, so they use the same numbers the grid uses. TearDown restores the system
 * colours, so SetSysColors in one test does not reach the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/OleSession.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/SysColors.h"

namespace {

// A top-level window that keeps the grid notifications it receives.
class Parent : public CWnd {
public:
    // One notification copied out of WM_NOTIFY: the control id from wParam, the header's code and
    // sender, and the GridNotify cell. The copy is what the tests read after the message has
    // returned.
    struct Received {
        WPARAM id;
        UINT code;
        HWND from;
        int row, col;
    };
    std::vector<Received> notes;

    Parent() { CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr); }

protected:
    // A WM_NOTIFY is recorded and answered with 0 without reaching CWnd's handling. Every other
    // message goes on to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* note = reinterpret_cast<const GridNotify*>(lParam);
            notes.push_back({wParam, note->hdr.code, note->hdr.hwndFrom, note->row, note->col});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

constexpr DWORD kProjectionStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

// The metrics of the grid font as a context of the grid's window measures them.
struct FontMetrics {
    int space = 0;
    TEXTMETRIC text;
};
// Selects a font made from the description into the grid's DC, then measures one space and the
// text metrics. It restores the previous font before releasing the DC, because the local CFont is
// destroyed when the function returns.
FontMetrics metricsOf(CGridCtrl& grid, const LOGFONT& description)
{
    CFont font;
    font.CreateFontIndirect(&description);
    CDC* dc = grid.GetDC();
    CFont* old = dc->SelectObject(&font);
    FontMetrics m;
    m.space = dc->GetTextExtent(" ", 1).cx;
    dc->GetTextMetrics(&m.text);
    dc->SelectObject(old);
    grid.ReleaseDC(dc);
    return m;
}

class GridWindowTest : public ::testing::Test {
protected:
    void TearDown() override { platform::ResetSysColors(); }
    Parent parent;
};

} // namespace

TEST_F(GridWindowTest, CreationAppliesTheFontAndResizesEveryRowAndColumn)
{
    CGridCtrl grid(3, 4, 1, 1);
    // These sizes are set before the window exists, and the loops below show that Create replaces
    // them.
    grid.ResizeRow(0, 77);
    grid.ResizeColumn(2, 5);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 100, kProjectionStyle));
    WNDCLASS info;
    ASSERT_TRUE(GetClassInfo(nullptr, "MFCGridCtrl", &info));
    EXPECT_EQ(info.style, 0x000Bu);
    EXPECT_EQ(grid.GetDlgCtrlID(), 100);

    const FontMetrics m = metricsOf(grid, grid.GridFont());
    ASSERT_GT(m.space, 0);
    EXPECT_EQ(grid.CellMargin(), m.space);
    // With tmHeight 16, no external leading and a space of 4, the expected height is 16 + 0 + 8 =
    // 24.
    EXPECT_EQ(grid.DefaultRowHeight(), m.text.tmHeight + m.text.tmExternalLeading + 2 * m.space);
    // With tmAveCharWidth 7 and a space of 4, the expected width is 2 * (42 + 4) = 92.
    EXPECT_EQ(grid.DefaultColumnWidth(), 2 * (6 * m.text.tmAveCharWidth + m.space));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid.RowHeightOf(row), grid.DefaultRowHeight()) << "sizes set before creation are lost";
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(grid.ColumnWidthOf(col), grid.DefaultColumnWidth());

    LOGFONT answered;
    auto* font = CFont::FromHandle(reinterpret_cast<HFONT>(grid.SendMessage(WM_GETFONT)));
    ASSERT_TRUE(font && font->GetLogFont(&answered));
    // The font answered by WM_GETFONT matches GridFont byte for byte, so the window's font is
    // built from that LOGFONT.
    EXPECT_EQ(std::memcmp(&answered, &grid.GridFont(), sizeof(LOGFONT)), 0);
}

TEST_F(GridWindowTest, SetFontReachesEveryCellButNotTheSizesOfRowsAndColumns)
{
    CGridCtrl grid(2, 2);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 100, kProjectionStyle));
    const int rowHeight = grid.RowHeightOf(1);
    LOGFONT big = grid.GridFont();
    big.lfHeight = -30;
    std::strcpy(big.lfFaceName, "Times New Roman");
    CFont font;
    font.CreateFontIndirect(&big);
    // The new font reaches every cell, but rows that already exist keep their height. Only the
    // default height grows.
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    EXPECT_EQ(grid.CellFont(1, 1)->lfHeight, -30);
    EXPECT_STREQ(grid.CellFont(0, 1)->lfFaceName, "Times New Roman");
    EXPECT_EQ(grid.RowHeightOf(1), rowHeight);
    // The -30 font raises the default above row 1's height, which shows that row 1 was not
    // resized.
    EXPECT_GT(grid.DefaultRowHeight(), rowHeight);
    grid.SetRows(3);
    EXPECT_EQ(grid.RowHeightOf(2), grid.DefaultRowHeight());
    EXPECT_EQ(grid.CellFont(2, 0)->lfHeight, -30);
}

TEST_F(GridWindowTest, FittingEmptyCellsLeavesTheMargins)
{
    CGridCtrl grid(3, 3);
    // Without a window FitAll changes nothing, and the column keeps its width of 30.
    grid.FitAll();
    EXPECT_EQ(grid.ColumnWidthOf(0), 30) << "nothing happens without a window";
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 100, kProjectionStyle));
    grid.FitAll();
    const FontMetrics m = metricsOf(grid, grid.GridFont());
    for (int i = 0; i < 3; ++i) {
        // Empty cells shrink to the margins alone. With a margin of 4, a column is 16 wide and a
        // row is tmHeight + 8 high.
        EXPECT_EQ(grid.ColumnWidthOf(i), 4 * grid.CellMargin());
        EXPECT_EQ(grid.RowHeightOf(i), m.text.tmHeight + 2 * grid.CellMargin());
    }
    // Column 3 of 3 and row -1 are outside the grid, and both calls return false.
    EXPECT_FALSE(grid.FitColumn(3));
    EXPECT_FALSE(grid.FitRow(-1));
}

TEST_F(GridWindowTest, FixedCellsAreMeasuredBold)
{
    CGridCtrl grid(2, 2, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 100, kProjectionStyle));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            grid.SetCellText(row, col, "Wide Header Text");
    LOGFONT thin = grid.GridFont();
    thin.lfWeight = 100;
    // Weight 100 on a fixed cell is ignored when measuring, so (0,0) measures like (0,1).
    grid.SetCellFont(0, 0, &thin);
    CDC* dc = grid.GetDC();
    EXPECT_EQ(grid.CellExtent(0, 0, dc), grid.CellExtent(0, 1, dc)) << "the cell's own weight gives way to 600";
    // Cell (1,0) is in the fixed column and so is measured bold, which makes it wider than (1,1)
    // with the same text.
    EXPECT_GT(grid.CellExtent(1, 0, dc).cx, grid.CellExtent(1, 1, dc).cx);
    grid.ReleaseDC(dc);
    // Column 1's widest cell is an ordinary one once its header is empty.
    grid.SetCellText(0, 1, "");
    grid.FitAll();
    EXPECT_GT(grid.ColumnWidthOf(0), grid.ColumnWidthOf(1));
}

TEST_F(GridWindowTest, FocusChangesAreToldToTheParent)
{
    CGridCtrl grid(4, 4, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 100, kProjectionStyle));
    // Trace of these three moves: from no cell to (2,2) sends only CHANGED(2,2). From (2,2) to
    // (3,1) sends CHANGING for the old cell and then CHANGED for the new one. Clearing to (-1,-1)
    // sends only CHANGING(3,1). That makes 4 notes, and none of them names (-1,-1).
    grid.MoveFocus(CCellRef(2, 2));
    grid.MoveFocus(CCellRef(3, 1));
    grid.MoveFocus(CCellRef(-1, -1));
    ASSERT_EQ(parent.notes.size(), 4u);
    const UINT codes[] = {UINT(LVN_ITEMCHANGED), UINT(LVN_ITEMCHANGING), UINT(LVN_ITEMCHANGED), UINT(LVN_ITEMCHANGING)};
    const CCellRef cells[] = {{2, 2}, {2, 2}, {3, 1}, {3, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(parent.notes[i].code, codes[i]) << i;
        EXPECT_EQ(CCellRef(parent.notes[i].row, parent.notes[i].col), cells[i]) << i;
        EXPECT_EQ(parent.notes[i].id, 100u);
        EXPECT_EQ(parent.notes[i].from, grid.GetSafeHwnd());
    }
    // The two codes are pinned to their literal values.
    EXPECT_EQ(int(LVN_ITEMCHANGING), -100);
    EXPECT_EQ(int(LVN_ITEMCHANGED), -101);
}

TEST_F(GridWindowTest, ColoursFollowTheSystemUntilTheOwnerSetsThem)
{
    CGridCtrl grid(2, 2);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 100, kProjectionStyle));
    // A colour set by the owner stays put while the others follow SetSysColors.
    grid.SetTextColour(RGB(1, 2, 3));
    const int indices[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE};
    const COLORREF colours[] = {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90)};
    SetSysColors(3, indices, colours);
    EXPECT_EQ(grid.BackColour(), RGB(10, 20, 30));
    EXPECT_EQ(grid.TextColour(), RGB(1, 2, 3));
    // Fixed cells follow COLOR_WINDOWTEXT and COLOR_BTNFACE, and the background follows
    // COLOR_WINDOW.
    EXPECT_EQ(grid.FixedTextColour(), RGB(40, 50, 60));
    EXPECT_EQ(grid.FixedBackColour(), RGB(70, 80, 90));
    // The grid-line colour does not follow any of the three system colours changed here.
    EXPECT_EQ(grid.GridLineColour(), 0xC0C0C0u);
    // Setting a colour back to the system's value makes it follow again.
    grid.SetTextColour(RGB(40, 50, 60));
    const COLORREF next[] = {RGB(11, 21, 31), RGB(41, 51, 61), RGB(71, 81, 91)};
    SetSysColors(3, indices, next);
    EXPECT_EQ(grid.TextColour(), RGB(41, 51, 61));
    EXPECT_EQ(grid.BackColour(), RGB(11, 21, 31));
}

TEST_F(GridWindowTest, OleStaysUpWhileAnyGridLives)
{
    // Constructing a grid is enough to start the session, even without a window. The session ends
    // only when the last grid is destroyed.
    ASSERT_FALSE(grid::OleReady());
    auto first = std::make_unique<CGridCtrl>();
    auto second = std::make_unique<CGridCtrl>();
    EXPECT_TRUE(grid::OleReady());
    first.reset();
    EXPECT_TRUE(grid::OleReady()) << "the second grid still needs it";
    second.reset();
    EXPECT_FALSE(grid::OleReady());
}

TEST_F(GridWindowTest, DestroyingTheWindowKeepsTheCells)
{
    CGridCtrl grid(3, 2);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 100, kProjectionStyle));
    grid.SetCellText(2, 1, "kept");
    // The window goes away, but the rows and the cell texts stay in the object.
    grid.DestroyWindow();
    EXPECT_EQ(grid.RowTotal(), 3);
    EXPECT_EQ(grid.CellText(2, 1), "kept");
}
