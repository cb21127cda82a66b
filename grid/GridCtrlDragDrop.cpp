// Drag and drop: dragging the selection out, and dropping text on a cell, with the drop-target
// mark on the cell under the pointer; and the picture a drag may show.
#include "ClientContext.h"
#include "GridCtrl.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/OleData.h"

// The selection's text is offered for a copy or a move; a move takes the text out of the cells
// afterwards. A move within the grid does not empty the cells it just filled: pasting takes
// them out of the selection.
void CGridCtrl::StartDrag()
{
    if (!m_dragDropOn)
        return;
    std::unique_ptr<COleDataSource> data(SelectionToClipData());
    if (!data)
        return;
    const CCellBlock bounds = SelectionBounds();
    NotifyParent(LVN_BEGINDRAG, bounds.minRow, bounds.minCol);
    m_mouseState = MouseDragActive;
    const DROPEFFECT effect = data->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // The drag loop took the button's release.
    m_buttonDown = GetKeyState(VK_LBUTTON) < 0;
    if (effect & DROPEFFECT_MOVE)
        EraseSelection();
}

DROPEFFECT CGridCtrl::DragEntered(COleDataObject* data, DWORD keyState, CPoint point)
{
    if (!m_dragDropOn || !data || !data->IsDataAvailable(CF_TEXT))
        return DROPEFFECT_NONE;
    m_lastDragOverCell = HitCell(point, FALSE);
    if (!IsInside(m_lastDragOverCell) || !CanEditCell(m_lastDragOverCell.row, m_lastDragOverCell.col))
        return DROPEFFECT_NONE;
    MarkDropTarget(m_lastDragOverCell, true);
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CGridCtrl::DragMoved(COleDataObject* data, DWORD keyState, CPoint point)
{
    if (!m_dragDropOn || !m_editingOn || !data || !data->IsDataAvailable(CF_TEXT))
        return DROPEFFECT_NONE;
    const CCellRef cell = HitCell(point, FALSE);
    if (!IsInside(cell)) {
        DragLeft();
        m_lastDragOverCell = CCellRef();
        return DROPEFFECT_NONE;
    }
    // Over a cell that may not be changed the mark stays where it was.
    if (!CanEditCell(cell.row, cell.col))
        return DROPEFFECT_NONE;
    if (cell != m_lastDragOverCell) {
        if (IsInside(m_lastDragOverCell))
            MarkDropTarget(m_lastDragOverCell, false);
        m_lastDragOverCell = cell;
        MarkDropTarget(cell, true);
    }
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CGridCtrl::DragLeft()
{
    if (IsInside(m_lastDragOverCell))
        MarkDropTarget(m_lastDragOverCell, false);
}

BOOL CGridCtrl::Dropped(COleDataObject* data, DROPEFFECT, CPoint)
{
    if (!m_dragDropOn || !CanEditCell(m_lastDragOverCell.row, m_lastDragOverCell.col))
        return FALSE;
    m_mouseState = MouseIdle;
    DragLeft();
    return PasteClipData(m_lastDragOverCell, data);
}

void CGridCtrl::MarkDropTarget(const CCellRef& cell, bool on)
{
    const UINT state = CellState(cell.row, cell.col);
    SetCellState(cell.row, cell.col, on ? state | CELLSTATE_DROPTARGET : state & ~CELLSTATE_DROPTARGET);
    RepaintCell(cell.row, cell.col);
}

// A picture of the focus cell, masked by the grid's background colour, with its hot spot at the
// picture's bottom-right corner.
CImageList* CGridCtrl::MakeDragPicture(LPPOINT hotSpot)
{
    CRect rect;
    if (!CellBounds(m_focusCell.row, m_focusCell.col, &rect))
        return nullptr;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    auto pictures = std::make_unique<CImageList>();
    if (width <= 0 || height <= 0 || !pictures->Create(width, height, ILC_MASK, 1, 1))
        return nullptr;
    grid::ClientContext screen(this);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(screen.get()) || !bitmap.CreateCompatibleBitmap(screen.get(), width, height))
        return nullptr;
    CBitmap* previous = memory.SelectObject(&bitmap);
    PaintCell(&memory, m_focusCell.row, m_focusCell.col, CRect(0, 0, width, height), FALSE);
    memory.SelectObject(previous);
    pictures->Add(&bitmap, BackColour());
    if (hotSpot)
        *hotSpot = CPoint(width, height);
    return pictures.release();
}
