/*
 * Stores cells in one row-major vector whose shape is read from the height and width lists. Added
 * rows are only reserved and are then filled by Put in order. Added columns rebuild the vector
 * with default cells in the new places.
 */
#include "CellTable.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace grid {

void CellTable::Put(int row, int col, CellPtr cell)
{
    const std::size_t index = Index(row, col);
    assert(index != SIZE_MAX && index <= m_cells.size());
    // With 3 columns, the first Put into added row 4 must be (4, 0): its index 12 equals the size,
    // so the cell is appended.
    if (index == m_cells.size())
        m_cells.push_back(std::move(*cell));
    else
        m_cells[index] = std::move(*cell);
}

void CellTable::ResizeRows(int count, UINT height)
{
    const std::size_t rows = count > 0 ? std::size_t(count) : 0;
    const std::size_t cells = rows * std::size_t(ColumnCount());
    if (cells < m_cells.size())
        m_cells.resize(cells);
    else
        m_cells.reserve(cells);
    m_heights.Resize(int(rows), height);
}

void CellTable::ResizeColumns(int count, UINT width)
{
    const int cols = count > 0 ? count : 0;
    const int oldCols = ColumnCount();
    if (cols != oldCols) {
        std::vector<CGridCellData> cells(std::size_t(RowCount()) * std::size_t(cols));
        const int kept = std::min(cols, oldCols);
        for (int row = 0; row < RowCount(); ++row)
            for (int col = 0; col < kept; ++col)
                cells[std::size_t(row) * std::size_t(cols) + std::size_t(col)] = std::move(m_cells[Index(row, col)]);
        m_cells = std::move(cells);
    }
    // Widths change only after the copy, because Index in the loop above still needs the old
    // column count.
    m_widths.Resize(cols, width);
}

void CellTable::SwapRows(int a, int b)
{
    const int cols = ColumnCount();
    for (int col = 0; col < cols; ++col)
        std::swap(m_cells[Index(a, col)], m_cells[Index(b, col)]);
    m_heights.Swap(a, b);
}

void CellTable::Clear()
{
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_heights.Clear();
    m_widths.Clear();
}

} // namespace grid
