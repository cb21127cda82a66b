// Starting an in-place edit on a cell, and taking its end back into the cell: the editor's
// notification, the owner's edit hook, and going on in the next cell for Tab and the movement
// keys. And the title tip that shows a cut-off cell's whole text.
#include "CellEditor.h"
#include "CellTip.h"
#include "GridCtrl.h"

void CGridCtrl::BeginCellEdit(int row, int col, UINT firstChar)
{
    HideCellTip();
    if (IsInside(row, col))
        ScrollIntoView(row, col);
    CRect rect;
    if (!IsInside(row, col) || !CanEditCell(row, col) || !IsCellShown(row, col) || !CellBounds(row, col, &rect))
        return;
    NotifyParent(LVN_BEGINLABELEDIT, row, col);
    const CString text = CellText(row, col);
    const UINT format = CellFormat(row, col);
    const DWORD alignment = (format & DT_RIGHT) ? ES_RIGHT : (format & DT_CENTER) ? ES_CENTER : ES_LEFT;
    MakeCellEditor(rect, alignment, kCellEditorId, row, col, text, firstChar);
}

CWnd* CGridCtrl::MakeCellEditor(const CRect& rect, DWORD style, UINT id, int row, int col, LPCTSTR text,
                                UINT firstChar)
{
    return CCellEditor::Open(this, rect, style, id, row, col, text, firstChar);
}

// An edit that changed the text marks the cell modified; the caller repaints.
void CGridCtrl::EditFinished(int row, int col, LPCTSTR text)
{
    if (CellText(row, col) == text)
        return;
    MarkModified(TRUE, row, col);
    SetCellText(row, col, text);
}

BOOL CGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == UINT(LVN_ENDLABELEDIT) && wParam == kCellEditorId) {
        EndCellEdit(*reinterpret_cast<const GridEditNotify*>(lParam));
        *result = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

// The text goes into the cell through the owner's hook; Tab and the movement keys go on to the
// cell they lead to and edit it.
void CGridCtrl::EndCellEdit(const GridEditNotify& note)
{
    if (!GetSafeHwnd())
        return;
    const int row = note.item.row;
    const int col = note.item.col;
    const CString text = note.item.text;
    const UINT key = UINT(note.item.value);
    EditFinished(row, col, text);
    MarkCellDirty(CCellRef(row, col));
    NotifyParent(LVN_ENDLABELEDIT, row, col);
    switch (key) {
    case VK_TAB:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        OnKeyDown(key, 1, 0);
        BeginCellEdit(m_focusCell.row, m_focusCell.col, key);
        break;
    default: break;
    }
}

// The tip for the cell under the pointer: over the cell's text, while the pointer stays in the
// cell, in the cell's font; it shows only when the text does not fit.
void CGridCtrl::ShowCellTip(CPoint point)
{
    if (!m_tip)
        return;
    const CCellRef cell = HitCell(point, TRUE);
    CRect text, bounds;
    if (!CellTextBounds(cell.row, cell.col, &text) || !CellBounds(cell.row, cell.col, &bounds))
        return;
    m_tip->ShowTip(text, CellText(cell.row, cell.col), 0, &bounds, CellFont(cell.row, cell.col));
}

void CGridCtrl::HideCellTip()
{
    if (m_tip)
        m_tip->HideTip();
}

// A key pressed while the tip is up goes to the tip first, which hides and hands it back.
BOOL CGridCtrl::PreTranslateMessage(MSG* msg)
{
    if (m_tip && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && m_tip->GetSafeHwnd() &&
        m_tip->IsWindowVisible())
        return m_tip->PreTranslateMessage(msg);
    return CWnd::PreTranslateMessage(msg);
}
