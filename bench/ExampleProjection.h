// What the projection benchmarks share: the example game's planet 17 as a projection's seed, and
// a parent window that takes additions into the projection as the projection window's view does.
#pragma once

#include "grid/GridCtrl.h"
#include "growthmark/ProjectionGrid.h"

namespace bench {

inline void SeedExamplePlanet(growthmark::ProjectionSeed& seed, int turns)
{
    seed.InitialMode = growthmark::ModeCapital;
    seed.InitialSize = 1000;
    seed.InitialPopulation = 500;
    seed.InitialIndustry = 200;
    seed.InitialProductivity = 275;
    seed.InitialResources = 10;
    seed.TurnCount = turns;
    seed.FirstTurn = 10;
}

// A window whose projection grid, once set, takes an addition changed without an edit (a paste,
// a drop) into the projection.
class ProjectionParent : public CWnd {
public:
    CProjectionGrid* grid = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const auto* note = reinterpret_cast<const GridNotify*>(lParam);
        if (message == WM_NOTIFY && grid && note->hdr.hwndFrom == grid->GetSafeHwnd() &&
            note->hdr.code == UINT(LVN_ENDLABELEDIT)) {
            grid->TakeAdditionText(note->row, note->col);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace bench
