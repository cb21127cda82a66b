// The pointer's shapes from the desktop's cursor theme (libwayland-cursor): the arrow, the
// I-beam, the sizing arrows, the wait cursor and the others the toolkit sets, at the scale the
// windows are drawn at.
#pragma once

#include <map>
#include <string>

#include "../../win/WinTypes.h"
#include "WaylandConnection.h"

struct wl_cursor_theme;

namespace platform {

class WaylandCursors {
public:
    explicit WaylandCursors(WaylandConnection& connection);
    ~WaylandCursors();
    WaylandCursors(const WaylandCursors&) = delete;
    WaylandCursors& operator=(const WaylandCursors&) = delete;

    // Gives the pointer, which entered a surface of ours with `serial`, the cursor's shape.
    void Show(wl_pointer* pointer, uint32_t serial, HCURSOR cursor, int scale);

private:
    wl_cursor_theme* ThemeAt(int scale);

    WaylandConnection& m_x;
    wl_surface* m_surface = nullptr;
    std::map<int, wl_cursor_theme*> m_themes;
};

} // namespace platform
