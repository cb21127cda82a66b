// Where the Window menu's arrangements put an MDI frame's document windows: pure functions of the
// document area's size and the number of windows, so that the rules are seen (and tested) apart
// from the windows they move.
//
// - Cascade: each window three quarters of the area, each one a step (a caption) lower and
//   further right than the one before, back at the corner when the next would not fit.
// - Tile: up to three windows side by side (Tile Vertically) or one above the other (Tile
//   Horizontally), each an equal share of the area; more make a grid of ceil(sqrt(n)) columns
//   (or rows), the windows spread over them as evenly as they go, the later columns (rows)
//   taking the one more. The last window of a column (row), and the last column (row), take
//   the pixels an even share leaves over, so the windows fill the area exactly.
// - Arrange Icons: minimised windows in a row along the bottom of the area, left to right, a
//   new row above when one is full.
#pragma once

#include <vector>

#include "../core/Geometry.h"

namespace platform {

enum class TileDirection {
    Vertical,  // side by side: columns
    Horizontal // one above the other: rows
};

std::vector<CRect> CascadeRects(CSize area, int count, int step);
std::vector<CRect> TileRects(CSize area, int count, TileDirection direction);
std::vector<CRect> IconRects(CSize area, int count, CSize icon);

} // namespace platform
