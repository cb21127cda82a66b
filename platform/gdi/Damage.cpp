/*
 * Keeps a short list of written rectangles. Add skips an area that a kept rectangle already
 * covers. Keep merges the area with each rectangle whose union wastes at most kSlack pixels, then
 * joins the cheapest pairs while the list is longer than kMostRects. Follow rebuilds the list
 * after a block move, cutting out what was written and adding back the moved copies of damaged
 * parts.
 */
#include "Damage.h"

#include <limits>

namespace platform {

namespace {

// Joining two rectangles may cover this many pixels that neither covers: the glyphs of a line of
// text differ a little in height, and their boxes are kept as one.
constexpr long long kSlack = 64;

long long Overlap(const CRect& a, const CRect& b)
{
    CRect both;
    return both.IntersectRect(a, b) ? RectArea(both) : 0;
}

// What the union of two rectangles covers beyond the two.
long long Waste(const CRect& a, const CRect& b)
{
    CRect joined;
    joined.UnionRect(a, b);
    // Adding the overlap back stops shared pixels from being subtracted twice: 0,0-10,10 and
    // 5,0-15,10 join to 150 pixels, and 150 - 100 - 100 + 50 = 0 are wasted.
    return RectArea(joined) - RectArea(a) - RectArea(b) + Overlap(a, b);
}

bool Contains(const CRect& outer, const CRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

} // namespace

std::vector<CRect> RectDifference(const CRect& from, const CRect& away)
{
    CRect overlap;
    if (from.IsRectEmpty())
        return {};
    if (!overlap.IntersectRect(from, away))
        return {from};
    std::vector<CRect> parts;
    // The top and bottom bands take the full width, and the side bands span only the overlap's
    // rows, so no two parts overlap.
    if (from.top < overlap.top)
        parts.emplace_back(from.left, from.top, from.right, overlap.top);
    if (overlap.bottom < from.bottom)
        parts.emplace_back(from.left, overlap.bottom, from.right, from.bottom);
    if (from.left < overlap.left)
        parts.emplace_back(from.left, overlap.top, overlap.left, overlap.bottom);
    if (overlap.right < from.right)
        parts.emplace_back(overlap.right, overlap.top, from.right, overlap.bottom);
    return parts;
}

void Damage::Add(const CRect& area)
{
    if (area.IsRectEmpty())
        return;
    // The newest rectangle is the likeliest to hold the next write.
    for (auto it = m_rects.rbegin(); it != m_rects.rend(); ++it)
        if (Contains(*it, area))
            return;
    Keep(area);
}

void Damage::Keep(const CRect& area)
{
    CRect joined = area;
    // After each merge the scan starts over, since the widened rectangle may now join ones that
    // were too far from it before.
    for (bool widened = true; widened;) {
        widened = false;
        for (std::size_t i = 0; i < m_rects.size(); ++i) {
            if (Waste(m_rects[i], joined) > kSlack)
                continue;
            joined.UnionRect(joined, m_rects[i]);
            m_rects.erase(m_rects.begin() + std::ptrdiff_t(i));
            widened = true;
            break;
        }
    }
    m_rects.push_back(joined);
    while (m_rects.size() > kMostRects)
        JoinClosest();
}

void Damage::JoinClosest()
{
    std::size_t best[2] = {0, 1};
    long long least = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < m_rects.size(); ++i)
        for (std::size_t j = i + 1; j < m_rects.size(); ++j)
            if (const long long waste = Waste(m_rects[i], m_rects[j]); waste < least) {
                least = waste;
                best[0] = i;
                best[1] = j;
            }
    CRect joined;
    joined.UnionRect(m_rects[best[0]], m_rects[best[1]]);
    // The higher index is erased first, so the lower one is still where it was when it is erased.
    m_rects.erase(m_rects.begin() + std::ptrdiff_t(best[1]));
    m_rects.erase(m_rects.begin() + std::ptrdiff_t(best[0]));
    m_rects.push_back(joined);
}

CRect Damage::Bounds() const
{
    CRect bounds;
    for (const CRect& r : m_rects)
        bounds.UnionRect(bounds, r);
    return bounds;
}

void Damage::Follow(const CRect& from, CSize by, const CRect& clip)
{
    CRect written = from;
    written.OffsetRect(by);
    if (!written.IntersectRect(written, clip))
        return;
    // The old list is moved out and rebuilt through Add, so the pieces merge again under the usual
    // slack.
    const std::vector<CRect> before = std::move(m_rects);
    m_rects.clear();
    for (const CRect& r : before) {
        for (const CRect& part : RectDifference(r, written))
            Add(part);
        CRect carried;
        // Damage inside the moved source travels with the pixels, and is kept only where the
        // clipped destination was written.
        if (carried.IntersectRect(r, from)) {
            carried.OffsetRect(by);
            if (carried.IntersectRect(carried, written))
                Add(carried);
        }
    }
}

} // namespace platform
