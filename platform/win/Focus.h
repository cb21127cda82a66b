// Activation of top-level windows, shared by the focus functions, window showing and
// destruction.
#pragma once

#include "WinTypes.h"

namespace platform {

// Makes a top-level window the active one (WM_NCACTIVATE and WM_ACTIVATE to the old and the
// new); state is WA_ACTIVE or WA_CLICKACTIVE.
HWND Activate(HWND topLevel, UINT state);
// The window a top-level window waits for while it is disabled: the topmost visible, enabled
// window that it owns (directly or through other owned windows); null when there is none.
PLATFORM_API HWND ModalPopupOf(HWND topLevel);
// Makes a top-level window the active one and brings it to the front of the screen, even when it
// was active already (a display had shown another window over it).
PLATFORM_API void BringToFront(HWND topLevel);
// Called before a window disappears (hidden or destroyed): the focus, capture and activation
// that it or its descendants hold move away, with their messages.
void LeaveWindow(HWND hwnd, BOOL destroying);

} // namespace platform
