// The parts of a surface written since a display last showed it, as a few rectangles. A write
// next to or over a kept rectangle widens it when that wastes next to nothing (the glyphs of a
// cell over its background, the cells of a row); far-apart writes stay apart, so that a display
// need not show the bounding box of two distant cells. The list is bounded: past the bound the
// two rectangles whose union wastes least are joined.
#pragma once

#include <vector>

#include "../core/Geometry.h"

namespace platform {

class PLATFORM_API Damage {
public:
    // At most this many rectangles are kept.
    static constexpr std::size_t kMostRects = 16;

    void Add(const CRect& area);
    void Clear() { m_rects.clear(); }
    bool IsEmpty() const { return m_rects.empty(); }
    const std::vector<CRect>& Rects() const { return m_rects; }
    CRect Bounds() const;

    // The pixels of `from` were moved by `by`, written only inside `clip`: what was changed
    // there is changed where it went, and what the move overwrote is as fresh as its source.
    void Follow(const CRect& from, CSize by, const CRect& clip);

private:
    void Keep(const CRect& area);
    void JoinClosest();

    std::vector<CRect> m_rects;
};

// The parts of `from` outside `away`: up to four rectangles, none when `away` covers it.
PLATFORM_API std::vector<CRect> RectDifference(const CRect& from, const CRect& away);

// The pixels a rectangle covers (0 for an empty one), wide enough for any window.
inline long long RectArea(const CRect& r) { return r.IsRectEmpty() ? 0 : (long long)r.Width() * r.Height(); }

} // namespace platform
