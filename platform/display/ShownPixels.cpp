/*
 * Keeps a copy of the pixels last sent to an X window and mirrors the server's own changes to
 * them: resizes that keep the top left, and copies within the window. It compares each new picture
 * with this copy so that only the changed part is sent. Take finds the changed rectangle and
 * records the new pixels in one call.
 */
#include "ShownPixels.h"

#include <algorithm>
#include <cstring>

namespace platform {

void ShownPixels::Resize(CSize to)
{
    // Negative sizes clamp to zero, and every pixel starts as 0.
    size = CSize(std::max<int>(0, to.cx), std::max<int>(0, to.cy));
    pixels.assign(std::size_t(size.cx) * std::size_t(size.cy), 0);
}

void ShownPixels::Reshape(CSize to)
{
    ShownPixels reshaped;
    reshaped.Resize(to);
    // Only the overlap of the old and new sizes carries over. For example, going from 100x50 to
    // 80x60 copies 80 pixels of each of 50 rows and leaves the last 10 rows at 0.
    const int width = std::min<int>(size.cx, reshaped.size.cx), height = std::min<int>(size.cy, reshaped.size.cy);
    for (int y = 0; y < height; ++y)
        std::memcpy(reshaped.Row(y), Row(y), std::size_t(std::max(0, width)) * 4);
    *this = std::move(reshaped);
}

void ShownPixels::Copy(const CRect& to, CSize by)
{
    const std::size_t bytes = std::size_t(to.Width()) * 4;
    // Rows in the order that never reads a row already written.
    for (int i = 0; i < to.Height(); ++i) {
        // For example, with by.cy of 3 the row bottom-1 takes row bottom-4 before that row is
        // itself overwritten; memmove covers overlap within one row.
        const int y = by.cy > 0 ? to.bottom - 1 - i : to.top + i;
        std::memmove(Row(y) + to.left, Row(y - by.cy) + (to.left - by.cx), bytes);
    }
}

CRect ShownPixels::Take(const CRect& area, const uint32_t* picture, bool onlyChanged)
{
    const int width = area.Width();
    CRect changed = area;
    if (onlyChanged) {
        // `left` starts at the width and `right` at 0 so that the first differing row sets both; a
        // `top` of -1 means no row has differed yet.
        int top = -1, bottom = -1, left = width, right = 0;
        for (int y = 0; y < area.Height(); ++y) {
            const uint32_t* now = picture + std::ptrdiff_t(y) * width;
            const uint32_t* was = Row(area.top + y) + area.left;
            if (std::memcmp(now, was, std::size_t(width) * 4) == 0)
                continue;
            int l = 0, r = width;
            // These loops need no bound, because memcmp found a difference in this row and each
            // loop stops at it.
            while (now[l] == was[l])
                ++l;
            while (now[r - 1] == was[r - 1])
                --r;
            left = std::min(left, l);
            right = std::max(right, r);
            if (top < 0)
                top = y;
            bottom = y + 1;
        }
        if (top < 0)
            return CRect();
        // For example, an area at (10,20) with one pixel differing at column 3 of row 5 gives
        // (13,25)-(14,26).
        changed = CRect(area.left + left, area.top + top, area.left + right, area.top + bottom);
    }
    for (int y = changed.top; y < changed.bottom; ++y)
        std::memcpy(Row(y) + changed.left, picture + std::ptrdiff_t(y - area.top) * width + (changed.left - area.left),
                    std::size_t(changed.Width()) * 4);
    return changed;
}

} // namespace platform
