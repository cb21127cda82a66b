// Pixels to the X server: the part of a window's picture that changed, sent into its X window.
#pragma once

#include "../win/WinTypes.h"

#include "X11Connection.h"

namespace platform {

struct X11DisplayStats;

class X11Images {
public:
    X11Images(X11Connection& connection, X11DisplayStats& stats) : m_x(connection), m_stats(stats) {}

    // Sends the picture of an area of a top-level window (window coordinates, within `size`) to
    // the X window that shows it.
    void Send(HWND hwnd, Window window, CSize size, CRect area);

private:
    X11Connection& m_x;
    X11DisplayStats& m_stats;
};

} // namespace platform
