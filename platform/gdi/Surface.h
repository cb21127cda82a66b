// A pixel surface: 32-bit pixels, 0x00RRGGBB in memory order of a row, top row first.
// Every window, memory bitmap and printed page draws into one. Its pixels are device pixels: a
// surface at a scale other than one holds its logical size times the scale.
#pragma once

#include <cstdint>
#include <vector>

#include "../core/Geometry.h"
#include "../core/Types.h"
#include "Damage.h"
#include "DeviceScale.h"

namespace platform {

struct PLATFORM_API Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // The parts written since a display last showed the surface, in surface pixels. Drawing
    // adds to them; a display backend reads them and empties them.
    Damage dirty;
    DeviceScale scale;
    // The logical point, in the surface it is drawn for, that pixel (0, 0) stands for. A bitmap
    // that double-buffers part of a window is laid on the window's pixel grid by it, so that at a
    // fractional scale its copy puts every edge where drawing on the window would.
    CPoint anchor;

    Surface() = default;
    Surface(int w, int h, uint32_t fill = 0x00FFFFFF) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}
    void Resize(int w, int h, uint32_t fill = 0x00FFFFFF)
    {
        width = w;
        height = h;
        pixels.assign(std::size_t(w) * std::size_t(h), fill);
        dirty.Clear();
        dirty.Add(CRect(0, 0, w, h));
    }
    // A surface for a logical size at a scale.
    void ResizeLogical(CSize logical, DeviceScale deviceScale, uint32_t fill = 0x00FFFFFF)
    {
        scale = deviceScale;
        Resize(deviceScale.Length(logical.cx), deviceScale.Length(logical.cy), fill);
    }
    // Device pixels of logical ones, on this surface's pixel grid.
    LONG DeviceX(LONG x) const { return scale.IsOne() ? x : scale.Map(x + anchor.x) - scale.Map(anchor.x); }
    LONG DeviceY(LONG y) const { return scale.IsOne() ? y : scale.Map(y + anchor.y) - scale.Map(anchor.y); }
    CPoint Device(POINT p) const { return CPoint(DeviceX(p.x), DeviceY(p.y)); }
    CRect Device(const RECT& r) const { return CRect(DeviceX(r.left), DeviceY(r.top), DeviceX(r.right), DeviceY(r.bottom)); }
    // The logical pixel that a device pixel lies in.
    LONG LogicalX(LONG x) const { return scale.IsOne() ? x : scale.Unmap(x + scale.Map(anchor.x)) - anchor.x; }
    LONG LogicalY(LONG y) const { return scale.IsOne() ? y : scale.Unmap(y + scale.Map(anchor.y)) - anchor.y; }
    CRect Logical(const RECT& r) const
    {
        return scale.IsOne() ? CRect(r) : CRect(LogicalX(r.left), LogicalY(r.top), LogicalX(r.right - 1) + 1, LogicalY(r.bottom - 1) + 1);
    }
    // Every logical pixel that shows at least in part.
    CSize LogicalSize() const
    {
        return scale.IsOne() ? CSize(width, height) : CSize(LogicalX(width - 1) + 1, LogicalY(height - 1) + 1);
    }
    void Touch(CRect area)
    {
        if (area.IntersectRect(area, CRect(0, 0, width, height)))
            dirty.Add(area);
    }
    uint32_t* Row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    const uint32_t* Row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(width); }
    BOOL Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

} // namespace platform
