/*
 * Converts a popup's rectangle between screen coordinates and coordinates relative to its parent
 * by offsetting by the parent's top left corner. It also picks the window a new popup hangs from,
 * using the list of open popups.
 */
#include "PopupPlacement.h"

namespace platform {

CRect PopupRelativeTo(const CRect& popup, const CRect& parent)
{
    CRect relative = popup;
    relative.OffsetRect(-parent.left, -parent.top);
    return relative;
}

CRect PopupOnScreen(const CRect& placed, const CRect& parent)
{
    CRect onScreen = placed;
    onScreen.OffsetRect(parent.left, parent.top);
    return onScreen;
}

HWND PopupParent(bool grabs, HWND ownerTopLevel, const std::vector<OpenPopup>& openOldestFirst)
{
    if (!grabs)
        return ownerTopLevel;
    // The search runs newest first, so a menu opened from an open menu nests in the latest
    // grabbing popup that is still open.
    for (auto it = openOldestFirst.rbegin(); it != openOldestFirst.rend(); ++it)
        if (it->grabs)
            return it->window;
    return ownerTopLevel;
}

} // namespace platform
