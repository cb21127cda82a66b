/*
 * Builds one GridAxis per direction. Its constructor clamps the fixed count into [0, Count] and
 * finds the fixed span and the first shown scrolled entry. Every later start, hit, visibility or
 * line-step answer is an offset lookup or a bisection on RunningSizes. GridGeometry combines a row
 * axis and a column axis into cell rectangles, hits and the shown block. It keeps pointers to both
 * RunningSizes, so they must outlive it.
 */
#include "GridGeometry.h"

#include <algorithm>

namespace grid {

GridAxis::GridAxis(const RunningSizes& sizes, int fixed, int scroll, int clientEnd)
    : m_sizes(&sizes), m_fixed(std::clamp(fixed, 0, sizes.Count())), m_scroll(scroll), m_clientEnd(clientEnd),
      m_fixedSpan(ClampToInt(sizes.Offset(m_fixed)))
{
    // The first entry whose offset into the scrolled part reaches the scroll position, but never
    // past the last entry.
    const int last = Count() - 1;
    m_first = m_fixed;
    // With one fixed row, rows 20 high and a scroll of 30, the value is 20 + 30 = 50. Over offsets
    // 0, 20, 40, 60 the first reaching it is index 3, so row 3 is the first scrolled row shown.
    if (m_fixed < last && m_scroll > 0)
        m_first = std::min(last, sizes.FirstReaching(m_fixed, last, sizes.Offset(m_fixed) + m_scroll));
}

int GridAxis::LastShown(int* end) const
{
    const int count = Count();
    int last = m_first;
    int64_t reached = m_fixedSpan;
    if (m_first < count) {
        // The first entry whose end reaches the client end, else the last entry.
        const int64_t needed = int64_t(m_clientEnd) - m_fixedSpan + m_sizes->Offset(m_first);
        const int endIndex = m_sizes->FirstReaching(m_first + 1, count, needed);
        // FirstReaching answers count + 1 when no entry ends at the client end; the table then
        // runs out before the window does.
        if (endIndex <= count) {
            last = endIndex - 1;
            reached = m_clientEnd;
        } else {
            last = count;
            reached = m_fixedSpan + m_sizes->Span(m_first, count);
        }
    }
    if (end)
        *end = ClampToInt(reached);
    // Keeps last inside the table when the shown entries run out.
    return std::min(last, count - 1);
}

std::optional<int> GridAxis::Start(int index) const
{
    if (index < 0 || index >= Count())
        return std::nullopt;
    // Fixed entries lie at their own offsets whatever the scroll.
    if (index < m_fixed)
        return ClampToInt(m_sizes->Offset(index));
    // Scrolled entries before the first shown one are off screen.
    if (index < m_first)
        return std::nullopt;
    return ClampToInt(m_fixedSpan + m_sizes->Span(m_first, index));
}

int GridAxis::Hit(int coordinate, bool allowFixed) const
{
    if (coordinate < 0)
        return -1;
    if (coordinate < m_fixedSpan) {
        if (!allowFixed)
            return -1;
        // The fixed entry whose end is the first to pass the coordinate.
        return m_sizes->FirstPassing(1, m_fixed, coordinate) - 1;
    }
    const int count = Count();
    if (m_first >= count)
        return -1;
    // Same translation as in LastShown. With a fixed span of 20, a first shown offset of 60 and a
    // coordinate of 25, into is 65; offset 80 at index 4 is the first past it, so entry 3 is hit.
    const int64_t into = int64_t(coordinate) - m_fixedSpan + m_sizes->Offset(m_first);
    const int endIndex = m_sizes->FirstPassing(m_first + 1, count, into);
    // A coordinate past the last entry hits nothing.
    return endIndex <= count ? endIndex - 1 : -1;
}

bool GridAxis::Shows(int index) const
{
    const std::optional<int> start = Start(index);
    // Only the start is tested, so a partly shown entry counts as shown.
    return start && *start < m_clientEnd;
}

int GridAxis::LineForward() const
{
    const int count = Count();
    if (m_first >= count)
        return 0;
    const int64_t from = m_sizes->Offset(m_first);
    // FirstPassing skips empty entries, whose end equals their start: with sizes 0, 0, 15 from the
    // first shown entry, the step is 15.
    const int endIndex = m_sizes->FirstPassing(m_first + 1, count, from);
    return endIndex <= count ? ClampToInt(m_sizes->Offset(endIndex) - from) : 0;
}

int GridAxis::LineBackward() const
{
    // At the first scrolled entry there is nothing further back to step to.
    if (m_first <= m_fixed || m_first > Count())
        return 0;
    const int64_t to = m_sizes->Offset(m_first);
    // The first entry from the fixed ones on that starts where the first shown one does: the
    // entry before it is the last non-empty one.
    const int startIndex = m_sizes->FirstReaching(m_fixed, m_first, to);
    return startIndex > m_fixed ? ClampToInt(to - m_sizes->Offset(startIndex - 1)) : 0;
}

GridGeometry::GridGeometry(const RunningSizes& heights, const RunningSizes& widths, int fixedRows, int fixedCols,
                           CPoint scroll, CSize client)
    : m_heights(&heights), m_widths(&widths), m_rows(heights, fixedRows, scroll.y, client.cy),
      m_cols(widths, fixedCols, scroll.x, client.cx)
{
}

CCellBlock GridGeometry::ShownScrollBlock(CRect* shown) const
{
    int right = 0;
    int bottom = 0;
    const int lastRow = m_rows.LastShown(&bottom);
    const int lastCol = m_cols.LastShown(&right);
    if (shown)
        *shown = CRect(0, 0, right, bottom);
    return {m_rows.First(), m_cols.First(), lastRow, lastCol};
}

std::optional<CPoint> GridGeometry::CellTopLeft(int row, int col) const
{
    if (!IsInside(row, col))
        return std::nullopt;
    const std::optional<int> y = m_rows.Start(row);
    const std::optional<int> x = m_cols.Start(col);
    if (!x || !y)
        return std::nullopt;
    return CPoint(*x, *y);
}

std::optional<CRect> GridGeometry::CellBounds(int row, int col) const
{
    const std::optional<CPoint> origin = CellTopLeft(row, col);
    if (!origin)
        return std::nullopt;
    // Subtracting 1 keeps the right and bottom pixel inside the cell, so a 0-sized cell gets right
    // < left.
    return CRect(origin->x, origin->y, origin->x + int(m_widths->Size(col)) - 1,
                 origin->y + int(m_heights->Size(row)) - 1);
}

CCellRef GridGeometry::HitCell(CPoint point, bool allowFixed) const
{
    // Each axis is hit on its own, so either part may be -1.
    return {m_rows.Hit(point.y, allowFixed), m_cols.Hit(point.x, allowFixed)};
}

bool GridGeometry::IsCellShown(int row, int col) const
{
    return IsInside(row, col) && m_rows.Shows(row) && m_cols.Shows(col);
}

} // namespace grid
