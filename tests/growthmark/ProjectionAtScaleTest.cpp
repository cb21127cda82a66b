// The projection window on a screen at a fractional or whole scale: whatever scrolls, moves the
// focus or resizes it, its picture is the one a fresh paint gives, and its cells and grid lines
// lie where they lie at scale one, every logical pixel mapped to its device pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "growthmark/ProjectionGrid.h"
#include "platform/automation/Automation.h"
#include "platform/gdi/DeviceScale.h"
#include "platform/win/Compose.h"
#include "platform/win/Pump.h"

using namespace growthmark;
using platform::DeviceScale;

namespace {

struct Step {
    const char* what;
    std::function<void(CWnd& parent, CProjectionGrid& grid)> act;
};

const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps = {
        {"the first paint", [](CWnd&, CProjectionGrid&) {}},
        {"a wheel notch down", [](CWnd&, CProjectionGrid&) { platform::Automation::Instance().Wheel(-WHEEL_DELTA); }},
        {"two notches down", [](CWnd&, CProjectionGrid&) {
             platform::Automation::Instance().Wheel(-WHEEL_DELTA);
             platform::Automation::Instance().Wheel(-WHEEL_DELTA);
         }},
        {"a notch up", [](CWnd&, CProjectionGrid&) { platform::Automation::Instance().Wheel(WHEEL_DELTA); }},
        {"Page Down", [](CWnd&, CProjectionGrid&) { platform::Automation::Instance().Key(VK_NEXT); }},
        {"a Tab walk", [](CWnd&, CProjectionGrid&) {
             for (int i = 0; i < 14; ++i)
                 platform::Automation::Instance().Key(VK_TAB);
         }},
        {"a resize", [](CWnd& parent, CProjectionGrid& grid) {
             parent.MoveWindow(0, 0, 537, 311);
             grid.MoveWindow(0, 0, 537, 311);
         }},
        {"a notch down after the resize", [](CWnd&, CProjectionGrid&) { platform::Automation::Instance().Wheel(-WHEEL_DELTA); }},
    };
    return steps;
}

// The grid's picture after each step, at a scale: as it stands, and as a fresh paint draws it.
struct Pictures {
    std::vector<platform::Surface> kept;
    std::vector<platform::Surface> fresh;
    int headerHeight = 0;
    int firstColumnWidth = 0;
};

Pictures TakePictures(DeviceScale scale)
{
    DeviceScale::SetScreen(scale);
    Pictures pictures;
    {
        CWnd parent;
        CProjectionGrid grid;
        EXPECT_TRUE(parent.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
        EXPECT_TRUE(grid.Create(CRect(0, 0, 600, 400), &parent, 100, WS_CHILD | WS_VISIBLE));
        ProjectionSeed& seed = grid.Seed();
        seed.InitialMode = ModeCapital;
        seed.InitialSize = 1000;
        seed.InitialPopulation = 500;
        seed.InitialIndustry = 200;
        seed.InitialProductivity = 275;
        seed.InitialResources = 10;
        seed.TurnCount = 120;
        seed.FirstTurn = 42;
        grid.BuildProjection();
        grid.SetFocus();
        platform::RunUntilIdle();
        pictures.headerHeight = grid.RowHeightOf(0);
        pictures.firstColumnWidth = grid.ColumnWidthOf(0);
        for (const Step& step : Steps()) {
            step.act(parent, grid);
            platform::RunUntilIdle();
            pictures.kept.push_back(platform::ComposeWindow(grid.m_hWnd));
            grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            pictures.fresh.push_back(platform::ComposeWindow(grid.m_hWnd));
        }
        parent.DestroyWindow();
    }
    DeviceScale::SetScreen(DeviceScale());
    return pictures;
}

} // namespace

TEST(ProjectionAtScale, ScrollsFocusMovesAndResizesLeaveThePictureAFreshPaintGives)
{
    const Pictures plain = TakePictures(DeviceScale());
    for (int quarters : {5, 6, 8}) {
        const DeviceScale scale = DeviceScale::FromQuarters(quarters);
        const Pictures scaled = TakePictures(scale);
        ASSERT_EQ(scaled.kept.size(), Steps().size());
        for (std::size_t i = 0; i < Steps().size(); ++i) {
            const std::string what = std::string(Steps()[i].what) + " at " + std::to_string(scale.Factor());
            const platform::Surface& kept = scaled.kept[i];
            const platform::Surface& one = plain.kept[i];
            ASSERT_EQ(kept.width, scale.Length(one.width)) << what;
            ASSERT_EQ(kept.height, scale.Length(one.height)) << what;
            EXPECT_TRUE(kept.pixels == scaled.fresh[i].pixels) << what << ": the picture differs from a fresh paint";
            // Along the top row of pixels of the first turn's row from the turn column's border
            // on (the turn pictures are scaled, not mapped), and down the first pixel column of
            // the first value column: every logical pixel, grid lines included, shows in its
            // device pixels as it shows at scale one.
            const int y = plain.headerHeight + 1, x = plain.firstColumnWidth + 1;
            for (int lx = plain.firstColumnWidth - 1; lx < one.width; ++lx)
                for (int d = scale.Map(lx); d < scale.Map(lx + 1); ++d)
                    ASSERT_EQ(kept.Row(scale.Map(y))[d], one.Row(y)[lx]) << what << ": along the row at " << lx;
            for (int ly = plain.headerHeight; ly < one.height; ++ly)
                for (int d = scale.Map(ly); d < scale.Map(ly + 1); ++d)
                    ASSERT_EQ(kept.Row(d)[scale.Map(x)], one.Row(ly)[x]) << what << ": down the column at " << ly;
        }
    }
}
