// What a window manager or a compositor asks of the program's top-level windows, turned into the
// window system's own actions in the input queue, the same for every display: a close box of the
// desktop's, a window given the keyboard focus, a window the desktop placed or sized.
#pragma once

#include "../core/Geometry.h"
#include "../win/WinTypes.h"

namespace platform {

// The desktop asked to close a window: closed as its own close box would close it, except that a
// window waiting for a dialog brings the dialog forward instead.
void QueueCloseRequest(HWND hwnd);
// The desktop gave a window the keyboard focus. A window that waits for a dialog is never
// activated: the dialog comes forward. FALSE when nothing was queued (the window is active
// already, or a tool window).
bool QueueFocusGiven(HWND hwnd);
// The desktop placed or sized a window at `rect` (screen coordinates, logical pixels).
void QueuePlaced(HWND hwnd, const CRect& rect);

} // namespace platform
