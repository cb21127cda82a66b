// Where the top-level windows are, from the news the server and the window manager give: what a
// ConfigureNotify of a window means, and the part of the screen left to windows. Plain code,
// apart from Xlib, so that it can be tested alone.
#pragma once

#include <functional>
#include <optional>

#include "../core/Geometry.h"

namespace platform {

// A ConfigureNotify of a top-level window, as far as its place goes.
struct ConfigureNews {
    unsigned long serial = 0;
    bool synthetic = false; // sent by the window manager, in root coordinates
    CRect rect;             // the event's position and size
};

// Where a window now is after a ConfigureNotify, and whether its size changed.
struct ServerPlacement {
    CRect rect;
    bool resized = false;
};

// What a ConfigureNotify means for a window the server has at `shown`: its new place, or nothing
// when the news is stale (older than `asked`, the request that last moved or resized it) or
// changes nothing. The server's own event of a window the window manager reparented gives the
// position within the manager's frame; the position on the root then comes from
// `positionOnRoot`, and when that cannot be had, the news is let go.
std::optional<ServerPlacement> PlacementAfterConfigure(const ConfigureNews& news, bool reparented, const CRect& shown,
                                                       unsigned long asked,
                                                       const std::function<std::optional<CPoint>()>& positionOnRoot);

// The part of the screen the window manager leaves to windows, from the root's _NET_WORKAREA (x,
// y, width and height per desktop; the first desktop's counts), within the screen; the whole
// screen without a window manager or a usable area.
CRect WorkAreaOf(const long* items, unsigned long count, CSize screen, bool windowManager);

} // namespace platform
