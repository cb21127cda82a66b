/*
 * Draws a window's picture into shared-memory buffers and commits them to its Wayland surface.
 * Draw takes a free buffer and brings it up to date from m_shown, the kept copy of the last
 * picture (CatchUp). It then applies scroll moves inside the buffer (Move), composes and writes
 * only the differing areas (Put), sets the scale and viewport, and attaches, damages and commits.
 * While a frame callback is pending in m_frame, Draw commits nothing, so drawing keeps the
 * compositor's pace. Entering or leaving outputs and the fractional preference are recorded and
 * reported through scaleChanged, for the owner to ask Wanted again. Nothing is drawn before
 * SetConfigured.
 */
#include "../../win/Compose.h"
#include "../../win/WindowTable.h"
#include "../WireDamage.h"

#include "WaylandSurface.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Writing pixels into shared memory costs about what a damaged rectangle costs the compositor
// to take in, counted as 256 pixels' worth; areas are joined when that saves.
constexpr WireCost kBufferCost{256, 1};

// Intersects with the surface's own rectangle at the origin; no overlap gives an empty rectangle.
// Example: (-5,0,10,10) in an 8x8 surface becomes (0,0,8,8).
CRect Clipped(CRect area, CSize size)
{
    if (!area.IntersectRect(area, CRect(CPoint(0, 0), size)))
        area.SetRectEmpty();
    return area;
}

// Strides are counted in pixels (uint32_t), not bytes, and the same area is copied in both images
// at 4 bytes a pixel; callers clip the area to both images first.
void CopyRows(const CRect& area, const uint32_t* from, std::ptrdiff_t fromStride, uint32_t* to, std::ptrdiff_t toStride)
{
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(to + y * toStride + area.left, from + y * fromStride + area.left, std::size_t(area.Width()) * 4);
}

} // namespace

// Fractional scale is asked for only when a viewporter is there too, as the viewport is what Draw
// uses to show a buffer at a size other than its pixel size.
WaylandSurface::WaylandSurface(WaylandConnection& connection, WaylandStats& stats)
    : m_x(connection), m_stats(stats), m_buffers(connection)
{
    m_surface = wl_compositor_create_surface(m_x.compositor);
    static const wl_surface_listener listener = {OnEnter, OnLeave};
    wl_surface_add_listener(m_surface, &listener, this);
    if (m_x.fractionalScale && m_x.viewporter) {
        m_fractional = wp_fractional_scale_manager_v1_get_fractional_scale(m_x.fractionalScale, m_surface);
        static const wp_fractional_scale_v1_listener scaleListener = {OnPreferredScale};
        wp_fractional_scale_v1_add_listener(m_fractional, &scaleListener, this);
    }
}

// The pending frame callback is destroyed first so OnFrameDone cannot come for a freed object; the
// scale and viewport objects go before the surface they were made for.
WaylandSurface::~WaylandSurface()
{
    if (m_frame)
        wl_callback_destroy(m_frame);
    if (m_fractional)
        wp_fractional_scale_v1_destroy(m_fractional);
    if (m_viewport)
        wp_viewport_destroy(m_viewport);
    wl_surface_destroy(m_surface);
}

void WaylandSurface::OnEnter(void* data, wl_surface*, wl_output* output)
{
    auto* s = static_cast<WaylandSurface*>(data);
    s->m_outputs.insert(output);
    if (s->scaleChanged)
        s->scaleChanged();
}

void WaylandSurface::OnLeave(void* data, wl_surface*, wl_output* output)
{
    auto* s = static_cast<WaylandSurface*>(data);
    s->m_outputs.erase(output);
    if (s->scaleChanged)
        s->scaleChanged();
}

// The preferred scale comes in 120ths, as the fractional-scale protocol sends it: 180 means 1.5.
void WaylandSurface::OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale)
{
    auto* s = static_cast<WaylandSurface*>(data);
    s->m_preferred120 = int(scale);
    if (s->scaleChanged)
        s->scaleChanged();
}

// A frame callback fires once; clearing m_frame is what lets the next Draw commit again.
void WaylandSurface::OnFrameDone(void* data, wl_callback* callback, uint32_t)
{
    auto* s = static_cast<WaylandSurface*>(data);
    wl_callback_destroy(callback);
    s->m_frame = nullptr;
}

// The largest integer scale of the outputs the surface is on, and 1 when it is on none, is
// combined with the fractional preference and the viewporter's presence.
SurfaceScaling WaylandSurface::Wanted() const
{
    int outputScale = 1;
    for (wl_output* output : m_outputs)
        if (const WaylandOutput* o = m_x.OutputOf(output))
            outputScale = std::max(outputScale, o->scale);
    return ScalingFor(outputScale, m_preferred120, m_x.viewporter != nullptr);
}

// A buffer back from the compositor lacks what was drawn into the other one since it was shown.
void WaylandSurface::CatchUp(WaylandBuffers::Buffer& buffer)
{
    // A never-drawn buffer lacks everything, so it gets the whole shown picture; otherwise only
    // its stale rectangles, each clipped to the current size, are copied from m_shown.
    if (buffer.blank)
        buffer.stale = {CRect(CPoint(0, 0), m_shown.size)};
    for (const CRect& stale : buffer.stale) {
        const CRect area = Clipped(stale, m_shown.size);
        if (area.IsRectEmpty())
            continue;
        CopyRows(area, m_shown.pixels.data(), m_shown.size.cx, buffer.pixels, buffer.size.cx);
        m_stats.bytesCaughtUp += std::size_t(area.Width()) * std::size_t(area.Height()) * 4;
    }
    buffer.stale.clear();
    buffer.blank = false;
}

void WaylandSurface::Move(WaylandBuffers::Buffer& buffer, const CRect& moveTo, CSize by, std::vector<CRect>& written)
{
    // The source is the destination shifted back by `by`; both are clipped, so whatever would come
    // from outside the surface is not moved and is left to the areas Put draws. Example: to
    // (0,0,100,90), by (0,-10) gives source (0,10,100,100).
    CRect source = moveTo;
    source.OffsetRect(-by.cx, -by.cy);
    source = Clipped(source, m_shown.size);
    CRect to = source;
    to.OffsetRect(by);
    to = Clipped(to, m_shown.size);
    if (to.IsRectEmpty())
        return;
    const std::size_t bytes = std::size_t(to.Width()) * 4;
    // Rows in the order that never reads a row already written.
    for (int i = 0; i < to.Height(); ++i) {
        // Example: with by.cy = 10 rows go bottom up, so row 99 reads row 89 before row 89 is
        // overwritten from row 79.
        const int y = by.cy > 0 ? to.bottom - 1 - i : to.top + i;
        std::memmove(buffer.Row(y) + to.left, buffer.Row(y - by.cy) + (to.left - by.cx), bytes);
    }
    // m_shown is moved the same way so it keeps matching the buffer, and the moved area is damaged
    // like any written one.
    m_shown.Copy(to, by);
    written.push_back(to);
    m_stats.bytesMoved += bytes * std::size_t(to.Height());
    ++m_stats.moves;
}

void WaylandSurface::Put(HWND hwnd, WaylandBuffers::Buffer& buffer, const CRect& wanted, bool onlyChanged,
                         std::vector<CRect>& written)
{
    // The window's pixels are composed into m_scratch, which grows but never shrinks. m_shown.Take
    // keeps them and returns the part that differs (the whole area when onlyChanged is false), and
    // only that part is copied from m_shown and damaged.
    const CRect area = Clipped(wanted, m_shown.size);
    if (area.IsRectEmpty())
        return;
    const std::size_t count = std::size_t(area.Width()) * std::size_t(area.Height());
    if (m_scratch.size() < count)
        m_scratch.resize(count);
    ComposeAreaInto(hwnd, area, m_scratch.data(), area.Width());
    const CRect changed = m_shown.Take(area, m_scratch.data(), onlyChanged);
    if (changed.IsRectEmpty())
        return;
    CopyRows(changed, m_shown.pixels.data(), m_shown.size.cx, buffer.pixels, buffer.size.cx);
    written.push_back(changed);
    m_stats.bytesWritten += std::size_t(changed.Width()) * std::size_t(changed.Height()) * 4;
}

bool WaylandSurface::Draw(HWND hwnd, SurfaceScaling scaling, bool whole)
{
    // Returns FALSE, committing nothing, when the role is not configured, a frame is pending, the
    // connection is lost, the window has no record or no size, no buffer is free, or nothing
    // changed.
    if (!m_configured || m_frame || m_x.Lost())
        return false;
    const WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || record->surface.width <= 0 || record->surface.height <= 0)
        return false;
    const CSize size(record->surface.width, record->surface.height);
    // A new scaling, the first drawing and a new size all force a whole picture, since the
    // buffer's pixels no longer match.
    const bool rescaled = !m_scalingSet || !(scaling == m_scaling);
    whole = whole || rescaled || m_shown.size != size;
    // The free buffer is checked before the changes are taken, so changes are not used up by a
    // drawing that could not happen.
    WaylandBuffers::Buffer* buffer = m_buffers.Free(size);
    if (!buffer)
        return false;
    PictureChanges changes = TakePictureChanges(hwnd);
    if (!whole && changes.moves.empty() && changes.areas.empty())
        return false;

    std::vector<CRect> written;
    if (whole) {
        // Every pixel is written here, so the buffer's stale list and blank mark are dropped
        // instead of caught up.
        m_shown.Resize(size);
        buffer->blank = false;
        buffer->stale.clear();
        Put(hwnd, *buffer, CRect(CPoint(0, 0), size), false, written);
    } else {
        CatchUp(*buffer);
        for (const PictureMove& move : changes.moves)
            Move(*buffer, move.to, move.by, written);
        // Areas are clipped to the surface, then joined by CoalesceForWire wherever kBufferCost
        // says one larger write is cheaper.
        for (CRect& area : changes.areas)
            area = Clipped(area, size);
        for (const CRect& area : CoalesceForWire(std::move(changes.areas), kBufferCost))
            Put(hwnd, *buffer, area, true, written);
    }
    if (written.empty())
        return false;

    // Buffer scale and viewport change only with the scaling; turning the viewport off sets the
    // destination to -1,-1, which the protocol takes as unset.
    if (rescaled) {
        wl_surface_set_buffer_scale(m_surface, scaling.bufferScale);
        if (!scaling.viewport && m_viewport)
            wp_viewport_set_destination(m_viewport, -1, -1);
        m_scaling = scaling;
        m_scalingSet = true;
    }
    if (scaling.viewport && m_x.viewporter) {
        if (!m_viewport)
            m_viewport = wp_viewporter_get_viewport(m_x.viewporter, m_surface);
        // The destination is the window's logical size, set on each commit and at least 1x1, as
        // the protocol rejects a zero size.
        wp_viewport_set_destination(m_viewport, std::max<LONG>(1, record->rect.Width()), std::max<LONG>(1, record->rect.Height()));
    }
    // Damage is in buffer pixels, matching the written rectangles; the frame is asked for before
    // the commit so it belongs to this one.
    wl_surface_attach(m_surface, buffer->buffer, 0, 0);
    for (const CRect& area : written)
        wl_surface_damage_buffer(m_surface, area.left, area.top, area.Width(), area.Height());
    m_frame = wl_surface_frame(m_surface);
    static const wl_callback_listener frameListener = {OnFrameDone};
    wl_callback_add_listener(m_frame, &frameListener, this);
    wl_surface_commit(m_surface);
    m_buffers.Attached(buffer, written);
    ++m_stats.frames;
    return true;
}

} // namespace platform
