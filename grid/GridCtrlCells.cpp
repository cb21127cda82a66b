/*
 * Reads and writes single cells by row and column. Each access goes through Cell, which yields
 * null where there is no stored cell: writers then return FALSE, and readers return a default such
 * as empty text, picture -1, state 0 or the grid font. The selection set follows the cells' picked
 * bits only through SetCellState. Clearing a cell, pasting and marking changes all change state
 * through it. Fonts live in m_fonts, and a cell keeps only what Hold returns, so CellFont resolves
 * it back or falls back to m_logFont. MarkModified keeps the grid's modified flag and the cells'
 * changed bits together.
 */
#include "GridCtrl.h"

BOOL CGridCtrl::IsInside(int row, int col) const
{
    return row >= 0 && col >= 0 && row < RowTotal() && col < ColumnTotal();
}

// Both corners must lie inside and be in order. The inverted block SelectionBounds gives for an
// empty selection therefore fails.
BOOL CGridCtrl::IsInside(const CCellBlock& block) const
{
    return IsInside(block.minRow, block.minCol) && IsInside(block.maxRow, block.maxCol) &&
           block.maxRow >= block.minRow && block.maxCol >= block.minCol;
}

// The state is stored unchanged: a picked bit written here does not enter the selection set.
BOOL CGridCtrl::PutCell(const GridItem* item)
{
    if (!item)
        return FALSE;
    CGridCellData* cell = Cell(item->row, item->col);
    if (!cell)
        return FALSE;
    // Only fields whose bit is set in the mask change; the rest of the cell keeps its values.
    const UINT mask = item->mask;
    if (mask & CELLMASK_TEXT)
        cell->text = item->text;
    if (mask & CELLMASK_VALUE)
        cell->value = item->value;
    if (mask & CELLMASK_PICTURE)
        cell->image = item->image;
    if (mask & CELLMASK_STATE)
        cell->state = item->state;
    if (mask & CELLMASK_FORMAT)
        cell->format = item->format;
    if (mask & CELLMASK_BACK)
        cell->back = item->back;
    if (mask & CELLMASK_FORE)
        cell->fore = item->fore;
    if (mask & CELLMASK_FONT)
        cell->font = m_fonts.Hold(item->font);
    return TRUE;
}

BOOL CGridCtrl::FetchCell(GridItem* item) const
{
    if (!item)
        return FALSE;
    const CGridCellData* cell = Cell(item->row, item->col);
    if (!cell)
        return FALSE;
    const UINT mask = item->mask;
    // Text comes through CellText and the font through CellFont. A cell with no font of its own
    // therefore reports the grid font, and fields outside the mask in item are left as they were.
    if (mask & CELLMASK_TEXT)
        item->text = CellText(item->row, item->col);
    if (mask & CELLMASK_VALUE)
        item->value = cell->value;
    if (mask & CELLMASK_PICTURE)
        item->image = cell->image;
    if (mask & CELLMASK_STATE)
        item->state = cell->state;
    if (mask & CELLMASK_FORMAT)
        item->format = cell->format;
    if (mask & CELLMASK_BACK)
        item->back = cell->back;
    if (mask & CELLMASK_FORE)
        item->fore = cell->fore;
    if (mask & CELLMASK_FONT)
        item->font = *CellFont(item->row, item->col);
    return TRUE;
}

BOOL CGridCtrl::SetCellText(int row, int col, LPCTSTR text)
{
    CGridCellData* cell = Cell(row, col);
    if (!cell)
        return FALSE;
    cell->text = text;
    return TRUE;
}

BOOL CGridCtrl::SetCellPicture(int row, int col, int image)
{
    CGridCellData* cell = Cell(row, col);
    if (!cell)
        return FALSE;
    cell->image = image;
    return TRUE;
}

int CGridCtrl::CellPicture(int row, int col) const
{
    const CGridCellData* cell = Cell(row, col);
    return cell ? cell->image : -1;
}

// The only path that keeps the selection set in step with the cells' picked bits.
BOOL CGridCtrl::SetCellState(int row, int col, UINT state)
{
    CGridCellData* cell = Cell(row, col);
    if (!cell)
        return FALSE;
    const bool was = (cell->state & CELLSTATE_PICKED) != 0;
    const bool now = (state & CELLSTATE_PICKED) != 0;
    // Only a change of the picked bit touches the set, so writing a state whose picked bit is
    // unchanged leaves the selection alone.
    if (was && !now)
        m_selection.Remove(row, col);
    else if (!was && now)
        m_selection.Add(row, col);
    cell->state = state;
    return TRUE;
}

UINT CGridCtrl::CellState(int row, int col) const
{
    const CGridCellData* cell = Cell(row, col);
    return cell ? cell->state : 0;
}

UINT CGridCtrl::CellFormat(int row, int col) const
{
    const CGridCellData* cell = Cell(row, col);
    return cell ? cell->format : 0;
}

BOOL CGridCtrl::SetCellBackground(int row, int col, COLORREF colour)
{
    CGridCellData* cell = Cell(row, col);
    if (!cell)
        return FALSE;
    cell->back = colour;
    return TRUE;
}

BOOL CGridCtrl::SetCellFont(int row, int col, const LOGFONT* font)
{
    CGridCellData* cell = Cell(row, col);
    // A null font is refused and leaves the cell's font as it was.
    if (!cell || !font)
        return FALSE;
    cell->font = m_fonts.Hold(*font);
    return TRUE;
}

const LOGFONT* CGridCtrl::CellFont(int row, int col) const
{
    const CGridCellData* cell = Cell(row, col);
    // Never returns null: a missing cell, or a font Find does not know, gives the grid's own font.
    const LOGFONT* own = cell ? m_fonts.Find(cell->font) : nullptr;
    return own ? own : &m_logFont;
}

BOOL CGridCtrl::CanEditCell(int row, int col) const
{
    const CGridCellData* cell = Cell(row, col);
    // A cell may be edited only while editing is on and its locked bit is clear.
    if (!cell || !m_editingOn)
        return FALSE;
    return (cell->state & CELLSTATE_LOCKED) == 0;
}

CCellBlock CGridCtrl::SelectionBounds() const
{
    // Starts inverted (minimum at the totals, maximum at -1) so the first selected cell sets every
    // edge. With (2,3) and (5,1) selected, the block runs from row 2, column 1 to row 5, column 3.
    CCellBlock bounds(RowTotal(), ColumnTotal(), -1, -1);
    m_selection.ForEach([&](const CCellRef& cell) {
        bounds.minRow = std::min(bounds.minRow, cell.row);
        bounds.minCol = std::min(bounds.minCol, cell.col);
        bounds.maxRow = std::max(bounds.maxRow, cell.row);
        bounds.maxCol = std::max(bounds.maxCol, cell.col);
    });
    return bounds;
}

// A cell of the table is marked; anything else (-1 by default) sets the grid's flag alone.
void CGridCtrl::MarkModified(BOOL modified, int row, int col)
{
    if (IsInside(row, col)) {
        const UINT state = CellState(row, col);
        if (modified) {
            // Changes go through SetCellState, so the picked bit and the selection set are
            // preserved.
            SetCellState(row, col, state | CELLSTATE_CHANGED);
            m_modified = TRUE;
        } else {
            SetCellState(row, col, state & ~CELLSTATE_CHANGED);
        }
    } else {
        m_modified = modified;
    }
    // Clearing one cell leaves the grid flag as it was. Whenever the flag ends up FALSE, every
    // cell's changed bit is cleared across the whole table, even if none was set.
    if (m_modified)
        return;
    for (int r = 0; r < RowTotal(); ++r)
        for (int c = 0; c < ColumnTotal(); ++c)
            if (const CGridCellData* cell = Cell(r, c))
                SetCellState(r, c, cell->state & ~CELLSTATE_CHANGED);
}

CString CGridCtrl::CellText(int row, int col) const
{
    const CGridCellData* cell = Cell(row, col);
    return cell ? cell->text : CString();
}

std::unique_ptr<CGridCellData> CGridCtrl::MakeCell(int row, int col)
{
    // A new cell refers to the grid font rather than copying it.
    auto cell = std::make_unique<CGridCellData>();
    // A cell below row 0 takes the format of the cell above it in the same column, if that cell
    // exists.
    if (row > 0)
        if (const CGridCellData* above = Cell(row - 1, col))
            cell->format = above->format;
    return cell;
}

void CGridCtrl::DropCell(CGridCellData* cell, int row, int col)
{
    if (!cell)
        return;
    // State 0 also clears the picked bit, which takes the cell out of the selection. Only the text
    // is emptied; value, picture, colours and font stay.
    SetCellState(row, col, 0);
    cell->text.Empty();
}
