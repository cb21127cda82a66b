// How changed areas go on the wire to a display server: which ones are sent as one request, and
// where an area the server lost ends up after it moved pixels. Pure functions of rectangles; the
// X11 backend uses them, and tests call them directly.
#pragma once

#include <vector>

#include "../core/Geometry.h"

namespace platform {

// What sending pixels costs, in one unit: each request, and each pixel it carries.
struct WireCost {
    long long perRequest = 0;
    long long perPixel = 0;
};

// The areas of one pass joined into the fewest requests that cost least: two areas become their
// bounding box when one request for it costs less than a request each (neighbouring cells join;
// two far cells stay two). Empty areas and areas inside others go.
PLATFORM_API std::vector<CRect> CoalesceForWire(std::vector<CRect> areas, const WireCost& cost);

// Areas whose pixels are stale, after the server copied the pixels now in `to` from `by` back:
// they stay stale, and what was stale where the copy read is stale where it wrote.
PLATFORM_API void CarryThroughCopy(std::vector<CRect>& stale, const CRect& to, CSize by);

// Areas whose pixels are stale, after an image covered `sent`: what is left of them outside it.
PLATFORM_API void RemoveCovered(std::vector<CRect>& stale, const CRect& sent);

} // namespace platform
