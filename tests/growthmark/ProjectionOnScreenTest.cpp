// A long projection in a window: a change recomputes every later turn, paints the rows on screen
// and nothing else, and every other way of reading a cell (its text, a copy, the rows scrolled
// into view) still gives what the projection computed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "growthmark/ProjectionGrid.h"
#include "growthmark/ProjectionTable.h"
#include "platform/gdi/TextRecorder.h"
#include "platform/win/Pump.h"

using namespace growthmark;

namespace {

constexpr int kTurns = 500;

void Seed(ProjectionSeed& seed)
{
    seed.InitialMode = ModeCapital;
    seed.InitialSize = 1000;
    seed.InitialPopulation = 500;
    seed.InitialIndustry = 200;
    seed.InitialProductivity = 275;
    seed.InitialResources = 10;
    seed.TurnCount = kTurns;
    seed.FirstTurn = 42;
}

// The same projection computed on its own, to compare the table with.
ProjectionModel Reference()
{
    ProjectionModel model;
    Seed(model.Seed);
    model.ApplyMinimumTurns();
    model.Allocate();
    model.Start();
    model.Recalculate(1);
    return model;
}

class ProjectionOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 600, 400), &parent, 100, WS_CHILD | WS_VISIBLE));
        Seed(grid.Seed());
        grid.BuildProjection();
        platform::RunUntilIdle();
    }
    void ExpectTableFollows(const ProjectionModel& model, const char* what)
    {
        for (int row = 1; row <= kTurns; ++row)
            for (int col = 1; col < kTableColumns; ++col)
                ASSERT_EQ(grid.CellText(row, col), DataCellText(model, row - 1, col)) << what << ": " << row << "," << col;
    }
    CWnd parent;
    CProjectionGrid grid;
};

std::vector<std::string> Drawn(const platform::TextRecorder& recorder)
{
    std::vector<std::string> texts;
    for (const platform::DrawnText& text : recorder.Texts())
        texts.push_back(text.text);
    return texts;
}

} // namespace

TEST_F(ProjectionOnScreen, AClickOnATurnPaintsTheRowsOnScreenAndComputesAllTheOthers)
{
    const CCellBlock shown = grid.ShownScrollBlock();
    ASSERT_LT(shown.maxRow, 40);
    platform::TextRecorder recorder;
    grid.HeaderColumnClicked(CCellRef(2, 0));
    platform::RunUntilIdle();
    EXPECT_LE(recorder.Texts().size(), std::size_t(kTableColumns * (shown.maxRow - shown.minRow + 1)))
        << "only rows on screen are painted";

    ProjectionModel model = Reference();
    model.CycleMode(1);
    model.Recalculate(1);
    ExpectTableFollows(model, "after the click");

    // The last cell the click changed, far off screen, scrolled into view, shows what was
    // computed for it.
    const ProjectionModel before = Reference();
    const std::optional<CCellRef> changed = [&]() -> std::optional<CCellRef> {
        for (int row = kTurns; row > shown.maxRow; --row)
            for (int col = 1; col < kTableColumns; ++col)
                if (DataCellText(model, row - 1, col) != DataCellText(before, row - 1, col))
                    return CCellRef(row, col);
        return std::nullopt;
    }();
    ASSERT_TRUE(changed && changed->row > shown.maxRow + 100) << "the click changes far turns";
    platform::TextRecorder scrolled;
    grid.ScrollIntoView(changed->row, changed->col);
    platform::RunUntilIdle();
    const std::vector<std::string> texts = Drawn(scrolled);
    const std::string shownText = DataCellText(model, changed->row - 1, changed->col).str();
    EXPECT_NE(std::find(texts.begin(), texts.end(), shownText), texts.end());
    ExpectTableFollows(model, "after scrolling");
}

TEST_F(ProjectionOnScreen, CellsOffScreenAreCopiedAndPastedAsComputed)
{
    grid.HeaderColumnClicked(CCellRef(3, 0));
    ProjectionModel model = Reference();
    model.CycleMode(2);
    model.Recalculate(2);

    grid.SelectBlock(400, 8, 401, 9, FALSE);
    const std::string expected = DataCellText(model, 399, 8).str() + "\t" + DataCellText(model, 399, 9).str() + "\n" +
                                 DataCellText(model, 400, 8).str() + "\t" + DataCellText(model, 400, 9).str();
    EXPECT_EQ(grid.SelectionText(), expected);
    GridItem item;
    item.row = 450;
    item.col = 13;
    item.mask = CELLMASK_TEXT;
    ASSERT_TRUE(grid.FetchCell(&item));
    EXPECT_EQ(item.text, DataCellText(model, 449, 13));

    // A paste writes the cell and says so; the projection takes the text as typed.
    grid.SetCellText(450, 1, "5");
    grid.TakeAdditionText(450, 1);
    EXPECT_EQ(grid.Model().AddCol[449], 5);
    model.SetAddition(1, 449, 5);
    model.Recalculate(449);
    ExpectTableFollows(model, "after the paste");
    EXPECT_EQ(grid.CellText(450, 1), "5.00");
}
