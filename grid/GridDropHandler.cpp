/*
 * Forwards OLE drag events to the registered grid while the drag is over that grid's window. Over
 * any other window it answers DROPEFFECT_NONE or FALSE. Register binds the grid and the window.
 */
#include "GridDropHandler.h"

#include "GridCtrl.h"

BOOL CGridDropHandler::Register(CGridCtrl* grid)
{
    // Refuses a second registration, a null pointer and a window that is not a CGridCtrl.
    if (m_registered || !grid || !grid->IsKindOf(RUNTIME_CLASS(CGridCtrl)))
        return FALSE;
    m_grid = grid;
    m_registered = COleDropTarget::Register(grid);
    return m_registered;
}

void CGridDropHandler::Revoke()
{
    m_registered = FALSE;
    COleDropTarget::Revoke();
}

bool CGridDropHandler::IsGrid(const CWnd* wnd) const
{
    // Window handles are compared, so a different CWnd wrapper of the same window matches, and a
    // window without a handle never does.
    return m_grid && wnd && wnd->GetSafeHwnd() && wnd->GetSafeHwnd() == m_grid->GetSafeHwnd();
}

DROPEFFECT CGridDropHandler::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point)
{
    return IsGrid(wnd) ? m_grid->DragEntered(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridDropHandler::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point)
{
    return IsGrid(wnd) ? m_grid->DragMoved(data, keyState, point) : DROPEFFECT_NONE;
}

void CGridDropHandler::OnDragLeave(CWnd* wnd)
{
    if (IsGrid(wnd))
        m_grid->DragLeft();
}

BOOL CGridDropHandler::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    return IsGrid(wnd) && m_grid->Dropped(data, effect, point);
}

DROPEFFECT CGridDropHandler::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint)
{
    if (!IsGrid(wnd))
        return DROPEFFECT_NONE;
    // MK_CONTROL in the key state picks copy.
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
