// Pictures of what is on screen: a window with its children laid over it in z-order, or the
// whole screen. Pending paints are done first, so the picture is what a user would see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../gdi/Surface.h"
#include "WinTypes.h"

namespace platform {

// Pixels of a window's picture that moved within it (a scroll): those now in `to` were `by`
// back before.
struct PictureMove {
    CRect to;
    CSize by;
};

// Pictures and their changes are in device pixels: a window's logical size and places times the
// scale of its surface.

// What changed in a window's picture since a display last looked, in its window coordinates: the
// moves, in the order they happened, and the areas that are to be shown anew once the moves are
// made where the picture is shown. An area may lie over another.
struct PictureChanges {
    std::vector<PictureMove> moves;
    std::vector<CRect> areas;
};

PLATFORM_API Surface ComposeWindow(HWND hwnd);
// The part of a window's picture inside an area of its window coordinates (a display shows the
// changed part alone).
PLATFORM_API Surface ComposeArea(HWND hwnd, const CRect& area);
// The same, laid straight into rows of pixels `stride` pixels apart (a display's own buffer).
PLATFORM_API void ComposeAreaInto(HWND hwnd, const CRect& area, uint32_t* pixels, std::ptrdiff_t stride);
// What changed in a top-level window's picture (drawn into its surface or the surface of a window
// inside it, moved by a scroll, or shown, moved, hidden or gone) since the last call; the windows
// forget their changes.
PLATFORM_API PictureChanges TakePictureChanges(HWND hwnd);
// The same as one rectangle: every area and every move's target.
PLATFORM_API CRect TakeChangedArea(HWND hwnd);
PLATFORM_API Surface ComposeScreen();
// Paints every window that waits for it (frames and update areas), without taking input.
PLATFORM_API void PaintPendingWindows();

} // namespace platform
