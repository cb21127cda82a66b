/*
 * Tests CProjectionGrid through its cell texts, formats, states, backgrounds and pictures after
 * BuildProjection has computed a table from the seed. Most tests seed with seedExample, build, and
 * then drive the grid as a user would: header clicks that cycle a turn's mode, finished edits,
 * text written directly and then taken with TakeAdditionText, or a clipboard paste. They compare
 * the table or model with fixed expected values, or with a second grid that was typed into. A
 * replaced global array new fails allocations of one chosen size to force the out-of-memory path.
 * Two helper windows, a notifying host and a paint-counting grid, check that a pasted block is
 * taken in and painted once per cell.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include <map>
#include <utility>

#include "growthmark/ProjectionGrid.h"
#include "growthmark/ProjectionTable.h"
#include "platform/win/EventLog.h"
#include "platform/win/OleData.h"
#include "platform/win/WindowSystem.h"

using namespace growthmark;

namespace {

// Array allocations of one exact size fail once armed, after a number of them succeeded. The
// projection's series are the only arrays of their size in these tests.
struct ArrayFailure {
    // A size of 0 disarms the failure; otherwise only arrays of exactly this many bytes are
    // affected.
    std::size_t size = 0;
    // Decremented on each matching allocation: with 3, three arrays succeed, the fourth throws,
    // and so does every later one, because the counter keeps falling below zero.
    int succeedFirst = 0;
};
ArrayFailure g_arrayFailure;

} // namespace

// Replaces array new for the whole test program. A request for zero bytes still gets a distinct
// non-null block because at least one byte is asked of malloc.
void* operator new[](std::size_t size)
{
    if (g_arrayFailure.size != 0 && size == g_arrayFailure.size && g_arrayFailure.succeedFirst-- <= 0)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
// Memory from the replaced new comes from malloc, so both array delete forms must release it with
// free.
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// BuildProjection reads the seed, so this must run before it; ten turns unless told otherwise.
void seedExample(CProjectionGrid& grid, int turns = 10)
{
    ProjectionSeed& seed = grid.Seed();
    seed.InitialMode = ModeCapital;
    seed.InitialSize = 1000;
    seed.InitialPopulation = 500;
    seed.InitialIndustry = 200;
    seed.InitialProductivity = 275;
    seed.InitialResources = 10;
    seed.TurnCount = turns;
    seed.FirstTurn = 42;
}

// Fetches only the back colour, as the mask asks for nothing else.
COLORREF background(const CGridCtrl& grid, int row, int col)
{
    GridItem item;
    item.row = row;
    item.col = col;
    item.mask = CELLMASK_BACK;
    grid.FetchCell(&item);
    return item.back;
}

// Includes the turn column 0, so each vector starts with the row's turn label.
std::vector<std::string> rowTexts(const CGridCtrl& grid, int row)
{
    std::vector<std::string> texts;
    for (int col = 0; col < grid.ColumnTotal(); ++col)
        texts.push_back(grid.CellText(row, col).str());
    return texts;
}

} // namespace

// Three turns are seeded, yet the test expects ten turn rows (42 to 51) plus one header row, 11 in
// all: a smaller count is raised to ten.
TEST(ProjectionGrid, ATableOfTurnsWithHeadersFormatsAndStates)
{
    CProjectionGrid grid;
    seedExample(grid, 3);
    grid.BuildProjection();
    ASSERT_EQ(grid.RowTotal(), 11);
    ASSERT_EQ(grid.ColumnTotal(), 14);
    EXPECT_EQ(grid.HeaderRowTotal(), 1);
    EXPECT_EQ(grid.HeaderColumnTotal(), 1);
    EXPECT_EQ(rowTexts(grid, 0), (std::vector<std::string>{"Turn", "COL", "CAP", "MAT", "+COL", "+CAP", "S", "R",
                                                           "P", "I", "L", "$", "M", "C"}));
    EXPECT_EQ(grid.CellText(1, 0), "42");
    EXPECT_EQ(grid.CellText(10, 0), "51");
    EXPECT_EQ(grid.CellFormat(0, 7), 0x15u);
    EXPECT_EQ(grid.CellFormat(5, 0), 0x16u);
    EXPECT_EQ(grid.CellFormat(5, 13), 0x8026u);
    EXPECT_EQ(grid.CellPicture(1, 0), ModeCapital);
    EXPECT_NE(grid.Pictures(), nullptr);

    // Row 1 holds no additions: empty, grey, read-only. Row 2 takes them.
    for (int col = 1; col <= 3; ++col) {
        EXPECT_EQ(grid.CellText(1, col), "");
        EXPECT_EQ(background(grid, 1, col), 0xCCCCCCu);
        EXPECT_EQ(grid.CellState(1, col), CELLSTATE_LOCKED);
        EXPECT_EQ(grid.CellText(2, col), "");
        EXPECT_EQ(background(grid, 2, col), CLR_DEFAULT);
        EXPECT_EQ(grid.CellState(2, col), 0u);
    }
    // Every computed column from 4 on is read-only, on any turn row.
    for (int col = 4; col <= 13; ++col)
        EXPECT_EQ(grid.CellState(7, col), CELLSTATE_LOCKED) << col;
    // Expected back colours for columns 4 to 13 in order; the last three keep the default.
    const COLORREF colours[] = {0xFFCCFF, 0xFFCCFF, 0xCCFFFF, 0xCCFFFF, 0xDDDDFF, 0xDDDDFF, 0xDDDDFF, CLR_DEFAULT,
                                CLR_DEFAULT, CLR_DEFAULT};
    for (int col = 4; col <= 13; ++col)
        EXPECT_EQ(background(grid, 4, col), colours[col - 4]) << col;
}

// The turn labels count on from the host's first turn, however large: one near the top of an
// int goes past it without wrapping to a negative number.
TEST(ProjectionGrid, TurnLabelsCountOnPastTheLargestInt)
{
    // Labels are compared as text, so values past INT_MAX can be written out exactly.
    struct Case {
        int firstTurn;
        std::vector<std::string> labels; // rows 1, 2, 3 and 10
    } cases[] = {
        {0, {"0", "1", "2", "9"}},
        {2147483646, {"2147483646", "2147483647", "2147483648", "2147483655"}},
        {2147483647, {"2147483647", "2147483648", "2147483649", "2147483656"}},
    };
    // Row r shows first turn plus r-1: from 2147483647, row 2 is 2147483648 and row 10 is
    // 2147483656.
    for (const Case& c : cases) {
        CProjectionGrid grid;
        seedExample(grid);
        grid.Seed().FirstTurn = c.firstTurn;
        grid.BuildProjection();
        EXPECT_EQ((std::vector<std::string>{grid.CellText(1, 0).str(), grid.CellText(2, 0).str(), grid.CellText(3, 0).str(),
                                            grid.CellText(10, 0).str()}),
                  c.labels)
            << c.firstTurn;
    }
}

TEST(ProjectionGrid, WorkedExampleAsTheTableShowsIt)
{
    CProjectionGrid grid;
    seedExample(grid);
    grid.BuildProjection();
    EXPECT_EQ(rowTexts(grid, 1), (std::vector<std::string>{"42", "", "", "", "62.50", "800.00", "1000.00", "10.00",
                                                           "500.00", "200.00", "275.00", "53.92", "0.00", "5.00"}));
    EXPECT_EQ(rowTexts(grid, 2), (std::vector<std::string>{"43", "", "", "", "57.50", "746.08", "1000.00", "10.00",
                                                           "540.00", "253.92", "325.44", "63.81", "0.00", "5.40"}));
}

// Column 11 shows "stock : value" on 0xFFFF77 only when the capital stock is non-zero. Industry
// 1003.5 exceeds size 1000, so the room in column 5 would be negative and shows empty.
TEST(ProjectionGrid, StocksShowBeforeTheirColumnOnTheirColour)
{
    struct Case {
        double capitalStock, industry;
        const char* capital;
        COLORREF capitalBack;
        const char* room;
    } cases[] = {
        {4, 200, "4.00 : 0.00", 0xFFFF77, "800.00"},
        {0, 200, "0.00", CLR_DEFAULT, "800.00"},
        {0, 1003.5, "0.00", CLR_DEFAULT, ""},
    };
    for (const auto& c : cases) {
        CProjectionGrid grid;
        seedExample(grid);
        grid.Seed().InitialMode = ModeOther;
        grid.Seed().InitialCapitalStock = c.capitalStock;
        grid.Seed().InitialIndustry = c.industry;
        grid.Seed().InitialColonistStock = 2;
        grid.BuildProjection();
        EXPECT_EQ(grid.CellText(1, 11), c.capital);
        EXPECT_EQ(background(grid, 1, 11), c.capitalBack);
        EXPECT_EQ(grid.CellText(1, 5), c.room) << "room below zero shows empty";
        // The colonist stock of 2 is set in every case, so column 13 always shows its pair on
        // 0xFF77FF.
        EXPECT_EQ(grid.CellText(1, 13), "2.00 : 5.00");
        EXPECT_EQ(background(grid, 1, 13), 0xFF77FFu);
    }
}

TEST(ProjectionGrid, TurnClicksCycleTheModeAndItsPicture)
{
    CProjectionGrid grid;
    seedExample(grid);
    grid.BuildProjection();
    const std::string before = grid.CellText(5, 11).str();
    // Row 4 is turn index 3. Each click moves the mode on: Capital, Other, Terraform, then Capital
    // again. Three clicks restore row 5's capital text exactly.
    grid.HeaderColumnClicked(CCellRef(4, 0));
    EXPECT_EQ(grid.Model().ProductionMode[3], ModeOther);
    EXPECT_EQ(grid.CellPicture(4, 0), ModeOther);
    EXPECT_EQ(grid.CellText(4, 11), "0.00");
    EXPECT_NE(grid.CellText(5, 11).str(), before);
    grid.HeaderColumnClicked(CCellRef(4, 0));
    EXPECT_EQ(grid.CellPicture(4, 0), ModeTerraform);
    grid.HeaderColumnClicked(CCellRef(4, 0));
    EXPECT_EQ(grid.CellPicture(4, 0), ModeCapital);
    EXPECT_EQ(grid.CellText(5, 11).str(), before);

    // Clicks on the corner cell and on a column header change no turn's mode.
    grid.HeaderColumnClicked(CCellRef(0, 0));
    grid.HeaderRowClicked(CCellRef(0, 3));
    for (int t = 0; t < grid.Model().Turns(); ++t)
        EXPECT_EQ(grid.Model().ProductionMode[t], ModeCapital);
}

TEST(ProjectionGrid, TypedAdditionsAreReadAsNumbers)
{
    // Typed text is read as its leading number. "12abc" gives 12, and leading spaces and an
    // exponent are accepted. Text with no number gives 0 and shows empty; negatives are kept.
    struct Case {
        int col;
        const char* typed;
        double stored;
        const char* shown;
    } cases[] = {
        {1, "5", 5, "5.00"},
        {2, "12abc", 12, "12.00"},
        {3, "  2.5e1", 25, "25.00"},
        {1, "abc", 0, ""},
        {2, "-3", -3, "-3.00"},
    };
    for (const auto& c : cases) {
        CProjectionGrid grid;
        seedExample(grid);
        grid.BuildProjection();
        const std::string population = grid.CellText(4, 8).str();
        grid.EditFinished(3, c.col, c.typed);
        const ProjectionModel& m = grid.Model();
        // Index 0 is padding, so the table column indexes the array directly; row 3 is model index
        // 2.
        const double stored[] = {0, m.AddCol[2], m.AddCap[2], m.AddMat[2]};
        EXPECT_EQ(stored[c.col], c.stored) << c.typed;
        EXPECT_EQ(grid.CellText(3, c.col), c.shown) << c.typed;
        EXPECT_EQ(grid.CellState(3, c.col), CELLSTATE_CHANGED);
        // Only a non-zero colonist addition is checked against the next turn's P, column 8.
        if (c.col == 1 && c.stored != 0) {
            EXPECT_NE(grid.CellText(4, 8).str(), population) << "the next turn's population follows";
        }
    }
}

// With 1237 turns each series is 1237 doubles, so the fourth such allocation fails. The rows and
// columns remain, but every cell is empty. Clicks and edits afterwards change nothing, and the
// turn picture is -1.
TEST(ProjectionGrid, RunningOutOfMemoryLeavesAnEmptyTableThatIgnoresClicks)
{
    CProjectionGrid grid;
    seedExample(grid, 1237);
    platform::EventLog::Instance().Clear();
    g_arrayFailure = {1237 * sizeof(double), 3};
    grid.BuildProjection();
    // Disarmed at once, so later allocations in this process are unaffected.
    g_arrayFailure = {};
    EXPECT_TRUE(platform::EventLog::Instance().Contains("Out of memory."));
    ASSERT_EQ(grid.RowTotal(), 1238);
    ASSERT_EQ(grid.ColumnTotal(), 14);
    EXPECT_EQ(grid.CellText(0, 0), "");
    EXPECT_EQ(grid.CellText(1, 0), "");
    grid.HeaderColumnClicked(CCellRef(2, 0));
    grid.EditFinished(2, 1, "5");
    EXPECT_EQ(grid.CellText(2, 1), "");
    EXPECT_EQ(grid.CellPicture(2, 0), -1);
}

TEST(ProjectionGrid, FittedTurnColumnMakesRoomForThePicture)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
    CProjectionGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 600, 400), &parent, 100, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP));
    seedExample(grid);
    grid.BuildProjection();
    IMAGEINFO info;
    ASSERT_TRUE(grid.Pictures()->GetImageInfo(1, &info));
    const int pictureWidth = info.rcImage.right - info.rcImage.left + 1;
    CDC* dc = grid.GetDC();
    const CSize withPicture = grid.CellExtent(1, 0, dc);
    grid.SetCellPicture(1, 0, -1);
    const CSize without = grid.CellExtent(1, 0, dc);
    grid.ReleaseDC(dc);
    // The turn cell's extent grows by exactly the picture's width, and the fitted column and row
    // are at least that large.
    EXPECT_EQ(withPicture.cx, without.cx + pictureWidth);
    EXPECT_GE(grid.ColumnWidthOf(0), withPicture.cx);
    EXPECT_GE(grid.RowHeightOf(1), withPicture.cy);

    // Shrinks column 6 by hand to 3 pixels; a click on the header row must widen it again.
    grid.ResizeColumn(6, 3);
    grid.HeaderRowClicked(CCellRef(0, 0));
    EXPECT_GT(grid.ColumnWidthOf(6), 3) << "a header click fits every column again";
}

// Both grids get the same value for row 3, column 1; the pasted one only by text plus
// notification. Every computed cell must then agree.
TEST(ProjectionGrid, AnAdditionChangedWithoutAnEditIsComputedWithLikeATypedOne)
{
    CProjectionGrid typed, pasted;
    for (CProjectionGrid* grid : {&typed, &pasted}) {
        seedExample(*grid);
        grid->BuildProjection();
    }
    typed.EditFinished(3, 1, "5");
    // A paste, a drop or Delete writes the cell's text directly and says so afterwards.
    pasted.SetCellText(3, 1, "5");
    pasted.TakeAdditionText(3, 1);
    EXPECT_EQ(pasted.Model().AddCol[2], 5);
    for (int row = 1; row <= 10; ++row)
        for (int col = 1; col < kTableColumns; ++col)
            EXPECT_EQ(pasted.CellText(row, col), typed.CellText(row, col)) << row << "," << col;
    // Taken again, or for a cell that is not an addition, nothing changes.
    const std::string before = pasted.CellText(5, 8).str();
    // A repeated take is expected to leave the table as it was. Column 8 is a computed column, and
    // row 1 holds no additions, so both are ignored.
    pasted.TakeAdditionText(3, 1);
    pasted.SetCellText(4, 8, "999");
    pasted.TakeAdditionText(4, 8);
    pasted.TakeAdditionText(1, 1);
    EXPECT_EQ(pasted.CellText(5, 8), before);
    // Emptied (Delete): the addition is 0 again.
    pasted.SetCellText(3, 1, "");
    pasted.TakeAdditionText(3, 1);
    EXPECT_EQ(pasted.Model().AddCol[2], 0);
}

TEST(ProjectionGrid, ATurnCountTooLargeForTheGridIsReportedAndLeavesNoTable)
{
    // Counts this large are reported through the ReportOutOfMemory callback and leave zero rows.
    // The click and edit afterwards must run on the empty grid without effect.
    for (int turns : {2147483647, 2147483646, 400000000}) {
        CProjectionGrid grid;
        seedExample(grid, turns);
        bool reported = false;
        grid.ReportOutOfMemory = [&] { reported = true; };
        grid.BuildProjection();
        EXPECT_TRUE(reported) << turns;
        EXPECT_EQ(grid.RowTotal(), 0) << turns;
        grid.HeaderColumnClicked(CCellRef(2, 0));
        grid.EditFinished(2, 1, "5");
    }
}

namespace {

// The parent of a projection grid takes every addition changed without an edit into the
// projection, as the projection window's view does.
class AdditionsHost : public CWnd {
public:
    // Null until set, and notifications are ignored while it is null.
    CProjectionGrid* grid = nullptr;

    AdditionsHost() { CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 900, 400, nullptr, nullptr); }

protected:
    // The lParam cast is only dereferenced after the WM_NOTIFY and grid checks. The
    // end-of-label-edit code is the grid's notice that a cell's text was written without an edit;
    // all other messages go to the base window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const auto* note = reinterpret_cast<const GridNotify*>(lParam);
        if (message == WM_NOTIFY && grid && note->hdr.code == UINT(LVN_ENDLABELEDIT)) {
            grid->TakeAdditionText(note->row, note->col);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Counts how often each cell is painted.
class PaintCountingGrid : public CProjectionGrid {
public:
    // Paint count per (row, col).
    std::map<std::pair<int, int>, int> paints;

protected:
    // Counts and then paints as usual, so the picture is unchanged.
    BOOL PaintCell(CDC* dc, int row, int col, const CRect& rect, BOOL erase) override
    {
        ++paints[{row, col}];
        return CProjectionGrid::PaintCell(dc, row, col, rect, erase);
    }
};

} // namespace

// A paste or a drop of many cells is one change: every addition is in before the turns are
// computed once, from the earliest changed one, and each shown cell is painted once. The
// table then reads as if the same values had been typed one by one.
TEST(ProjectionGrid, ABlockOfAdditionsIsComputedOnceAndEqualsTypingThem)
{
    // The window system is reset before and after; the inner scope destroys the host and grids
    // before the second reset.
    platform::ResetWindowSystem();
    {
        AdditionsHost host;
        PaintCountingGrid pasted;
        host.grid = &pasted;
        seedExample(pasted, 40);
        ASSERT_TRUE(pasted.Create(CRect(0, 0, 900, 400), &host, 100, WS_CHILD | WS_VISIBLE));
        pasted.SetEditingOn(TRUE);
        pasted.BuildProjection();

        CProjectionGrid typed;
        seedExample(typed, 40);
        typed.BuildProjection();
        // Typed in the order the paste writes them; "x" is no number and counts as 0, and the
        // double tab of the third line is one separator.
        const std::vector<std::tuple<int, int, const char*>> cells = {
            {4, 1, "12"}, {4, 2, "3.5"}, {4, 3, "40"}, {5, 1, "x"}, {5, 2, "7"}, {6, 1, "2"}, {6, 2, "9"}};
        for (const auto& [row, col, text] : cells)
            typed.EditFinished(row, col, text);

        // Drops the counts from the build, so only the paste's paints are checked.
        pasted.paints.clear();
        COleDataObject data;
        // At (4,1): row 4 takes 12, 3.5, 40; row 5 takes x (so 0) and 7, split by the comma; row 6
        // takes 2 and 9 in columns 1 and 2.
        data.Attach(platform::DataStore::OfText("12\t3.5\t40\nx,7\n2\t\t9"));
        ASSERT_TRUE(pasted.PasteClipData(CCellRef(4, 1), &data));

        for (int row = 1; row <= 40; ++row)
            for (int col = 1; col < kTableColumns; ++col)
                EXPECT_EQ(pasted.CellText(row, col), typed.CellText(row, col)) << row << "," << col;
        ASSERT_FALSE(pasted.paints.empty());
        for (const auto& [cell, times] : pasted.paints)
            EXPECT_EQ(times, 1) << "cell " << cell.first << "," << cell.second << " painted " << times << " times";
        // Row 2 lies before the block's first row, 4, so it must not be repainted.
        EXPECT_EQ(pasted.paints.count({2, 1}), 0u) << "the turns before the block are not painted";
        // Row 6 is model index 5 and column 2 is the capital addition, so this is the last pasted
        // value.
        EXPECT_EQ(pasted.Model().AddCap[5], 9);
    }
    platform::ResetWindowSystem();
}
