// The focus cell and the selection: moving the focus, selecting blocks, the pick operations that
// the mouse and keyboard extend, and clearing. State changes come first; the cells they touch
// are then repainted, now or through the update area.
#include <algorithm>

#include "ClientContext.h"
#include "GridCtrl.h"

// The focus moves before anyone is told, so a notified parent already sees the new focus cell.
// The fixed cells of the focus row and column are drawn differently, so they are redrawn too.
CCellRef CGridCtrl::MoveFocus(const CCellRef& cell)
{
    // Moving to the cell that already has the focus sets no state, repaints nothing, tells no one
    // and returns that same cell.
    if (cell == m_focusCell)
        return m_focusCell;
    const CCellRef old = m_focusCell;
    m_focusCell = cell;
    // An old cell outside the table is neither told nor redrawn; only the new cell's half runs.
    if (IsInside(old)) {
        NotifyParent(LVN_ITEMCHANGING, old.row, old.col);
        SetCellState(old.row, old.col, CellState(old.row, old.col) & ~CELLSTATE_FOCUS);
        RepaintCell(old.row, old.col);
        // The fixed cells of a column are redrawn only when the column changes: moving from (5,3)
        // to (6,3) redraws the fixed columns of rows 5 and 6 but no fixed row of column 3.
        if (old.col != cell.col)
            for (int row = 0; row < m_fixedRows; ++row)
                RepaintCell(row, old.col);
        if (old.row != cell.row)
            for (int col = 0; col < m_fixedCols; ++col)
                RepaintCell(old.row, col);
    }
    if (IsInside(cell)) {
        SetCellState(cell.row, cell.col, CellState(cell.row, cell.col) | CELLSTATE_FOCUS);
        RepaintCell(cell.row, cell.col);
        if (old.col != cell.col)
            for (int row = 0; row < m_fixedRows; ++row)
                RepaintCell(row, cell.col);
        if (old.row != cell.row)
            for (int col = 0; col < m_fixedCols; ++col)
                RepaintCell(cell.row, col);
        // The changed notice comes last, once the new cell carries the focus mark and has been
        // redrawn.
        NotifyParent(LVN_ITEMCHANGED, cell.row, cell.col);
    }
    return old;
}

void CGridCtrl::SelectBlock(int minRow, int minCol, int maxRow, int maxCol, BOOL repaintNow)
{
    if (!m_selectingOn)
        return;
    // With repaintNow the cells are drawn at once through this context; when the context does not
    // test true, they are only marked dirty for the next paint.
    grid::ClientContext dc(repaintNow ? this : nullptr);
    const auto repaint = [&](const CCellRef& cell) {
        if (dc)
            RepaintCell(cell.row, cell.col, dc.get());
        else
            MarkCellDirty(cell);
    };
    const CCellBlock block(minRow, minCol, maxRow, maxCol);
    // A cell of the current selection that lies inside the new block is not redrawn here; having
    // lost its mark, it is picked and redrawn in the loop over the block.
    for (const CCellRef& cell : m_selection.Cells()) {
        if (!IsInside(cell))
            continue;
        SetCellState(cell.row, cell.col, CellState(cell.row, cell.col) & ~CELLSTATE_PICKED);
        if (!block.Contains(cell))
            repaint(cell);
    }
    // Unless one-row selection is on, the earlier selection is picked again, so the new block adds
    // to it.
    if (!m_oneRowSelect) {
        for (const CCellRef& cell : m_previousSelection.Cells()) {
            if (!IsInside(cell))
                continue;
            SetCellState(cell.row, cell.col, CellState(cell.row, cell.col) | CELLSTATE_PICKED);
            repaint(cell);
        }
    }
    // A block outside the table, such as the (-1, -1, -1, -1) of ClearSelection, only takes away
    // marks.
    if (!IsInside(block))
        return;
    for (int row = block.minRow; row <= block.maxRow; ++row) {
        for (int col = block.minCol; col <= block.maxCol; ++col) {
            const UINT state = CellState(row, col);
            // Cells kept from the earlier selection are skipped, so each is redrawn at most once
            // more.
            if (state & CELLSTATE_PICKED)
                continue;
            SetCellState(row, col, state | CELLSTATE_PICKED);
            repaint(CCellRef(row, col));
        }
    }
}

void CGridCtrl::SelectEverything()
{
    if (!m_selectingOn)
        return;
    SelectBlock(m_fixedRows, m_fixedCols, RowTotal() - 1, ColumnTotal() - 1, FALSE);
}

void CGridCtrl::PickColumns(const CCellRef& cell)
{
    if (!m_selectingOn || !IsInside(cell) || cell.col < m_fixedCols)
        return;
    // The start column and the given one may come in either order: start 7 and cell 3 pick columns
    // 3 to 7 in every non-fixed row.
    SelectBlock(m_fixedRows, std::min(m_selectionStartCell.col, cell.col), RowTotal() - 1,
                std::max(m_selectionStartCell.col, cell.col), FALSE);
}

void CGridCtrl::PickRows(const CCellRef& cell)
{
    if (!m_selectingOn || !IsInside(cell) || cell.row < m_fixedRows)
        return;
    // In row-list mode with one-row selection, only the row under the cell is picked, never the
    // span from the start row.
    const bool oneRow = m_rowListMode && m_oneRowSelect;
    const int first = oneRow ? cell.row : std::min(m_selectionStartCell.row, cell.row);
    const int last = oneRow ? cell.row : std::max(m_selectionStartCell.row, cell.row);
    SelectBlock(first, m_fixedCols, last, ColumnTotal() - 1, FALSE);
}

void CGridCtrl::PickCells(const CCellRef& cell)
{
    if (!m_selectingOn || !IsInside(cell) || IsFixed(cell.row, cell.col))
        return;
    const CCellRef& start = m_selectionStartCell;
    SelectBlock(std::min(start.row, cell.row), std::min(start.col, cell.col), std::max(start.row, cell.row),
                std::max(start.col, cell.col), FALSE);
}

void CGridCtrl::ExtendSelection(const CCellRef& cell)
{
    if (!m_selectingOn)
        return;
    switch (m_mouseState) {
    case MouseAllPick: SelectEverything(); break;
    case MouseColumnPick: PickColumns(cell); break;
    case MouseRowPick: PickRows(cell); break;
    case MouseCellPick: PickCells(cell); break;
    default: break;
    }
}

void CGridCtrl::ClearSelection()
{
    // The earlier selection is emptied first; otherwise SelectBlock would pick its cells again.
    m_previousSelection.Clear();
    SelectBlock(-1, -1, -1, -1, FALSE);
    MoveFocus(CCellRef(-1, -1));
}
