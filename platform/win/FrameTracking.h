// Dragging a window by its caption, and sizing it by a border or corner: the window follows the
// pointer until the button comes up.
#pragma once

#include "WinTypes.h"

namespace platform {

// TRUE when the hit-test code is one that moves or sizes a window.
BOOL IsFrameHit(int hit);
void TrackWindowFrame(HWND hwnd, int hit, CPoint screenPoint);

} // namespace platform
