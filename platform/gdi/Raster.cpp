/*
 * Draws into a surface's pixels: fills, XOR rectangles, dashed or solid pen lines, glyphs with
 * partial coverage, polygons, and copies between surfaces under a few raster operations. A Raster
 * keeps its clip twice, in the units its callers draw in for clipping long lines, and in device
 * pixels to bound every write. Most drawing maps its rectangle to device pixels through the
 * surface, intersects it with the device clip and reports it to the surface's Touch before or
 * after writing. The free function Blit chooses a row-by-row unscaled copy, an area-averaging
 * filter or nearest-pixel sampling.
 */
#include "Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "GdiTypes.h"
#include "RealizedFont.h"
#include "TextRecorder.h"

namespace platform {

namespace {

// Lines longer than this are clipped before they are walked.
constexpr int longLine = 4096;

// On and off runs of the dashed pen styles, in pixels.
bool patternOn(int style, int phase)
{
    // Indexed by pen style, PS_DASH (1) to PS_DASHDOTDOT (4); entry 0 is never read. Even entries
    // are runs drawn, odd entries runs skipped.
    static const std::array<std::vector<int>, 5> patterns = {
        std::vector<int>{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    if (style < PS_DASH || style > PS_DASHDOTDOT)
        return true;
    const std::vector<int>& runs = patterns[std::size_t(style)];
    int period = 0;
    for (int run : runs)
        period += run;
    // For PS_DASHDOT, with period 24, phase 40 gives position 16: past the 9 drawn and the 6
    // skipped, 1 falls in the third run, which is drawn; phase 35 gives 11, inside the skipped
    // run.
    int position = phase % period;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (position < runs[i])
            return i % 2 == 0;
        position -= runs[i];
    }
    return true;
}

// Mixes two pixels by alpha / 255, exactly rounded: red and blue go through one multiply
// together in separate 16-bit lanes, green through another.
uint32_t blend(uint32_t under, uint32_t over, uint32_t alpha)
{
    const uint32_t rest = 255 - alpha;
    // Each 16-bit lane holds at most 255*255+128, so lanes never spill; adding the 0x80 and then
    // (v + (v >> 8)) >> 8 divides by 255 with rounding. White over black at alpha 128: 32640+128 =
    // 32768, and (32768+128) >> 8 = 128.
    uint32_t rb = (over & 0x00FF00FFu) * alpha + (under & 0x00FF00FFu) * rest + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = (over & 0x0000FF00u) * alpha + (under & 0x0000FF00u) * rest + 0x00008000u;
    g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    return rb | g;
}

// Returns false and leaves the target alone for any raster operation other than these five;
// NOTSRCCOPY clears the top byte so the result stays a 24-bit colour.
bool combine(uint32_t rop, uint32_t source, uint32_t& target)
{
    switch (rop) {
    case SRCCOPY: target = source; return true;
    case SRCPAINT: target |= source; return true;
    case SRCAND: target &= source; return true;
    case SRCINVERT: target ^= source; return true;
    case NOTSRCCOPY: target = ~source & 0x00FFFFFFu; return true;
    default: return false;
    }
}

} // namespace

Raster::Raster(Surface& surface, const CRect& clip) : m_surface(surface), m_scale(surface.scale)
{
    // m_area is used only to clip long lines; m_clip bounds every pixel written.
    m_area.IntersectRect(clip, CRect(CPoint(0, 0), surface.LogicalSize()));
    m_clip.IntersectRect(surface.Device(clip), CRect(0, 0, surface.width, surface.height));
}

void Raster::Fill(const CRect& rect, uint32_t pixel) { FillDevice(m_surface.Device(rect), pixel); }

void Raster::FillDevice(const CRect& rect, uint32_t pixel)
{
    CRect area;
    // A rectangle that misses the clip returns before Touch, so nothing is marked.
    if (!area.IntersectRect(rect, m_clip))
        return;
    m_surface.Touch(area);
    // The first row is filled pixel by pixel and copied into the others, which moves wide words.
    uint32_t* first = m_surface.Row(area.top) + area.left;
    std::fill_n(first, area.Width(), pixel);
    const std::size_t bytes = std::size_t(area.Width()) * sizeof(uint32_t);
    for (int y = area.top + 1; y < area.bottom; ++y)
        std::memcpy(m_surface.Row(y) + area.left, first, bytes);
}

// XOR with the same pixel twice restores what was there, so drawing the same rectangle again
// erases it.
void Raster::Xor(const CRect& rect, uint32_t pixel)
{
    CRect area;
    if (!area.IntersectRect(m_surface.Device(rect), m_clip))
        return;
    m_surface.Touch(area);
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = m_surface.Row(y);
        for (int x = area.left; x < area.right; ++x)
            row[x] ^= pixel;
    }
}

void Raster::Plot(int x, int y, uint32_t pixel)
{
    // At another scale one unit covers several device pixels, so the point is filled as a one-unit
    // rectangle.
    if (!m_scale.IsOne()) {
        Fill(CRect(x, y, x + 1, y + 1), pixel);
        return;
    }
    if (m_clip.PtInRect(POINT{x, y})) {
        m_surface.Row(y)[x] = pixel;
        m_surface.Touch(CRect(x, y, x + 1, y + 1));
    }
}

void Raster::Dot(int x, int y, uint32_t pixel, int width)
{
    // A square of side width with the extra pixel right and below for even widths: width 4 at
    // (10,10) covers columns and rows 8 to 11.
    if (width <= 1)
        Plot(x, y, pixel);
    else
        Fill(CRect(x - width / 2, y - width / 2, x - width / 2 + width, y - width / 2 + width), pixel);
}

int Raster::Line(CPoint from, CPoint to, uint32_t pixel, int width, int style, int phase)
{
    // Drawing nothing leaves the dash phase where it was.
    if (style == PS_NULL || from == to)
        return phase;
    const bool solid = !(style >= PS_DASH && style <= PS_DASHDOTDOT);
    const int half = width > 1 ? width / 2 : 0;
    const int thick = std::max(width, 1);
    if (solid && (from.x == to.x || from.y == to.y)) {
        // Straight lines are rectangles: from the start up to, but not including, the end.
        if (from.y == to.y) {
            // From (2,5) to (6,5) fills columns 2 to 5; from (6,5) to (2,5) fills 3 to 6, so the
            // start is drawn and the end never.
            const int left = from.x < to.x ? from.x : to.x + 1;
            const int right = from.x < to.x ? to.x : from.x + 1;
            // The rectangle covers the same pixels as the Dot squares along the line: width 3 from
            // (2,5) to (6,5) gives (1,4,7,7).
            Fill(CRect(left - half, from.y - half, right - half + (thick - 1), from.y - half + thick), pixel);
        } else {
            const int top = from.y < to.y ? from.y : to.y + 1;
            const int bottom = from.y < to.y ? to.y : from.y + 1;
            Fill(CRect(from.x - half, top - half, from.x - half + thick, bottom - half + (thick - 1)), pixel);
        }
        // Advances the phase by the pixel count, as the stepping loop below does one per pixel.
        return phase + std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    }
    // In 64 bits so that ends near opposite int limits do not overflow.
    const int64_t steps = std::max(std::llabs(int64_t(to.x) - from.x), std::llabs(int64_t(to.y) - from.y));
    // A long line that misses the grown clip draws nothing but still advances the phase by its
    // full length, so the next segment continues the dash pattern.
    if (steps > longLine && !ClipLong(from, to, thick, phase))
        return int(phase + steps);
    // Bresenham stepping with one error term for both axes; a diagonal step passes both tests. The
    // loop stops on reaching the end, which is not drawn.
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    int x = from.x, y = from.y;
    while (x != to.x || y != to.y) {
        if (solid || patternOn(style, phase))
            Dot(x, y, pixel, width);
        ++phase;
        const int twice = 2 * error;
        if (twice >= dy)
            error += dy, x += sx;
        if (twice <= dx)
            error += dx, y += sy;
    }
    return phase;
}

bool Raster::ClipLong(CPoint& from, CPoint& to, int width, int& phase) const
{
    // Liang-Barsky against the clip grown by the pen, so that far-off ends cost no steps.
    CRect area = m_area;
    // Grown by more than the pen width, so a thick pen whose centre runs just outside still draws
    // its edge pixels.
    area.InflateRect(width + 1, width + 1);
    const double x0 = from.x, y0 = from.y, dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    double enter = 0, leave = 1;
    // enter becomes the latest parameter at which the line crosses into an edge and leave the
    // earliest at which it crosses out; a line parallel to an edge and outside it (p 0, q
    // negative) misses.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - area.left, area.right - x0, y0 - area.top, area.bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    // When it enters after it leaves, the segment lies entirely outside.
    if (enter > leave)
        return false;
    const CPoint start(int(std::lround(x0 + enter * dx)), int(std::lround(y0 + enter * dy)));
    const CPoint stop(int(std::lround(x0 + leave * dx)), int(std::lround(y0 + leave * dy)));
    // Both new ends lie outside the clip unless they were the line's own; the dashes keep their
    // phase over the part left out.
    phase += std::max(std::abs(start.x - from.x), std::abs(start.y - from.y));
    from = start;
    // An end inside the clip is kept exactly, so the walk stops on the line's own end point.
    if (leave < 1)
        to = stop;
    return true;
}

void Raster::DrawGlyph(int x, int baseline, const Glyph& glyph, uint32_t pixel)
{
    if (glyph.width == 0 || glyph.height == 0)
        return;
    // glyph.left and glyph.top are device-pixel offsets from the pen position and the baseline;
    // top counts upwards, so it is subtracted.
    const int left = m_surface.DeviceX(x) + glyph.left, top = m_surface.DeviceY(baseline) - glyph.top;
    CRect area;
    if (!area.IntersectRect(CRect(left, top, left + glyph.width, top + glyph.height), m_clip))
        return;
    m_surface.Touch(area);
    for (int y = area.top; y < area.bottom; ++y) {
        // Offset by -left so the row can be indexed by surface column px.
        const uint8_t* coverage = glyph.coverage.data() + std::size_t(y - top) * std::size_t(glyph.width) - left;
        uint32_t* row = m_surface.Row(y);
        for (int px = area.left; px < area.right; ++px) {
            const uint32_t alpha = coverage[px];
            // Full and zero coverage skip blend: the colour is written as it is, or the pixel is
            // left.
            if (alpha == 255)
                row[px] = pixel;
            else if (alpha != 0)
                row[px] = blend(row[px], pixel, alpha);
        }
    }
}

void Raster::FillPolygon(const CPoint* points, int count, uint32_t pixel)
{
    if (!points || count < 3)
        return;
    // The outline at the device scale; the fill rule is kept on device pixels.
    const double factor = m_scale.Factor();
    // The difference between scaling the anchor exactly and the surface's own mapping of it, added
    // to every point so the outline follows that mapping at the anchor.
    const double shiftX = m_surface.anchor.x * factor - m_scale.Map(m_surface.anchor.x);
    const double shiftY = m_surface.anchor.y * factor - m_scale.Map(m_surface.anchor.y);
    std::vector<std::pair<double, double>> outline(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        outline[std::size_t(i)] = {points[i].x * factor + shiftX, points[i].y * factor + shiftY};
    double lowest = outline[0].second, highest = outline[0].second;
    for (const auto& [x, y] : outline)
        lowest = std::min(lowest, y), highest = std::max(highest, y);
    // Only rows inside the device clip are scanned; FillDevice clips each run horizontally.
    const int top = std::max<int>(int(std::floor(lowest)), m_clip.top);
    const int bottom = std::min<int>(int(std::ceil(highest)), m_clip.bottom);
    std::vector<double> crossings;
    for (int y = top; y < bottom; ++y) {
        // Pixel centres inside the outline are filled.
        const double centre = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const auto& [ax, ay] = outline[std::size_t(i)];
            const auto& [bx, by] = outline[std::size_t((i + 1) % count)];
            // Horizontal edges are skipped and each edge covers its rows half-open, so a vertex
            // where one edge ends and the next begins is counted once.
            if (ay == by || centre < std::min(ay, by) || centre >= std::max(ay, by))
                continue;
            crossings.push_back(ax + (centre - ay) * (bx - ax) / (by - ay));
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings pair into inside runs. Crossings 2.3 and 7.6 give columns ceil(1.8)=2
        // up to ceil(7.1)=8, the pixels whose centres 2.5 to 7.5 lie between them.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int left = int(std::ceil(crossings[i] - 0.5));
            const int right = int(std::ceil(crossings[i + 1] - 0.5));
            FillDevice(CRect(left, y, right, y + 1), pixel);
        }
    }
}

namespace {

// A copy without scaling: each row of the area from the source row `shift` away. Rows are taken
// in the order that never reads a pixel already overwritten, so a move within one surface comes
// out right without a snapshot.
bool BlitUnscaled(Surface& target, CRect area, CSize shift, const Surface& source, uint32_t rop)
{
    // Only the part whose source lies inside the source surface.
    CRect from = area;
    // The area is moved into source coordinates, clipped to the source surface and moved back.
    from.OffsetRect(-shift.cx, -shift.cy);
    if (!from.IntersectRect(from, CRect(0, 0, source.width, source.height)))
        return true;
    area = from;
    area.OffsetRect(shift.cx, shift.cy);
    target.Touch(area);
    // A downward move within one surface reads rows above the one written, so rows are walked
    // bottom to top and each source row is read before it is overwritten.
    const bool upwards = &target == &source && shift.cy > 0;
    const int width = area.Width();
    for (int i = 0; i < area.Height(); ++i) {
        const int y = upwards ? area.bottom - 1 - i : area.top + i;
        uint32_t* to = target.Row(y) + area.left;
        const uint32_t* in = source.Row(y - shift.cy) + (area.left - shift.cx);
        if (rop == SRCCOPY) {
            // memmove, since source and target rows may overlap within one surface.
            std::memmove(to, in, std::size_t(width) * sizeof(uint32_t));
            continue;
        }
        // A rightward shift in the same row is walked right to left for the same reason.
        if (&target == &source && shift.cy == 0 && shift.cx > 0)
            for (int x = width; x-- > 0;)
                combine(rop, in[x], to[x]);
        else
            for (int x = 0; x < width; ++x)
                combine(rop, in[x], to[x]);
    }
    return true;
}

} // namespace

namespace {

// Each target pixel is the mean of the part of the source rectangle that it covers, weighed by
// how much of each source pixel it covers; at whole ratios that is the one source pixel under it.
void BlitArea(Surface& target, const CRect& area, const CRect& targetRect, const Surface& source,
              const CRect& sourceRect)
{
    // Source pixels per target pixel. With 3 source columns into 2, sx is 1.5: target column 0
    // takes source column 0 at weight 1 and column 1 at weight 0.5.
    const double sx = double(sourceRect.Width()) / targetRect.Width();
    const double sy = double(sourceRect.Height()) / targetRect.Height();
    const CRect bounds(0, 0, source.width, source.height);
    target.Touch(area);
    for (int y = area.top; y < area.bottom; ++y) {
        const double top = sourceRect.top + (y - targetRect.top) * sy, bottom = top + sy;
        uint32_t* to = target.Row(y);
        for (int x = area.left; x < area.right; ++x) {
            const double left = sourceRect.left + (x - targetRect.left) * sx, right = left + sx;
            double sum[3] = {0, 0, 0}, weight = 0;
            for (int py = int(std::floor(top)); py < int(std::ceil(bottom)); ++py) {
                const double h = std::min(bottom, py + 1.0) - std::max(top, double(py));
                for (int px = int(std::floor(left)); px < int(std::ceil(right)); ++px) {
                    // Source pixels outside the surface count in neither sum nor weight, so edges
                    // average only real pixels; a target pixel with no weight is left unchanged.
                    if (!bounds.PtInRect(POINT{px, py}))
                        continue;
                    const double w = (std::min(right, px + 1.0) - std::max(left, double(px))) * h;
                    const uint32_t pixel = source.Row(py)[px];
                    sum[0] += w * double((pixel >> 16) & 0xFF);
                    sum[1] += w * double((pixel >> 8) & 0xFF);
                    sum[2] += w * double(pixel & 0xFF);
                    weight += w;
                }
            }
            if (weight <= 0)
                continue;
            // Rounded and clamped to 0..255 per channel.
            const auto channel = [&](int i) { return uint32_t(std::clamp<long>(std::lround(sum[i] / weight), 0, 255)); };
            to[x] = channel(0) << 16 | channel(1) << 8 | channel(2);
        }
    }
}

} // namespace

bool Blit(Surface& target, const CRect& clip, const CRect& targetRect, const Surface& source,
          const CRect& sourceRect, uint32_t rop, BlitFilter filter)
{
    // Probing with zero rejects an unsupported raster operation before any pixel is touched; only
    // that case returns false.
    uint32_t probe = 0;
    if (!combine(rop, 0, probe))
        return false;
    // Empty rectangles, or an area that misses the clip or the target, succeed without drawing.
    if (targetRect.IsRectEmpty() || sourceRect.IsRectEmpty())
        return true;
    CRect area;
    if (!area.IntersectRect(targetRect, clip) || !area.IntersectRect(area, CRect(0, 0, target.width, target.height)))
        return true;
    // Equal sizes take the unscaled path, which orders its reads to handle overlap; the copy is
    // first reported to TextRecorder with both rectangles in logical units.
    if (targetRect.Size() == sourceRect.Size()) {
        TextRecorder::Copied(&source, source.Logical(sourceRect), &target, target.Logical(targetRect).TopLeft());
        return BlitUnscaled(target, area, targetRect.TopLeft() - sourceRect.TopLeft(), source, rop);
    }
    if (&target == &source) {
        // Copying within one surface reads from a snapshot, so overlapping moves come out right.
        const Surface snapshot = source;
        return Blit(target, clip, targetRect, snapshot, sourceRect, rop, filter);
    }
    // Only plain copies are averaged; other raster operations sample the nearest source pixel
    // below.
    if (filter == BlitFilter::Area && rop == SRCCOPY) {
        BlitArea(target, area, targetRect, source, sourceRect);
        return true;
    }
    target.Touch(area);
    const int64_t tw = targetRect.Width(), th = targetRect.Height();
    const int64_t sw = sourceRect.Width(), sh = sourceRect.Height();
    for (int y = area.top; y < area.bottom; ++y) {
        // The source row under the target pixel's centre, in 64-bit integers: with 2 source rows
        // stretched over 4, target rows 0 to 3 take source rows 0, 0, 1, 1.
        const int sy = int(sourceRect.top + ((2 * (y - targetRect.top) + 1) * sh) / (2 * th));
        if (sy < 0 || sy >= source.height)
            continue;
        const uint32_t* from = source.Row(sy);
        uint32_t* to = target.Row(y);
        for (int x = area.left; x < area.right; ++x) {
            const int sx = int(sourceRect.left + ((2 * (x - targetRect.left) + 1) * sw) / (2 * tw));
            if (sx >= 0 && sx < source.width)
                combine(rop, from[sx], to[x]);
        }
    }
    return true;
}

} // namespace platform
