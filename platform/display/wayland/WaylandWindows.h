// The window system's shown top-level windows on the compositor: each one an xdg_toplevel, or an
// xdg_popup of the window it belongs to when it is a popup the window system places itself (a
// menu, a combo box's list, a tip). Made, described, drawn and destroyed with the windows, owners
// before what they own and nested popups destroyed newest first, as the compositor requires. The
// scale every window is drawn at follows the outputs the surfaces are on.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "../../win/WinTypes.h"
#include "WaylandPopup.h"
#include "WaylandTopLevel.h"

namespace platform {

class WaylandWindows {
public:
    // With `forced`, the windows are drawn at that scale whatever the outputs say.
    WaylandWindows(WaylandConnection& connection, WaylandStats& stats, std::optional<DeviceScale> forced);
    ~WaylandWindows();
    WaylandWindows(const WaylandWindows&) = delete;
    WaylandWindows& operator=(const WaylandWindows&) = delete;

    // Brings the compositor's surfaces in line with the window system's shown top-level windows
    // and draws what changed where a frame is due.
    void Sync();
    HWND WindowOf(wl_surface* surface) const;
    // The surface of a shown top-level window; null for one not shown.
    wl_surface* SurfaceOf(HWND hwnd);
    BOOL BeginFrameDrag(HWND hwnd, int hit);
    // The outputs changed (one came or went, or changed its scale or size).
    void OutputsChanged();
    // The scale the windows are drawn at, and how their surfaces show it.
    const SurfaceScaling& Scaling() const { return m_scaling; }

private:
    struct Shown {
        std::unique_ptr<WaylandTopLevel> top;
        std::unique_ptr<WaylandPopup> popup;
        bool fresh = true;
        WaylandSurface& Surface() { return top ? top->Surface() : popup->Surface(); }
        xdg_surface* ShellSurface() const { return top ? top->ShellSurface() : popup->ShellSurface(); }
    };

    void Create(HWND hwnd);
    void DestroyGone(const std::vector<HWND>& visible);
    void FollowScale();
    SurfaceScaling ScalingOf(DeviceScale scale) const;
    void ReadScreen();

    WaylandConnection& m_x;
    WaylandStats& m_stats;
    std::optional<DeviceScale> m_forced;
    std::map<HWND, Shown> m_shown;
    std::vector<HWND> m_order; // in the order they were made
    SurfaceScaling m_scaling;
    bool m_scaleChanged = true;
};

} // namespace platform
