// The mouse: one state machine (CGridCtrl::MouseState) driven by the button, pointer-move and
// double-click handlers; resizing rows and columns by their borders with a tracking band;
// selecting with the pointer and the auto-scroll timer; the cursor; and the default reactions to
// clicks on fixed cells. Every position is asked of the grid's geometry.
//
// A handler takes what it needs from its event and the grid's state before it calls a hook or
// notifies the parent, which may change both.
#include <algorithm>

#include "ClientContext.h"
#include "GridCtrl.h"

namespace {

HCURSOR Cursor(LPCTSTR name) { return LoadStandardCursor(name); }

} // namespace

BOOL CGridCtrl::AtRowEdge(CPoint point) const
{
    if (point.x >= HeaderWidth())
        return FALSE;
    const CCellRef cell = HitCell(point, TRUE);
    CPoint origin;
    if (!CellTopLeft(cell.row, cell.col, &origin))
        return FALSE;
    return (point.y - origin.y <= m_resizeCaptureRange && cell.row != 0) ||
           (origin.y + RowHeightOf(cell.row) - point.y <= m_resizeCaptureRange);
}

BOOL CGridCtrl::AtColumnEdge(CPoint point) const
{
    if (point.y >= HeaderHeight())
        return FALSE;
    const CCellRef cell = HitCell(point, TRUE);
    CPoint origin;
    if (!CellTopLeft(cell.row, cell.col, &origin))
        return FALSE;
    return (point.x - origin.x <= m_resizeCaptureRange && cell.col != 0) ||
           (origin.x + ColumnWidthOf(cell.col) - point.x <= m_resizeCaptureRange);
}

void CGridCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    CWnd* focusBefore = GetFocus();
    m_clickDownPoint = point;
    m_buttonDown = TRUE;
    m_clickDownCell = HitCell(point, TRUE);
    if (!IsInside(m_clickDownCell))
        return;
    m_selectionStartCell = (flags & MK_SHIFT) ? m_focusCell : m_clickDownCell;
    SetFocus();
    if (m_clickDownCell == m_focusCell) {
        m_mouseState = MouseEditPending;
        return;
    }
    // A click in a fixed row or column puts the focus on the first scrolled cell of its column
    // or row.
    if (m_mouseState != MouseAtColumnEdge && m_mouseState != MouseAtRowEdge) {
        MoveFocus(CCellRef(-1, -1));
        MoveFocus(CCellRef(std::max(m_clickDownCell.row, m_fixedRows), std::max(m_clickDownCell.col, m_fixedCols)));
    }
    if (m_dragDropOn && focusBefore == this && (CellState(m_clickDownCell.row, m_clickDownCell.col) & CELLSTATE_PICKED)) {
        m_mouseState = MouseDragPending;
        return;
    }
    SetCapture();
    if (m_mouseState == MouseIdle) {
        if (m_columnSizingOn && AtColumnEdge(point)) {
            ::SetCursor(Cursor(IDC_SIZEWE));
            m_mouseState = MouseAtColumnEdge;
        } else if (m_rowSizingOn && AtRowEdge(point)) {
            ::SetCursor(Cursor(IDC_SIZENS));
            m_mouseState = MouseAtRowEdge;
        }
    }
    if (m_mouseState == MouseAtColumnEdge || m_mouseState == MouseAtRowEdge)
        PressOnBorder(point);
    else
        StartSelecting(flags);
    m_lastPoint = point;
}

// A press on a border starts sizing the row above or the column left of it (the click-down cell
// names it from now on), draws the first tracking band and keeps the pointer from going above
// or left of that row's or column's start, so it can be dragged down to nothing.
void CGridCtrl::PressOnBorder(CPoint point)
{
    const bool columns = m_mouseState == MouseAtColumnEdge;
    m_mouseState = columns ? MouseColumnSizing : MouseRowSizing;
    CPoint origin;
    if (!CellTopLeft(columns ? 0 : m_clickDownCell.row, m_clickDownCell.col, &origin))
        return;
    InvertBand(point);
    if (columns && point.x - origin.x <= m_resizeCaptureRange) {
        --m_clickDownCell.col;
        if (!CellTopLeft(0, m_clickDownCell.col, &origin))
            return;
    } else if (!columns && point.y - origin.y <= m_resizeCaptureRange) {
        --m_clickDownCell.row;
        if (!CellTopLeft(m_clickDownCell.row, 0, &origin))
            return;
    }
    CRect room;
    GetClientRect(&room);
    (columns ? room.left : room.top) = columns ? origin.x : origin.y;
    ClientToScreen(&room);
    ClipCursor(&room);
}

// A press that selects: the earlier selection is kept aside when Ctrl adds to it; a press on a
// fixed row or column is the fixed-click hooks' to handle; the auto-scroll timer runs until the
// button comes up.
void CGridCtrl::StartSelecting(UINT flags)
{
    m_previousSelection.Clear();
    if (flags & MK_CONTROL)
        m_selection.ForEach([&](const CCellRef& cell) { m_previousSelection.Add(cell.row, cell.col); });
    const CCellRef cell = m_clickDownCell;
    if (cell.row < m_fixedRows) {
        HeaderRowClicked(cell);
    } else if (cell.col < m_fixedCols) {
        HeaderColumnClicked(cell);
    } else {
        m_mouseState = m_rowListMode ? MouseRowPick : MouseCellPick;
        ExtendSelection(cell);
    }
    SetTimer(kAutoScrollTimer, m_autoScrollInterval);
}

void CGridCtrl::OnMouseMove(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (m_mouseState != MouseDragActive && !client.PtInRect(point))
        return;
    if (!m_buttonDown || m_mouseState == MouseIdle) {
        if (m_columnSizingOn && AtColumnEdge(point)) {
            if (m_mouseState != MouseAtColumnEdge) {
                ::SetCursor(Cursor(IDC_SIZEWE));
                m_mouseState = MouseAtColumnEdge;
            }
        } else if (m_rowSizingOn && AtRowEdge(point)) {
            if (m_mouseState != MouseAtRowEdge) {
                ::SetCursor(Cursor(IDC_SIZENS));
                m_mouseState = MouseAtRowEdge;
            }
        } else if (m_mouseState != MouseIdle) {
            ::SetCursor(Cursor(IDC_ARROW));
            m_mouseState = MouseIdle;
        }
        // A pointer that has not moved (the window system reports where it rests when a capture
        // ends) does not bring back a tip that a key or a click has just hidden.
        if (m_mouseState == MouseIdle && m_cellTipsOn && point != m_lastPoint)
            ShowCellTip(point);
        m_lastPoint = point;
        return;
    }
    if (!IsInside(m_clickDownCell)) {
        m_lastPoint = point;
        return;
    }
    switch (m_mouseState) {
    case MouseColumnPick:
    case MouseRowPick:
    case MouseCellPick: {
        const CCellRef cell = HitCell(point, TRUE);
        if (!IsInside(cell))
            return;
        if (cell != m_focusCell) {
            ExtendSelection(cell);
            if (!IsFixed(cell.row, cell.col))
                MoveFocus(cell);
        }
        break;
    }
    case MouseRowSizing:
    case MouseColumnSizing: TrackBand(point); break;
    case MouseDragPending: StartDrag(); break;
    default: break;
    }
    m_lastPoint = point;
}

// The tracking band is inverted twice: once where it was (erasing it), once where it is now.
void CGridCtrl::TrackBand(CPoint point)
{
    InvertBand(m_lastPoint);
    InvertBand(point);
}

// A two-pixel band across the client area at a point: a column border's upright one, a row
// border's flat one.
void CGridCtrl::InvertBand(CPoint at)
{
    CRect client;
    GetClientRect(&client);
    const bool columns = m_mouseState == MouseColumnSizing;
    const CRect band = columns ? CRect(at.x, 0, at.x + 2, client.bottom) : CRect(0, at.y, client.right, at.y + 2);
    grid::ClientContext dc(this);
    if (dc)
        dc.get()->InvertRect(&band);
}

void CGridCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
    m_buttonDown = FALSE;
    ClipCursor(nullptr);
    if (GetCapture() == this) {
        ReleaseCapture();
        KillTimer(kAutoScrollTimer);
    }
    switch (m_mouseState) {
    case MouseEditPending: BeginCellEdit(m_focusCell.row, m_focusCell.col, VK_LBUTTON); break;
    case MouseDragPending: ClearSelection(); break;
    case MouseColumnSizing:
    case MouseRowSizing: EndSizing(point); break;
    default: break;
    }
    m_mouseState = MouseIdle;
    ::SetCursor(Cursor(IDC_ARROW));
    if (IsInside(m_clickDownCell))
        NotifyClick();
}

// The band goes; a border that moved gives its row or column the size from its start to the
// pointer.
void CGridCtrl::EndSizing(CPoint point)
{
    const bool columns = m_mouseState == MouseColumnSizing;
    InvertBand(m_lastPoint);
    if (point == m_clickDownPoint)
        return;
    CPoint origin;
    if (!CellTopLeft(m_clickDownCell.row, m_clickDownCell.col, &origin))
        return;
    if (columns)
        ResizeColumn(m_clickDownCell.col, point.x - origin.x);
    else
        ResizeRow(m_clickDownCell.row, point.y - origin.y);
    UpdateScrollRanges();
    Invalidate();
}

void CGridCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    switch (m_mouseState) {
    case MouseAtColumnEdge:
    case MouseAtRowEdge: FitAtBorder(point); break;
    case MouseIdle:
        if (IsInside(m_clickDownCell) && !IsFixed(m_clickDownCell.row, m_clickDownCell.col)) {
            BeginCellEdit(m_focusCell.row, m_focusCell.col, VK_LBUTTON);
        } else if (m_rowListMode) {
            const CCellRef cell = HitCell(point, TRUE);
            if (!IsInside(cell))
                return;
            if (cell.row >= m_fixedRows && cell.col < m_fixedCols)
                BeginCellEdit(cell.row, cell.col, VK_LBUTTON);
        }
        break;
    default: break;
    }
    CWnd::OnLButtonDblClk(flags, point);
}

// A double click on a border fits the row above or the column left of it to its cells.
void CGridCtrl::FitAtBorder(CPoint point)
{
    const bool columns = m_mouseState == MouseAtColumnEdge;
    const CCellRef cell = HitCell(point, TRUE);
    CPoint origin;
    if (!CellTopLeft(columns ? 0 : cell.row, columns ? cell.col : 0, &origin))
        return;
    if (columns)
        FitColumn(point.x - origin.x <= m_resizeCaptureRange ? cell.col - 1 : cell.col);
    else
        FitRow(point.y - origin.y <= m_resizeCaptureRange ? cell.row - 1 : cell.row);
    Invalidate();
}

BOOL CGridCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (hitTest != HTCLIENT)
        return CWnd::OnSetCursor(wnd, hitTest, message);
    switch (m_mouseState) {
    case MouseAtRowEdge: ::SetCursor(Cursor(IDC_SIZENS)); break;
    case MouseAtColumnEdge: ::SetCursor(Cursor(IDC_SIZEWE)); break;
    case MouseDragActive: break;
    default: ::SetCursor(Cursor(IDC_ARROW)); break;
    }
    return TRUE;
}

void CGridCtrl::OnCaptureChanged(CWnd* wnd)
{
    KillTimer(kAutoScrollTimer);
    if (m_mouseState == MouseDragActive)
        m_mouseState = MouseIdle;
    CWnd::OnCaptureChanged(wnd);
}

// While the mouse selects with the button held beyond the cells, each tick moves the focus a
// cell that way (the key-downs scroll) and extends the selection to the edge of the cells.
void CGridCtrl::OnTimer(UINT_PTR id)
{
    if (id != kAutoScrollTimer) {
        CWnd::OnTimer(id);
        return;
    }
    CPoint point;
    if (!GetCursorPos(&point))
        return;
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    const int fixedHeight = HeaderHeight();
    const int fixedWidth = HeaderWidth();
    const int x = std::clamp<int>(point.x, client.left, client.right);
    const int y = std::clamp<int>(point.y, client.top, client.bottom);
    if (point.y > client.bottom) {
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        ExtendSelection(HitCell(CPoint(x, client.bottom), TRUE));
    } else if (point.y < fixedHeight) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        ExtendSelection(HitCell(CPoint(x, fixedHeight + 1), TRUE));
    }
    if (point.x > client.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        ExtendSelection(HitCell(CPoint(client.right, y), TRUE));
    } else if (point.x < fixedWidth) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        ExtendSelection(HitCell(CPoint(fixedWidth + 1, y), TRUE));
    }
}

// After a click on a cell the owner hears of it as of a control's command.
void CGridCtrl::NotifyClick()
{
    CWnd* owner = GetOwner();
    if (owner && owner->GetSafeHwnd())
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// In list mode a click on a header sorts by its column, ascending first and flipping on a second
// click; otherwise it selects the column (or everything, from the corner).
void CGridCtrl::HeaderRowClicked(CCellRef cell)
{
    if (!IsInside(cell))
        return;
    if (!m_rowListMode) {
        m_mouseState = cell.col < m_fixedCols ? MouseAllPick : MouseColumnPick;
        ExtendSelection(cell);
        return;
    }
    if (!m_sortOnHeaderClick)
        return;
    HCURSOR previous = ::SetCursor(Cursor(IDC_WAIT));
    if (cell.col == m_sortColumn) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortAscending = TRUE;
        m_sortColumn = cell.col;
    }
    SortRowsByText(m_sortColumn, m_sortAscending);
    Invalidate();
    ::SetCursor(previous);
}

void CGridCtrl::HeaderColumnClicked(CCellRef cell)
{
    if (!IsInside(cell))
        return;
    m_mouseState = cell.row < m_fixedRows ? MouseAllPick : MouseRowPick;
    ExtendSelection(cell);
}
