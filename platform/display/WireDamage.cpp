#include "WireDamage.h"

#include "../gdi/Damage.h"

#include <algorithm>

namespace platform {

namespace {

long long CostOf(const CRect& area, const WireCost& cost) { return cost.perRequest + RectArea(area) * cost.perPixel; }

// The pairwise search below looks at every pair; past this many areas (a window repainted all
// over, in many pieces) neighbours in reading order are joined first.
constexpr std::size_t kMostSearched = 64;

// Joins each area into the one kept before it, in reading order, when that saves; once over.
void JoinNeighbours(std::vector<CRect>& areas, const WireCost& cost)
{
    std::sort(areas.begin(), areas.end(), [](const CRect& a, const CRect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    std::vector<CRect> kept;
    for (const CRect& area : areas) {
        CRect joined;
        if (!kept.empty() && joined.UnionRect(kept.back(), area) &&
            CostOf(joined, cost) <= CostOf(kept.back(), cost) + CostOf(area, cost))
            kept.back() = joined;
        else
            kept.push_back(area);
    }
    areas = std::move(kept);
}

} // namespace

std::vector<CRect> CoalesceForWire(std::vector<CRect> areas, const WireCost& cost)
{
    std::vector<CRect> kept;
    kept.reserve(areas.size());
    for (const CRect& area : areas)
        if (!area.IsRectEmpty())
            kept.push_back(area);
    for (std::size_t before = SIZE_MAX; kept.size() > kMostSearched && kept.size() < before;) {
        before = kept.size();
        JoinNeighbours(kept, cost);
    }
    if (kept.size() > kMostSearched) {
        CRect bounds;
        for (const CRect& area : kept)
            bounds.UnionRect(bounds, area);
        return {bounds};
    }
    // Greedy: join the pair that saves most, while one saves anything. A pair's requests cost
    // what their pixels cost (an overlap twice) and two requests; their union, one. An area
    // inside another always goes, saving a request and no pixel.
    for (;;) {
        long long best = 0;
        std::size_t first = 0, second = 0;
        for (std::size_t i = 0; i < kept.size(); ++i)
            for (std::size_t j = i + 1; j < kept.size(); ++j) {
                CRect joined;
                joined.UnionRect(kept[i], kept[j]);
                const long long saving = CostOf(kept[i], cost) + CostOf(kept[j], cost) - CostOf(joined, cost);
                if (saving > best) {
                    best = saving;
                    first = i;
                    second = j;
                }
            }
        if (best <= 0)
            break;
        kept[first].UnionRect(kept[first], kept[second]);
        kept.erase(kept.begin() + std::ptrdiff_t(second));
    }
    return kept;
}

void CarryThroughCopy(std::vector<CRect>& stale, const CRect& to, CSize by)
{
    CRect source = to;
    source.OffsetRect(-by.cx, -by.cy);
    const std::size_t known = stale.size();
    for (std::size_t i = 0; i < known; ++i) {
        CRect carried;
        if (!carried.IntersectRect(stale[i], source))
            continue;
        carried.OffsetRect(by);
        if (carried.IntersectRect(carried, to))
            stale.push_back(carried);
    }
}

void RemoveCovered(std::vector<CRect>& stale, const CRect& sent)
{
    std::vector<CRect> left;
    for (const CRect& area : stale) {
        CRect covered;
        if (!covered.IntersectRect(area, sent)) {
            left.push_back(area);
            continue;
        }
        // What lies above, below, left and right of the covered part.
        const CRect pieces[] = {{area.left, area.top, area.right, covered.top},
                                {area.left, covered.bottom, area.right, area.bottom},
                                {area.left, covered.top, covered.left, covered.bottom},
                                {covered.right, covered.top, area.right, covered.bottom}};
        for (const CRect& piece : pieces)
            if (!piece.IsRectEmpty())
                left.push_back(piece);
    }
    stale = std::move(left);
}

} // namespace platform
