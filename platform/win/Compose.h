// Pictures of what is on screen: a window with its children laid over it in z-order, or the
// whole screen. Pending paints are done first, so the picture is what a user would see.
#pragma once

#include "../gdi/Surface.h"
#include "WinTypes.h"

namespace platform {

PLATFORM_API Surface ComposeWindow(HWND hwnd);
// The part of a window's picture inside an area of its window coordinates (a display shows the
// changed part alone).
PLATFORM_API Surface ComposeArea(HWND hwnd, const CRect& area);
// The part of a window's picture that changed since the last call (drawn into its surface or the
// surface of a window inside it), in its window coordinates; the surfaces forget their changes.
PLATFORM_API CRect TakeChangedArea(HWND hwnd);
PLATFORM_API Surface ComposeScreen();
// Paints every window that waits for it (frames and update areas), without taking input.
PLATFORM_API void PaintPendingWindows();

} // namespace platform
