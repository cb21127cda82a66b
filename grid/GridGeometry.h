// Where the cells of a grid lie in its window, as pure functions of the row heights, column
// widths, fixed counts, scroll positions and client size: no device context and no window.
// Every answer is a lookup or a bisection on the running offsets of the sizes, so its cost does
// not depend on the row count or on how far the table is scrolled.
//
// The fixed rows always take the top of the client area and the fixed columns its left side;
// the other rows and columns scroll underneath, starting with the first scrolled cell: the
// first row (column) whose offset into the scrolled part reaches the scroll position.
#pragma once

#include <cstdint>
#include <optional>

#include "CellBlock.h"
#include "CellRef.h"
#include "RunningSizes.h"
#include "platform/core/Geometry.h"

namespace grid {

// One direction of the table: the sizes of its rows (or columns), how many of them are fixed,
// the scroll position and the client extent in that direction.
class GridAxis {
public:
    GridAxis(const RunningSizes& sizes, int fixed, int scroll, int clientEnd);

    int Count() const { return m_sizes->Count(); }
    int Fixed() const { return m_fixed; }
    // The first scrolled entry shown; never past the last entry.
    int First() const { return m_first; }
    // Extent of the fixed entries.
    int FixedSpan() const { return m_fixedSpan; }

    // The last entry at least partly inside the client extent, and where the shown entries end
    // (the client end when they reach it).
    int LastShown(int* end = nullptr) const;
    // The start of an entry in client coordinates; none for an index outside the table and for a
    // scrolled entry before the first shown one.
    std::optional<int> Start(int index) const;
    // The entry covering a client coordinate; -1 for none (and for the fixed part unless allowed).
    int Hit(int coordinate, bool allowFixed) const;
    // TRUE when the entry's start lies inside the client extent (and it is not scrolled off).
    bool Shows(int index) const;
    // How far one line step moves the scroll position: forward, the span to the end of the first
    // non-empty entry from the first shown one on; backward, the span from the last non-empty
    // entry before the first shown one. 0 when there is none.
    int LineForward() const;
    int LineBackward() const;

private:
    const RunningSizes* m_sizes;
    int m_fixed;
    int m_scroll;
    int m_clientEnd;
    int m_fixedSpan;
    int m_first;
};

class GridGeometry {
public:
    // `scroll` holds the horizontal (x) and vertical (y) scroll positions.
    GridGeometry(const RunningSizes& heights, const RunningSizes& widths, int fixedRows, int fixedCols, CPoint scroll,
                 CSize client);

    const GridAxis& Rows() const { return m_rows; }
    const GridAxis& Columns() const { return m_cols; }
    int HeaderHeight() const { return m_rows.FixedSpan(); }
    int HeaderWidth() const { return m_cols.FixedSpan(); }
    bool IsInside(int row, int col) const { return row >= 0 && col >= 0 && row < m_rows.Count() && col < m_cols.Count(); }

    CCellRef FirstScrolledCell() const { return {m_rows.First(), m_cols.First()}; }
    // The scrolled cells at least partly inside the client area; `shown` receives (0, 0, right,
    // bottom) of the part of the client area that shows cells.
    CCellBlock ShownScrollBlock(CRect* shown = nullptr) const;
    std::optional<CPoint> CellTopLeft(int row, int col) const;
    // The cell's rectangle with its right and bottom pixel included: (x, y, x + w - 1, y + h - 1).
    std::optional<CRect> CellBounds(int row, int col) const;
    CCellRef HitCell(CPoint point, bool allowFixed) const;
    // TRUE when the cell's top-left pixel lies inside the client area.
    bool IsCellShown(int row, int col) const;

private:
    const RunningSizes* m_heights;
    const RunningSizes* m_widths;
    GridAxis m_rows;
    GridAxis m_cols;
};

// A sum of sizes as a client coordinate; tables are never that large, but a hostile size is not
// allowed to wrap around.
inline int ClampToInt(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int(value);
}

} // namespace grid
