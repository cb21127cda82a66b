/*
 * Changes the shape of the grid: its row and column counts, how many of each are fixed headers,
 * emptying it, and whether a size fits in memory. A resize first keeps the fixed counts and the
 * focus inside the new bounds. It then passes each cell being removed to DropCell while that cell
 * still exists, resizes the storage and builds each new cell with MakeCell. Last, it updates the
 * scroll ranges and repaints.
 */
#include "GridCtrl.h"

#include <unistd.h>

BOOL CGridCtrl::SetRows(int rows)
{
    if (rows < 0)
        rows = 0;
    if (rows == RowTotal())
        return TRUE;
    // The header never outgrows the table: with 3 fixed rows, SetRows(2) leaves 2 fixed.
    if (rows < m_fixedRows)
        m_fixedRows = rows;
    if (m_focusCell.row >= rows)
        MoveFocus(CCellRef(-1, -1));
    const int first = RowTotal();
    // Removed cells go through DropCell here, before ResizeRows destroys them.
    if (rows < first)
        RemoveRowsFrom(rows);
    // New rows start at the default height.
    m_cells.ResizeRows(rows, UINT(m_defaultRowHeight));
    // New cells are made row by row, so each can take the format of the cell above it.
    for (int row = first; row < rows; ++row)
        for (int col = 0; col < ColumnTotal(); ++col)
            m_cells.Put(row, col, MakeCell(row, col));
    UpdateScrollRanges();
    InvalidateIfPainting();
    return TRUE;
}

BOOL CGridCtrl::SetColumns(int cols)
{
    if (cols < 0)
        cols = 0;
    if (cols == ColumnTotal())
        return TRUE;
    if (cols < m_fixedCols)
        m_fixedCols = cols;
    if (m_focusCell.col >= cols)
        MoveFocus(CCellRef(-1, -1));
    const int first = ColumnTotal();
    if (cols < first)
        RemoveColumnsFrom(cols);
    m_cells.ResizeColumns(cols, UINT(m_defaultColumnWidth));
    // Every existing row, fixed rows included, gets the new columns.
    for (int row = 0; row < RowTotal(); ++row)
        for (int col = first; col < cols; ++col)
            m_cells.Put(row, col, MakeCell(row, col));
    UpdateScrollRanges();
    InvalidateIfPainting();
    return TRUE;
}

// Each cell is cleared through the hook before the storage destroys it.
void CGridCtrl::RemoveRowsFrom(int first)
{
    for (int row = first; row < RowTotal(); ++row)
        for (int col = 0; col < ColumnTotal(); ++col)
            DropCell(Cell(row, col), row, col);
}

void CGridCtrl::RemoveColumnsFrom(int first)
{
    for (int row = 0; row < RowTotal(); ++row)
        for (int col = first; col < ColumnTotal(); ++col)
            DropCell(Cell(row, col), row, col);
}

BOOL CGridCtrl::SetHeaderRows(int rows)
{
    if (rows < 0)
        rows = 0;
    if (RowTotal() < rows)
        SetRows(rows);
    // A cleared focus (-1) also passes this test, so MoveFocus is called again with (-1, -1).
    if (m_focusCell.row < rows)
        MoveFocus(CCellRef(-1, -1));
    m_fixedRows = rows;
    InvalidateIfPainting();
    return TRUE;
}

BOOL CGridCtrl::SetHeaderColumns(int cols)
{
    if (cols < 0)
        cols = 0;
    if (ColumnTotal() < cols)
        SetColumns(cols);
    if (m_focusCell.col < cols)
        MoveFocus(CCellRef(-1, -1));
    m_fixedCols = cols;
    InvalidateIfPainting();
    return TRUE;
}

BOOL CGridCtrl::RemoveEverything()
{
    ClearSelection();
    // Every cell goes through DropCell before the storage and fonts are cleared.
    RemoveRowsFrom(0);
    m_cells.Clear();
    m_fonts.Clear();
    m_focusCell = CCellRef(-1, -1);
    m_fixedRows = 0;
    m_fixedCols = 0;
    UpdateScrollRanges();
    return TRUE;
}

BOOL CGridCtrl::CanHold(int64_t rows, int64_t cols)
{
    // Counts below zero or beyond int are refused outright.
    if (rows < 0 || cols < 0 || rows > INT32_MAX || cols > INT32_MAX)
        return FALSE;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // When physical memory cannot be queried, any size counts as holdable.
    if (pages <= 0 || pageSize <= 0)
        return TRUE;
    // Doubles keep the product from overflowing. 1000 rows by 100 columns cost 100000 cells of
    // cell data plus 1100 × 12 bytes, and the size is accepted while this is at most half of
    // physical memory.
    const double bytes = double(rows) * double(cols) * sizeof(CGridCellData) + double(rows + cols) * 12;
    return bytes <= double(pages) * double(pageSize) / 2;
}
