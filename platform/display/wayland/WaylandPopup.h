// A popup of the window system (a menu, a combo box's list, the cell tip, the title tip) as an
// xdg_popup of the window it belongs to, at the offset the window system gives it from that
// window. A menu takes the pointer (a grab) as it does on other displays: a click in another
// program's window dismisses it, and the menu closes. Where the compositor puts the popup
// elsewhere (back onto the screen), the window system's rectangle follows.
#pragma once

#include "../../win/WinTypes.h"
#include "WaylandSurface.h"

namespace platform {

class WaylandPopup {
public:
    // A popup at `relative` to the surface of `parent`, whose window the window system has at
    // `parentRect`; with `grab`, it takes the pointer with the newest input's serial.
    WaylandPopup(WaylandConnection& connection, WaylandStats& stats, HWND hwnd, HWND parent, xdg_surface* parentSurface,
                 const CRect& relative, const CRect& parentRect, bool grab);
    ~WaylandPopup();
    WaylandPopup(const WaylandPopup&) = delete;
    WaylandPopup& operator=(const WaylandPopup&) = delete;

    WaylandSurface& Surface() { return m_surface; }
    xdg_surface* ShellSurface() const { return m_xdgSurface; }
    HWND Parent() const { return m_parent; }
    bool Grabs() const { return m_grab; }
    // Whether the popup is where the window system has it, relative to its parent: where it was
    // asked to be, or where the compositor put it.
    bool At(const CRect& relative) const { return relative == m_asked || relative == m_relative; }

private:
    static void OnConfigure(void* data, xdg_surface* surface, uint32_t serial);
    static void OnPopupConfigure(void* data, xdg_popup* popup, int32_t x, int32_t y, int32_t width, int32_t height);
    static void OnDone(void* data, xdg_popup* popup);

    HWND m_hwnd;
    HWND m_parent;
    WaylandSurface m_surface;
    xdg_surface* m_xdgSurface = nullptr;
    xdg_popup* m_popup = nullptr;
    CRect m_asked;
    CRect m_relative;
    CRect m_parentRect;
    CRect m_placed;
    bool m_grab;
};

} // namespace platform
