// One window's surface on the compositor and its pixels: the window's picture goes into a
// released buffer, only what changed is drawn and damaged, a scroll moves the pixels within the
// buffer, and at most one frame is drawn for each frame the compositor asks for (none while the
// window is hidden, as the compositor then asks for none). The surface tells which outputs it is
// on and the scale the compositor prefers for it.
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "../../win/WinTypes.h"
#include "../ShownPixels.h"
#include "../SurfaceScale.h"
#include "../WaylandDisplay.h"
#include "WaylandBuffers.h"
#include "WaylandConnection.h"

namespace platform {

using WaylandStats = WaylandDisplayStats;

class WaylandSurface {
public:
    WaylandSurface(WaylandConnection& connection, WaylandStats& stats);
    ~WaylandSurface();
    WaylandSurface(const WaylandSurface&) = delete;
    WaylandSurface& operator=(const WaylandSurface&) = delete;

    wl_surface* Surface() const { return m_surface; }
    // The compositor may show the surface now (its role was configured).
    void SetConfigured() { m_configured = true; }
    bool Configured() const { return m_configured; }
    // Draws what changed in the window's picture since the last frame, when the compositor is
    // ready for a frame and a buffer is free; the whole picture with `whole`. TRUE when a frame
    // was committed.
    bool Draw(HWND hwnd, SurfaceScaling scaling, bool whole);
    // The scaling this surface asks for, from the outputs it is on and the compositor's preference.
    SurfaceScaling Wanted() const;
    bool OnAnyOutput() const { return !m_outputs.empty(); }
    // Told when the surface's wanted scaling may have changed.
    std::function<void()> scaleChanged;

private:
    static void OnEnter(void* data, wl_surface* surface, wl_output* output);
    static void OnLeave(void* data, wl_surface* surface, wl_output* output);
    static void OnPreferredScale(void* data, wp_fractional_scale_v1* object, uint32_t scale);
    static void OnFrameDone(void* data, wl_callback* callback, uint32_t time);
    void CatchUp(WaylandBuffers::Buffer& buffer);
    void Move(WaylandBuffers::Buffer& buffer, const CRect& to, CSize by, std::vector<CRect>& written);
    void Put(HWND hwnd, WaylandBuffers::Buffer& buffer, const CRect& area, bool onlyChanged, std::vector<CRect>& written);

    WaylandConnection& m_x;
    WaylandStats& m_stats;
    wl_surface* m_surface = nullptr;
    wp_viewport* m_viewport = nullptr;
    wp_fractional_scale_v1* m_fractional = nullptr;
    std::optional<int> m_preferred120;
    std::set<wl_output*> m_outputs;
    WaylandBuffers m_buffers;
    ShownPixels m_shown;
    SurfaceScaling m_scaling;
    bool m_scalingSet = false;
    bool m_configured = false;
    wl_callback* m_frame = nullptr;
    std::vector<uint32_t> m_scratch;
};

} // namespace platform
