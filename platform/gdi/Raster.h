// Pixel operations on a surface, every one clipped to one rectangle. Coordinates are the
// surface's logical pixels; the raster maps them by the surface's scale, every edge by the same
// rounding, and draws glyphs already made at that scale. Rectangles exclude their right and
// bottom edges; lines exclude their end point.
#pragma once

#include <cstdint>

#include "../core/Geometry.h"
#include "Surface.h"

namespace platform {

struct Glyph;

class PLATFORM_API Raster {
public:
    Raster(Surface& surface, const CRect& clip);

    // The clip in logical pixels.
    const CRect& Clip() const { return m_area; }
    void Fill(const CRect& rect, uint32_t pixel);
    void Invert(const CRect& rect) { Xor(rect, 0x00FFFFFFu); }
    void Xor(const CRect& rect, uint32_t pixel);
    void Plot(int x, int y, uint32_t pixel);
    // A pen of the given width and style (PS_SOLID, PS_DASH, ...); the pattern runs on from
    // `phase` and the phase after the line is returned, so that a polyline keeps its dashes.
    int Line(CPoint from, CPoint to, uint32_t pixel, int width, int style, int phase = 0);
    // The glyph's pen position is (x, baseline); the glyph is in device pixels.
    void DrawGlyph(int x, int baseline, const Glyph& glyph, uint32_t pixel);
    // Fills the inside of a closed polygon by the alternate (even-odd) rule.
    void FillPolygon(const CPoint* points, int count, uint32_t pixel);

private:
    void FillDevice(const CRect& rect, uint32_t pixel);
    void Dot(int x, int y, uint32_t pixel, int width);
    bool ClipLong(CPoint& from, CPoint& to, int width, int& phase) const;

    Surface& m_surface;
    DeviceScale m_scale;
    CRect m_area; // logical pixels
    CRect m_clip; // device pixels
};

// How a picture is made larger or smaller: the nearest pixel, or, for a picture drawn at one
// scale and shown at another, each new pixel the mean of the part of the old picture it covers
// (which is the nearest pixel again at whole ratios, and keeps fractional ones even).
enum class BlitFilter { Nearest, Area };

// Copies (and scales) a rectangle of one surface into a rectangle of another, in device pixels,
// combining with the destination by a raster operation (SRCCOPY, SRCPAINT, SRCAND, SRCINVERT,
// NOTSRCCOPY). The same surface may be both source and destination, overlapping or not. The area
// filter is used for plain copies only; masks keep to the nearest pixel, so they stay masks.
PLATFORM_API bool Blit(Surface& target, const CRect& clip, const CRect& targetRect, const Surface& source,
                       const CRect& sourceRect, uint32_t rop, BlitFilter filter = BlitFilter::Nearest);

} // namespace platform
