// Lines, shapes, fills, edges and blocks of pixels of CDC.
#include <algorithm>
#include <utility>

#include "DC.h"
#include "DCState.h"
#include "Pixel.h"
#include "SysColors.h"

namespace {

// A pen resolved for one drawing call: whether it paints, its pixel value, its width in device
// pixels and the dash style to use.
struct PenInk {
    bool visible = false;
    uint32_t pixel = 0;
    int width = 1;
    int style = PS_SOLID;
};

PenInk penInk(const platform::DcState& s)
{
    const auto* pen = static_cast<const platform::PenData*>(s.now.pen.get());
    // No pen, or the null pen, gives invisible ink, and callers then skip every line.
    if (!pen || pen->style == PS_NULL)
        return {};
    // Width 0 is one pixel at any scale; other widths are logical units. Wide pens are solid.
    const int width = pen->width == 0 ? 1 : std::max<int>(1, s.DeviceWidth(pen->width));
    // When the width comes out above one pixel, e.g. 3, the style is forced to PS_SOLID; at one
    // pixel the pen's own dash style is kept.
    return {true, platform::ToPixel(pen->colour), width, width > 1 ? PS_SOLID : pen->style};
}

std::optional<uint32_t> brushInk(const std::shared_ptr<platform::GdiObjectData>& data)
{
    // Anything that is not a brush, or a hollow brush, gives no fill, and callers then leave the
    // interior alone.
    if (!data || data->Kind() != platform::GdiKind::Brush)
        return std::nullopt;
    const auto& brush = static_cast<const platform::BrushData&>(*data);
    if (brush.style == BS_NULL)
        return std::nullopt;
    return platform::ToPixel(brush.Colour());
}

std::optional<uint32_t> brushInk(const CBrush* brush)
{
    // Resolves the brush's own handle, so a brush passed to FillRect or FrameRect need not be
    // selected.
    return brush ? brushInk(platform::GdiObjectData::SharedFromHandle(brush->m_hObject)) : std::nullopt;
}

} // namespace

// Only moves the current position; nothing is drawn and the old position is returned.
CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_state->now.position, CPoint(x, y)); }

CPoint CDC::GetCurrentPosition() const { return m_state->now.position; }

BOOL CDC::LineTo(int x, int y)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    // With no target the call fails and the current position stays where it was.
    if (!raster)
        return FALSE;
    const PenInk ink = penInk(*m_state);
    // The start is mapped before the position moves. The position moves even with an invisible
    // pen, so the next LineTo continues from here.
    const CPoint from = m_state->Pixel(m_state->now.position);
    m_state->now.position = CPoint(x, y);
    if (ink.visible)
        raster->Line(from, m_state->Pixel(CPoint(x, y)), ink.pixel, ink.width, ink.style);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    if (!raster || !points || count < 2)
        return FALSE;
    const PenInk ink = penInk(*m_state);
    // Each segment returns its dash phase and the next starts from it, so a dotted line keeps its
    // pattern across joints instead of restarting at each vertex.
    int phase = 0;
    for (int i = 1; ink.visible && i < count; ++i)
        phase = raster->Line(m_state->Pixel(points[i - 1]), m_state->Pixel(points[i]), ink.pixel, ink.width,
                             ink.style, phase);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    if (!raster || !points || count < 2)
        return FALSE;
    // Vertices are mapped to pixels once and used for both the fill and the outline.
    std::vector<CPoint> pixels;
    for (int i = 0; i < count; ++i)
        pixels.push_back(m_state->Pixel(points[i]));
    // The fill goes first, so the outline is drawn over its edge.
    if (const std::optional<uint32_t> fill = brushInk(m_state->now.brush))
        raster->FillPolygon(pixels.data(), count, *fill);
    const PenInk ink = penInk(*m_state);
    int phase = 0;
    // The modulo closes the shape: the last segment runs from vertex count - 1 back to vertex 0.
    for (int i = 0; ink.visible && i < count; ++i)
        phase = raster->Line(pixels[std::size_t(i)], pixels[std::size_t((i + 1) % count)], ink.pixel, ink.width,
                             ink.style, phase);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    if (!raster)
        return FALSE;
    const CRect r = m_state->PixelRect(CRect(left, top, right, bottom));
    const PenInk ink = penInk(*m_state);
    // E.g. pixels 10 to 20 across: with a pen the fill covers columns 11 to 18, inside an outline
    // on columns 10 and 19; without a pen it covers 10 to 18.
    if (const std::optional<uint32_t> fill = brushInk(m_state->now.brush)) {
        // Without a pen the filled area is one pixel smaller to the right and bottom.
        const CRect inside = ink.visible ? CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1)
                                         : CRect(r.left, r.top, r.right - 1, r.bottom - 1);
        raster->Fill(inside, *fill);
    }
    if (!ink.visible || r.IsRectEmpty())
        return TRUE;
    // The corners are inclusive pixels, so the outline lies on the last column and row inside the
    // right and bottom edges.
    const CPoint corners[] = {r.TopLeft(), CPoint(r.right - 1, r.top), CPoint(r.right - 1, r.bottom - 1),
                              CPoint(r.left, r.bottom - 1)};
    int phase = 0;
    // The phase runs on around all four sides, as in Polyline.
    for (int i = 0; i < 4; ++i)
        phase = raster->Line(corners[i], corners[(i + 1) % 4], ink.pixel, ink.width, ink.style, phase);
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT rect) { return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    const std::optional<uint32_t> fill = brushInk(brush);
    // Does nothing without a target, a rectangle or a paintable brush.
    if (raster && rect && fill)
        raster->Fill(m_state->PixelRect(*rect), *fill);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    const std::optional<uint32_t> fill = brushInk(brush);
    if (!raster || !rect || !fill)
        return;
    const CRect r = m_state->PixelRect(*rect);
    if (r.IsRectEmpty())
        return;
    // Four one-pixel strips along the inside of the edges; each corner pixel is covered by two
    // strips of the same colour.
    raster->Fill(CRect(r.left, r.top, r.right, r.top + 1), *fill);
    raster->Fill(CRect(r.left, r.bottom - 1, r.right, r.bottom), *fill);
    raster->Fill(CRect(r.left, r.top, r.left + 1, r.bottom), *fill);
    raster->Fill(CRect(r.right - 1, r.top, r.right, r.bottom), *fill);
}

void CDC::InvertRect(LPCRECT rect)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    if (raster && rect)
        raster->Invert(m_state->PixelRect(*rect));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour)
{
    // The background colour changes even when nothing can be drawn, since it is set before the
    // raster is made.
    SetBkColor(colour);
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    if (raster && rect)
        raster->Fill(m_state->PixelRect(*rect), platform::ToPixel(colour));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, colour);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left strips stop one pixel short, leaving the far corners to the bottom-right
    // colour.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // Extents of -1 run back one pixel from the far edge, e.g. x 10 and cx 20 give left 30 and
    // right 29, naming the last column inside the frame.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

namespace {

struct EdgeColours {
    COLORREF topLeft;
    COLORREF bottomRight;
};

// One ring of an edge, outer or inner, in the system's three-dimensional colours.
std::optional<EdgeColours> ringColours(UINT ring, UINT flags, bool outer)
{
    // No bits for this ring means the ring is not drawn.
    if (!ring)
        return std::nullopt;
    // Mono edges use the frame colour on both sides; flat edges use the shadow outside and the
    // face inside, so neither shows a bevel.
    if (flags & BF_MONO)
        return EdgeColours{GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)};
    if (flags & BF_FLAT) {
        const COLORREF flat = GetSysColor(outer ? COLOR_BTNSHADOW : COLOR_BTNFACE);
        return EdgeColours{flat, flat};
    }
    switch (ring) {
    case BDR_RAISEDOUTER: return EdgeColours{GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)};
    case BDR_SUNKENOUTER: return EdgeColours{GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)};
    case BDR_RAISEDINNER: return EdgeColours{GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)};
    case BDR_SUNKENINNER: return EdgeColours{GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
    // Combined or unknown ring bits give no ring.
    default: return std::nullopt;
    }
}

} // namespace

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    if (!raster || !rect)
        return FALSE;
    // r shrinks by one on each drawn side after each ring, so the inner ring lies inside the outer
    // one.
    CRect r(*rect);
    const platform::DcState& s = *m_state;
    auto line = [&](int x0, int y0, int x1, int y1, COLORREF colour) {
        // Edges are one-pixel solid lines between mapped points, whatever pen is selected.
        raster->Line(s.Pixel(CPoint(x0, y0)), s.Pixel(CPoint(x1, y1)), platform::ToPixel(colour), 1, PS_SOLID);
    };
    const std::optional<EdgeColours> rings[] = {ringColours(edge & BDR_OUTER, flags, true),
                                                ringColours(edge & BDR_INNER, flags, false)};
    for (const std::optional<EdgeColours>& ring : rings) {
        if (!ring || r.IsRectEmpty())
            continue;
        // The bottom-right colour owns the top-right and bottom-left corners.
        if (flags & BF_TOP)
            line(r.left, r.top, (flags & BF_RIGHT) ? r.right - 1 : r.right, r.top, ring->topLeft);
        if (flags & BF_LEFT)
            line(r.left, r.top, r.left, (flags & BF_BOTTOM) ? r.bottom - 1 : r.bottom, ring->topLeft);
        if (flags & BF_BOTTOM)
            line(r.left, r.bottom - 1, r.right, r.bottom - 1, ring->bottomRight);
        if (flags & BF_RIGHT)
            line(r.right - 1, r.top, r.right - 1, r.bottom, ring->bottomRight);
        r.left += (flags & BF_LEFT) ? 1 : 0;
        r.top += (flags & BF_TOP) ? 1 : 0;
        r.right -= (flags & BF_RIGHT) ? 1 : 0;
        r.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
    }
    // The middle is filled with the button face after both rings, over whatever is left of r.
    if ((flags & BF_MIDDLE) && !r.IsRectEmpty())
        raster->Fill(s.PixelRect(r), platform::ToPixel(GetSysColor(COLOR_BTNFACE)));
    // The caller's rectangle becomes that interior, e.g. a raised edge with both rings on all four
    // sides shrinks it by 2 on each side.
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

void CDC::DrawFocusRect(LPCRECT rect)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    if (!raster || !rect)
        return;
    // Every other pixel of the frame is inverted, so drawing it twice takes it away.
    const CRect r = m_state->PixelRect(*rect);
    auto dot = [&](int x, int y) {
        // Parity of surface pixel coordinates picks the dots, so a rectangle drawn twice inverts
        // exactly the same pixels.
        if ((x + y) % 2 == 0)
            raster->Invert(CRect(x, y, x + 1, y + 1));
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // A rectangle one pixel tall has its bottom row skipped, so no pixel is inverted twice.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    // The side columns leave out the top and bottom rows, which the loop above has done.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    const CPoint p = m_state->Pixel(CPoint(x, y));
    // Points outside the raster's clip report CLR_INVALID and draw nothing; otherwise the
    // requested colour, top byte cleared, is returned rather than read back.
    if (!raster || !raster->Clip().PtInRect(p))
        return CLR_INVALID;
    raster->Plot(p.x, p.y, platform::ToPixel(colour));
    return colour & 0x00FFFFFFu;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const platform::Surface* target = m_state->Target();
    const CPoint p = m_state->Pixel(CPoint(x, y));
    if (!target || !m_state->PixelClip().PtInRect(p))
        return CLR_INVALID;
    // The clipped pixel goes through the surface's Device before its buffer row is read.
    const CPoint device = target->Device(p);
    return platform::FromPixel(target->Row(device.y)[device.x]);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    if (!raster)
        return FALSE;
    const CRect r = m_state->PixelRect(CRect(x, y, x + width, y + height));
    const std::optional<uint32_t> brush = brushInk(m_state->now.brush);
    // PATCOPY and PATINVERT with no paintable brush still succeed and leave the target as it was;
    // any rop needing a source fails here.
    switch (rop) {
    case PATCOPY:
        if (brush)
            raster->Fill(r, *brush);
        return TRUE;
    case PATINVERT:
        if (brush)
            raster->Xor(r, *brush);
        return TRUE;
    case DSTINVERT: raster->Invert(r); return TRUE;
    case BLACKNESS: raster->Fill(r, 0); return TRUE;
    case WHITENESS: raster->Fill(r, 0x00FFFFFFu); return TRUE;
    default: return FALSE;
    }
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop)
{
    // Source and target share one size, so the copy is not stretched.
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
                     int sourceHeight, DWORD rop)
{
    // Rops that ignore the source go to PatBlt, so they work with a null source.
    if (rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS)
        return PatBlt(x, y, width, height, rop);
    platform::Surface* target = m_state->Target();
    const platform::Surface* from = source ? source->m_state->Target() : nullptr;
    if (!target || !from)
        return FALSE;
    const CRect targetRect = m_state->PixelRect(CRect(x, y, x + width, y + height));
    const CRect sourceRect =
        source->m_state->PixelRect(CRect(xSource, ySource, xSource + sourceWidth, ySource + sourceHeight));
    // A picture drawn at one scale and shown at another is scaled with the filter that keeps it
    // clean; a stretch the caller asked for keeps to the nearest pixel.
    const platform::BlitFilter filter = targetRect.Size() == sourceRect.Size() && target->scale != from->scale
                                            ? platform::BlitFilter::Area
                                            : platform::BlitFilter::Nearest;
    // E.g. a 100 x 100 copy from a scale-2 bitmap into a scale-1 window uses Area, while
    // stretching 100 pixels to 200 uses Nearest. Rectangles and the target clip are converted into
    // each surface's own device pixels before blitting.
    return platform::Blit(*target, target->Device(m_state->PixelClip()), target->Device(targetRect), *from,
                          from->Device(sourceRect), rop, filter)
               ? TRUE
               : FALSE;
}
