// The grid on screen: pixels read back from its window after real paint messages, and scrolling
// through the scroll and wheel messages.
#include <random>

#include "GridFixture.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/SysColors.h"

using namespace gridtest;

// Both helpers send the scroll code in the low word with a zero position, so they suit requests
// that need no thumb position: line, page, top and bottom.
class GridOnScreen : public GridTest {
protected:
    static COLORREF At(const platform::Surface& s, int x, int y) { return PixelOf(s, x, y); }
    void ScrollV(UINT code) { grid->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0); }
    void ScrollH(UINT code) { grid->SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), 0); }
};

TEST_F(GridOnScreen, FocusSelectionAndHeadersOfTheFocusLine)
{
    // The coordinates below follow from columns 60 pixels wide and rows kRowHeight (20) high, with
    // row 0 and column 0 fixed: cell (r, c) starts at x = 60c, y = 20r.
    Make(6, 4);
    for (int row : {1, 2})
        grid->SetCellText(row, 0, "Row");
    // Cell (2, 2) is picked and also gets the focus two lines down, so the focus drawing has to
    // win over the highlight; (3, 1) is picked only.
    grid->SetCellState(2, 2, CELLSTATE_PICKED);
    grid->SetCellState(3, 1, CELLSTATE_PICKED);
    grid->MoveFocus(CCellRef(2, 2));
    // Invalidate forces a full paint, so Picture reads what the paint messages actually drew.
    grid->Invalidate();
    const platform::Surface s = Picture();
    Save("focus-and-selection");

    // The focus cell (2, 2), selected as well, is outlined in black on its own background.
    const CRect focus(120, 40, 179, 59);
    // The CRect's right and bottom are exclusive, so right - 1 and bottom - 1 are the cell's last
    // pixels before the grid line.
    EXPECT_EQ(At(s, focus.left, focus.top + 5), RGB(0, 0, 0));
    EXPECT_EQ(At(s, focus.right - 1, focus.top + 5), RGB(0, 0, 0));
    EXPECT_EQ(At(s, focus.left + 5, focus.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(At(s, focus.left + 1, focus.top + 1), grid->BackColour());
    EXPECT_EQ(Count(s, focus, GetSysColor(COLOR_HIGHLIGHT)), 0);
    // The selected cell (3, 1) has the highlight background, and its text is the light highlight
    // text (smoothed edges aside): no dark ink.
    const CRect picked(61, 61, 118, 78);
    EXPECT_EQ(At(s, 62, 62), GetSysColor(COLOR_HIGHLIGHT));
    // More than five of the 57 x 17 pixels differ from the highlight, which shows that text was
    // drawn on it.
    EXPECT_GT(picked.Width() * picked.Height() - Count(s, picked, GetSysColor(COLOR_HIGHLIGHT)), 5);
    EXPECT_EQ(Count(s, picked, RGB(0, 0, 0)), 0);

    // The headers of the focus row and column are sunken: dark top-left, light bottom-right.
    for (CPoint header : {CPoint(0, 40), CPoint(120, 0)}) {
        EXPECT_EQ(At(s, header.x + 5, header.y), GetSysColor(COLOR_3DDKSHADOW));
        EXPECT_EQ(At(s, header.x, header.y + 5), GetSysColor(COLOR_3DDKSHADOW));
        EXPECT_EQ(At(s, header.x + 5, header.y + kRowHeight - 1), GetSysColor(COLOR_3DLIGHT));
    }
    // Other headers are raised: light top-left, dark right and bottom.
    EXPECT_EQ(At(s, 5, 20), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(At(s, 5, 39), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(At(s, 59, 25), GetSysColor(COLOR_3DDKSHADOW));
    // The same text is drawn heavier in the focus row's header.
    const COLORREF ink = grid->FixedTextColour();
    // Rows 1 and 2 both say "Row", and row 2 is the focus row; the areas are inset by two pixels
    // so that borders are not counted as ink.
    EXPECT_GT(Count(s, CRect(2, 42, 58, 58), ink), Count(s, CRect(2, 22, 58, 38), ink));
}

TEST_F(GridOnScreen, GridLinesShadeAndBackgrounds)
{
    // Four rows by three columns cover x 0..179 and y 0..79, so the shade checks lie outside the
    // table.
    Make(4, 3);
    const platform::Surface s = Picture();
    // Grid lines on the right and bottom pixel of each ordinary cell; none inside it.
    EXPECT_EQ(At(s, 119, 30), grid->GridLineColour());
    EXPECT_EQ(At(s, 90, 39), grid->GridLineColour());
    EXPECT_EQ(At(s, 118, 30), grid->BackColour());
    EXPECT_EQ(At(s, 90, 38), grid->BackColour());
    // Right of the last column and below the last row: the shade colour.
    EXPECT_EQ(At(s, 200, 10), grid->ShadeColour());
    EXPECT_EQ(At(s, 10, 100), grid->ShadeColour());
    EXPECT_EQ(At(s, 299, 199), grid->ShadeColour());
    // Cell colours of their own.
    grid->SetCellBackground(2, 2, RGB(255, 0, 0));
    // Only that cell is repainted, and the new Picture must already show its red.
    grid->RepaintCell(2, 2);
    EXPECT_EQ(At(Picture(), 130, 45), RGB(255, 0, 0));
}

TEST_F(GridOnScreen, APictureInACellAndTheTextAfterIt)
{
    Make(4, 3);
    // The 16 x 8 green strip becomes two 8-pixel images, and the cell takes index 1, the second
    // one.
    platform::Surface strip(2 * 8, 8, 0x00FF00);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromSurface(strip));
    CImageList pictures;
    ASSERT_TRUE(pictures.Create(&bitmap, 8, 0, CLR_NONE));
    grid->AttachPictures(&pictures);
    grid->SetCellPicture(1, 1, 1);
    grid->RepaintCell(1, 1);
    const platform::Surface s = Picture();
    const int margin = grid->CellMargin();
    EXPECT_EQ(At(s, 60 + margin, 20), RGB(0, 255, 0));
    EXPECT_EQ(At(s, 60 + margin + 7, 27), RGB(0, 255, 0));
    // The picture covers exactly eight columns from the margin: x + 7 is green and x + 8 is not.
    EXPECT_NE(At(s, 60 + margin + 8, 27), RGB(0, 255, 0));
    CRect text;
    ASSERT_TRUE(grid->CellTextBounds(1, 1, &text));
    EXPECT_EQ(text.left, 60 + margin + 9) << "past the picture (counted one wider) and a margin";
    // The image list is a local, so the grid lets go of it before the test returns.
    grid->AttachPictures(nullptr);
}

TEST_F(GridOnScreen, APrinterGetsNoFocusSelectionOrDropMarks)
{
    Make(4, 3);
    grid->SetCellState(1, 1, CELLSTATE_FOCUS | CELLSTATE_PICKED | CELLSTATE_DROPTARGET);
    platform::Surface page(100, 40, 0x123456);
    CDC printer;
    ASSERT_TRUE(printer.AttachPrinterSurface(&page, 96));
    // The target rectangle is cell (1, 1) moved to the page's origin, with inclusive edges at 59
    // and 19.
    ASSERT_TRUE(grid->PaintCell(&printer, 1, 1, CRect(0, 0, 59, 19), FALSE));
    EXPECT_EQ(Count(page, CRect(0, 0, 60, 20), GetSysColor(COLOR_HIGHLIGHT)), 0);
    EXPECT_EQ(At(page, 0, 10), grid->BackColour()) << "no outline";
    EXPECT_EQ(At(page, 59, 19), grid->BackColour()) << "the whole cell is filled";
    // The pixel just past the cell keeps the page's first fill, so painting stays inside the cell.
    EXPECT_EQ(At(page, 60, 20), RGB(0x12, 0x34, 0x56));
}

TEST_F(GridOnScreen, LineScrollsAtTheEndsOfTheRangeDoNothing)
{
    Make(20, 6);
    EXPECT_EQ(grid->GetScrollPos(SB_VERT), 0);
    ScrollV(SB_LINEUP);
    EXPECT_EQ(grid->GetScrollPos(SB_VERT), 0);
    ScrollV(SB_BOTTOM);
    // Painting here clears the update region left by SB_BOTTOM; otherwise GetUpdateRect below
    // would see that region instead.
    Picture();
    const int bottom = grid->GetScrollPos(SB_VERT);
    ASSERT_GT(bottom, 0);
    const CCellRef first = grid->FirstScrolledCell();
    ScrollV(SB_LINEDOWN);
    EXPECT_EQ(grid->GetScrollPos(SB_VERT), bottom);
    EXPECT_EQ(grid->FirstScrolledCell(), first);
    CRect update;
    EXPECT_FALSE(grid->GetUpdateRect(&update)) << "nothing to repaint";
    // With one scrolled row, that row is always the first shown, whatever the position.
    Make(2, 3);
    grid->ResizeRow(1, 500);
    grid->SetScrollPos(SB_VERT, 40);
    ASSERT_EQ(grid->FirstScrolledCell().row, 1);
    ScrollV(SB_LINEUP);
    EXPECT_EQ(grid->GetScrollPos(SB_VERT), 40);
}

TEST_F(GridOnScreen, ALineDownMovesThePixelsAndRepaintsTheUncoveredBand)
{
    Make(20, 6);
    ScrollV(SB_LINEDOWN);
    // One line down moves by the first scrolled row's height, 20, and row 2 becomes the first row
    // shown.
    EXPECT_EQ(grid->GetScrollPos(SB_VERT), kRowHeight);
    EXPECT_EQ(grid->FirstScrolledCell().row, 2);
    CRect update;
    ASSERT_TRUE(grid->GetUpdateRect(&update));
    CRect client;
    grid->GetClientRect(&client);
    // The rest of the client was moved by scrolling, so only a band one row high at the bottom has
    // to be painted.
    EXPECT_EQ(update, CRect(0, client.bottom - kRowHeight, client.right, client.bottom));
    const platform::Surface scrolled = Picture();
    // A scrolled-then-painted picture must equal a full repaint pixel for pixel.
    EXPECT_EQ(scrolled.pixels, FreshPicture().pixels);
}

TEST_F(GridOnScreen, ALineUpGoesBackByTheRowAboveTheFirstShown)
{
    // Rows of 20 pixels but one; three lines down from the top the first shown row is 4.
    struct Case {
        const char* what;
        int tallRow;
        // The expected position is the sum of the heights of the scrolled rows above row 3: for
        // the third case rows 1 and 2 give 20 + 45 = 65, and for the other two 20 + 20 = 40.
        int positionAfter;
    } cases[] = {
        {"a taller row above the first shown", 3, 40},
        {"the first shown row taller", 4, 40},
        {"a taller row further up", 2, 60 - 20 + 25},
    };
    for (const Case& c : cases) {
        Make(20, 6);
        grid->ResizeRow(c.tallRow, kRowHeight + 25);
        for (int i = 0; i < 3; ++i)
            ScrollV(SB_LINEDOWN);
        ASSERT_EQ(grid->FirstScrolledCell().row, 4) << c.what;
        ScrollV(SB_LINEUP);
        EXPECT_EQ(grid->GetScrollPos(SB_VERT), c.positionAfter) << c.what;
        EXPECT_EQ(grid->FirstScrolledCell().row, 3) << c.what;
        const platform::Surface scrolled = Picture();
        const platform::Surface fresh = FreshPicture();
        EXPECT_EQ(Differences(scrolled, fresh), "") << c.what;
        // Bringing the row above into view takes the same step.
        ScrollV(SB_LINEDOWN);
        ASSERT_EQ(grid->FirstScrolledCell().row, 4) << c.what;
        grid->ScrollIntoView(3, 1);
        EXPECT_EQ(grid->GetScrollPos(SB_VERT), c.positionAfter) << c.what << ", into view";
    }
}

TEST_F(GridOnScreen, AnyMixOfScrollsLeavesWhatAFullPaintShows)
{
    // Zero-sized row 5 and column 3 and an oversized row and column put hidden and uneven lines
    // into the scrolling.
    Make(30, 9);
    grid->ResizeRow(5, 0);
    grid->ResizeRow(7, 45);
    grid->ResizeColumn(3, 0);
    grid->ResizeColumn(4, 100);
    FreshPicture();
    const UINT codes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP, SB_BOTTOM};
    // A fixed seed repeats the same 60 steps on every run, so a failure can be replayed from its
    // step number.
    std::mt19937 random(3);
    for (int step = 0; step < 60; ++step) {
        const UINT code = codes[random() % 6];
        if (random() % 2)
            ScrollV(code);
        else
            ScrollH(code);
        const platform::Surface shown = Picture();
        // ASSERT stops at the first mismatch, and later steps would only repeat it.
        ASSERT_EQ(shown.pixels, FreshPicture().pixels) << "step " << step << " request " << code;
    }
}

TEST_F(GridOnScreen, WheelPostsLineOrPageScrolls)
{
    struct Case {
        const char* lines;
        // Each notch of 120 scrolls lines × delta / 120 lines, rounded toward zero: "3" with 60
        // gives 1.5, which is one line, and "1" with 60 gives 0.5, which is none; "-1" makes each
        // whole notch one page.
        short delta;
        std::vector<UINT> posted;
    } cases[] = {
        {"3", 120, {SB_LINEUP, SB_LINEUP, SB_LINEUP}},
        {"3", -240, std::vector<UINT>(6, SB_LINEDOWN)},
        {"1", 60, {}},
        {"3", 60, {SB_LINEUP}},
        {"3", -200, std::vector<UINT>(5, SB_LINEDOWN)},
        {"-1", -120, {SB_PAGEDOWN}},
        {"-1", 240, {SB_PAGEUP, SB_PAGEUP}},
    };
    for (const Case& c : cases) {
        platform::Automation::Instance().SetWheelScrollLines(std::string(c.lines));
        Make(40, 4);
        // Make may already have recorded scroll requests; only those caused by the wheel are
        // counted.
        grid->verticalRequests.clear();
        grid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), 0);
        // The wheel posts its scroll requests, so they land in verticalRequests only after the
        // queue has been run.
        platform::RunUntilIdle();
        EXPECT_EQ(grid->verticalRequests, c.posted) << c.lines << " lines, delta " << c.delta;
    }
}

TEST_F(GridOnScreen, ScrollIntoViewFromEverySide)
{
    Make(40, 12);
    struct Case {
        const char* what;
        CCellRef cell;
    } cases[] = {
        {"below", {30, 2}}, {"right", {30, 11}}, {"above", {3, 11}}, {"left", {3, 1}},
        {"far below", {39, 11}}, {"back to the start", {1, 1}}, {"in view already", {2, 3}},
        {"just right of the window", {2, 5}},
    };
    for (const Case& c : cases) {
        // The focus goes first and the table follows, as with the keys.
        grid->MoveFocus(c.cell);
        // The cells start just off each edge of the view and then jump far, back, and not at all,
        // so every direction and the no-op case run.
        grid->ScrollIntoView(c.cell.row, c.cell.col);
        CRect cell, client;
        ASSERT_TRUE(grid->CellBounds(c.cell.row, c.cell.col, &cell)) << c.what;
        grid->GetClientRect(&client);
        EXPECT_TRUE(grid->IsCellShown(c.cell.row, c.cell.col)) << c.what;
        // Being shown is not enough: the whole cell, right and bottom edge included, must end up
        // inside the client area.
        EXPECT_LE(cell.right, client.right) << c.what;
        EXPECT_LE(cell.bottom, client.bottom) << c.what;
        const platform::Surface scrolled = Picture();
        const platform::Surface fresh = FreshPicture();
        EXPECT_EQ(Differences(scrolled, fresh), "") << c.what;
    }
    // A fixed cell lies before every shown one: bringing it into view scrolls back to the start.
    grid->ScrollIntoView(30, 8);
    grid->ScrollIntoView(0, 0);
    EXPECT_EQ(grid->FirstScrolledCell(), CCellRef(1, 1));
    EXPECT_EQ(grid->GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(grid->GetScrollPos(SB_HORZ), 0);
}

TEST_F(GridOnScreen, ScrollBarsFollowATableThatGrows)
{
    Make(2, 2);
    // Two rows means one scrolled row, which fits, so there is nothing to scroll.
    EXPECT_EQ(grid->MaxVerticalScroll(), 0);
    grid->SetRows(100);
    // Rows added by SetRows are resized here so that every scrolled row is kRowHeight high.
    for (int row = 2; row < 100; ++row)
        grid->ResizeRow(row, kRowHeight);
    CRect client;
    grid->GetClientRect(&client);
    SCROLLINFO info;
    ASSERT_TRUE(grid->GetScrollInfo(SB_VERT, &info, SIF_RANGE | SIF_PAGE));
    // 99 scrolled rows of 20 span positions 0..1979.
    EXPECT_EQ(info.nMax, 99 * kRowHeight - 1);
    EXPECT_EQ(int(info.nPage), client.Height() - kRowHeight) << "the page is the room below the fixed row";
    // A window no larger than its fixed row and column keeps the bars as they are.
    grid->MoveWindow(0, 0, 50, 15);
    grid->UpdateScrollRanges();
    ASSERT_TRUE(grid->GetScrollInfo(SB_VERT, &info, SIF_RANGE));
    EXPECT_EQ(info.nMax, 99 * kRowHeight - 1);
}

TEST_F(GridOnScreen, AProgramWithTheWindowAloneFindsACell)
{
    Make(20, 6);
    GridCellQuery query;
    query.row = 3;
    query.col = 2;
    grid->SetCellBackground(3, 2, RGB(1, 2, 3));
    grid->SetCellState(3, 2, CELLSTATE_LOCKED);
    ASSERT_TRUE(::SendMessage(grid->m_hWnd, GRID_QUERYCELL, 0, reinterpret_cast<LPARAM>(&query)));
    // The bounds include the grid-line pixels: column 2 runs from 120 to 179, and row 3 from 60 to
    // 79.
    EXPECT_EQ(CRect(query.bounds), CRect(120, 60, 179, 79));
    EXPECT_EQ(query.back, RGB(1, 2, 3));
    EXPECT_EQ(query.state, CELLSTATE_LOCKED);
    // No picture was set, so -1.
    EXPECT_EQ(query.image, -1);
    // Rows are numbered 0..19, so row 20 is outside the table and the query fails.
    query.row = 20;
    EXPECT_FALSE(::SendMessage(grid->m_hWnd, GRID_QUERYCELL, 0, reinterpret_cast<LPARAM>(&query)));
}

TEST_F(GridOnScreen, TheTextsOfThePaintedCellsCanBeReadBack)
{
    Make(3, 3);
    const std::vector<std::string> texts = platform::Automation::DrawnText(grid->m_hWnd, TRUE);
    // Each cell's text is its own "row,col", and the fixed cells are read back too.
    const std::vector<std::string> expected = {"0,0", "0,1", "0,2", "1,0", "1,1", "1,2", "2,0", "2,1", "2,2"};
    EXPECT_EQ(texts, expected) << "painted off screen and copied to the window, row by row";
}
