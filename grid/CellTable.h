// The grid's storage: the cells of every row in one row-major array, and the row heights and
// column widths in pixels with their running offsets. It only stores; the grid decides when
// cells are made and cleared, because both go through its overridable hooks.
//
// Cells are kept by value, side by side: a table of a million rows is one array, not millions of
// allocations. A cell made by the grid's hook is moved into its place.
#pragma once

#include <memory>
#include <vector>

#include "GridCellData.h"
#include "RunningSizes.h"

namespace grid {

class CellTable {
public:
    using CellPtr = std::unique_ptr<CGridCellData>;

    int RowCount() const { return m_heights.Count(); }
    int ColumnCount() const { return m_widths.Count(); }

    // Null for a row or column outside the table, or a place not filled yet. A pointer holds
    // until the table changes shape.
    CGridCellData* At(int row, int col)
    {
        const std::size_t index = Index(row, col);
        return index < m_cells.size() ? &m_cells[index] : nullptr;
    }
    const CGridCellData* At(int row, int col) const { return const_cast<CellTable*>(this)->At(row, col); }

    // Fills a place of a row or column just added. New rows are filled in order, row by row.
    void Put(int row, int col, CellPtr cell);

    // Row count changes: removed rows destroy their cells; added rows have places to be filled
    // with Put, in order.
    void ResizeRows(int count, UINT height);
    // Column count changes: removed columns destroy their cells in every row; added columns get
    // places to be filled with Put.
    void ResizeColumns(int count, UINT width);
    // Rows a and b trade their cells and their heights.
    void SwapRows(int a, int b);
    void Clear();

    UINT Height(int row) const { return m_heights.Size(row); }
    UINT Width(int col) const { return m_widths.Size(col); }
    void SetHeight(int row, UINT height) { m_heights.Set(row, height); }
    void SetWidth(int col, UINT width) { m_widths.Set(col, width); }
    const RunningSizes& Heights() const { return m_heights; }
    const RunningSizes& Widths() const { return m_widths; }

private:
    // An index past every cell for a place outside the table.
    std::size_t Index(int row, int col) const
    {
        if (row < 0 || col < 0 || row >= RowCount() || col >= ColumnCount())
            return SIZE_MAX;
        return std::size_t(row) * std::size_t(ColumnCount()) + std::size_t(col);
    }

    std::vector<CGridCellData> m_cells;
    RunningSizes m_heights;
    RunningSizes m_widths;
};

} // namespace grid
