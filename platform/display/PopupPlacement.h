// Where popups go on a display that tells a program no screen positions (Wayland): each popup is
// shown relative to the window it belongs to, at the offset the window system gives it from that
// window, and the compositor's word on where it ended up (it may slide a popup back onto the
// screen) moves the window system's rectangle with it. Plain code, so that it can be tested alone.
#pragma once

#include <vector>

#include "../core/Geometry.h"
#include "../win/WinTypes.h"

namespace platform {

// A popup's rectangle relative to its parent's surface, from both rectangles as the window
// system has them (screen coordinates, logical pixels).
PLATFORM_API CRect PopupRelativeTo(const CRect& popup, const CRect& parent);
// Where the window system is to have a popup that the compositor placed at `placed`, relative to
// a parent the window system has at `parent`.
PLATFORM_API CRect PopupOnScreen(const CRect& placed, const CRect& parent);

// The shown window a new popup hangs from. A popup that takes the pointer (a menu) nests in the
// newest popup that took it and is still open, as the compositor wants grabbing popups stacked;
// any other, and the first menu, hang from the top level of their owner.
struct OpenPopup {
    HWND window = nullptr;
    bool grabs = false;
};
PLATFORM_API HWND PopupParent(bool grabs, HWND ownerTopLevel, const std::vector<OpenPopup>& openOldestFirst);

} // namespace platform
