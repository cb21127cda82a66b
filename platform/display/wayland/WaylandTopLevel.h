// A top-level window of the window system as an xdg_toplevel: its title, the desktop entry's name
// as its app id, the sizes the person may give it, the window it belongs to (dialogs and message
// boxes over their owners), maximised or not. The compositor's word on its size is followed at
// once, the size it gives at map included, and its close request takes the path of the frame's
// own close box. The frame draws its own caption; where the compositor lets programs choose, it
// is asked to draw none.
#pragma once

#include <string>

#include "../../win/WinTypes.h"
#include "WaylandSurface.h"

namespace platform {

class WaylandTopLevel {
public:
    WaylandTopLevel(WaylandConnection& connection, WaylandStats& stats, HWND hwnd);
    ~WaylandTopLevel();
    WaylandTopLevel(const WaylandTopLevel&) = delete;
    WaylandTopLevel& operator=(const WaylandTopLevel&) = delete;

    WaylandSurface& Surface() { return m_surface; }
    xdg_surface* ShellSurface() const { return m_xdgSurface; }
    xdg_toplevel* Toplevel() const { return m_toplevel; }
    // Brings the title, the sizes, the owner and the maximised state in line with the window's.
    void Follow(const std::string& title, xdg_toplevel* owner);
    // Hands a drag on the caption (a move) or a sizing border (a resize) to the compositor.
    bool BeginDrag(int hit);

private:
    static void OnConfigure(void* data, xdg_surface* surface, uint32_t serial);
    static void OnToplevelConfigure(void* data, xdg_toplevel* toplevel, int32_t width, int32_t height, wl_array* states);
    static void OnClose(void* data, xdg_toplevel* toplevel);

    WaylandConnection& m_x;
    HWND m_hwnd;
    WaylandSurface m_surface;
    xdg_surface* m_xdgSurface = nullptr;
    xdg_toplevel* m_toplevel = nullptr;
    zxdg_toplevel_decoration_v1* m_decoration = nullptr;
    bool m_described = false;
    std::string m_title;
    xdg_toplevel* m_owner = nullptr;
    CSize m_minimum, m_maximum;
    bool m_maximised = false;
    CSize m_configured; // the size the compositor asked for in its newest configure; 0 leaves it to us
};

} // namespace platform
