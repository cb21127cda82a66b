#include "MdiArrangement.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::vector<CRect> CascadeRects(CSize area, int count, int step)
{
    std::vector<CRect> rects;
    const int cx = area.cx * 3 / 4, cy = area.cy * 3 / 4;
    for (int i = 0, slot = 0; i < count; ++i, ++slot) {
        if (slot > 0 && (slot * step + cx > area.cx || slot * step + cy > area.cy))
            slot = 0;
        rects.emplace_back(CPoint(slot * step, slot * step), CSize(cx, cy));
    }
    return rects;
}

namespace {

// Splits `length` into `parts` shares; the last takes what the even share leaves over.
std::vector<std::pair<int, int>> Shares(int length, int parts)
{
    std::vector<std::pair<int, int>> shares;
    const int share = length / parts;
    for (int i = 0; i < parts; ++i)
        shares.emplace_back(i * share, i + 1 == parts ? length : (i + 1) * share);
    return shares;
}

} // namespace

std::vector<CRect> TileRects(CSize area, int count, TileDirection direction)
{
    std::vector<CRect> rects;
    if (count <= 0)
        return rects;
    const int lines = count <= 3 ? count : int(std::ceil(std::sqrt(double(count))));
    // Lines across the direction of the tiles: columns when tiling vertically, rows otherwise.
    const bool columns = direction == TileDirection::Vertical;
    const int across = columns ? area.cx : area.cy, along = columns ? area.cy : area.cx;
    const auto lineShares = Shares(across, lines);
    for (int line = 0; line < lines; ++line) {
        // The later lines take one window more when the count does not divide evenly.
        const int inLine = count / lines + (line >= lines - count % lines ? 1 : 0);
        for (const auto& [from, to] : Shares(along, inLine)) {
            const auto& [start, end] = lineShares[std::size_t(line)];
            rects.push_back(columns ? CRect(start, from, end, to) : CRect(from, start, to, end));
        }
    }
    return rects;
}

std::vector<CRect> IconRects(CSize area, int count, CSize icon)
{
    std::vector<CRect> rects;
    const int perRow = std::max(1, area.cx / std::max(1, int(icon.cx)));
    for (int i = 0; i < count; ++i) {
        const int column = i % perRow, row = i / perRow;
        rects.emplace_back(CPoint(column * icon.cx, area.cy - (row + 1) * icon.cy), icon);
    }
    return rects;
}

} // namespace platform
