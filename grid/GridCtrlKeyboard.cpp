// The keyboard: moving the focus cell with the arrows, Tab, the page keys, Home and End; Delete;
// the clipboard shortcuts; and typing, which opens the editor on the focus cell.
#include <algorithm>

#include "GridCtrl.h"

namespace {

bool Held(int key) { return GetKeyState(key) < 0; }

} // namespace

UINT CGridCtrl::OnGetDlgCode()
{
    if (m_tabMovesFocus && !Held(VK_CONTROL))
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void CGridCtrl::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    if (!IsInside(m_focusCell)) {
        CWnd::OnKeyDown(key, repeatCount, flags);
        return;
    }
    const bool shift = Held(VK_SHIFT);
    const bool ctrl = Held(VK_CONTROL);
    if (ctrl && (key == 'C' || key == VK_INSERT))
        CmdCopy();
    if (ctrl && key == 'X')
        CmdCut();
    if ((ctrl && key == 'V') || (shift && key == VK_INSERT))
        CmdPaste();
    if (ctrl && key == 'A')
        CmdSelectAll();

    const KeyMove move = NextCellForKey(key, shift);
    if (!move.handled)
        CWnd::OnKeyDown(key, repeatCount, flags);
    const CCellRef next = move.next;
    if (next == m_focusCell || !IsInside(next))
        return;
    // A key that moves the focus while the mouse rests selects too: Shift extends from the
    // selection's start cell, any other move starts anew.
    if (m_mouseState == MouseIdle) {
        m_previousSelection.Clear();
        m_mouseState = m_rowListMode ? MouseRowPick : MouseCellPick;
        if (!shift || key == VK_TAB)
            m_selectionStartCell = next;
        ExtendSelection(next);
        m_mouseState = MouseIdle;
    }
    MoveFocus(next);
    if (IsCellShown(next.row, next.col))
        return;
    ScrollIntoView(next.row, next.col);
    ScrollAfterKey(key, shift, move.wrapped);
    Invalidate();
}

// Where a key takes the focus cell; `handled` is false for keys left to the default processing.
CGridCtrl::KeyMove CGridCtrl::NextCellForKey(UINT key, bool shift)
{
    KeyMove move;
    CCellRef& next = move.next;
    next = m_focusCell;
    const int lastRow = RowTotal() - 1;
    const int lastCol = ColumnTotal() - 1;
    switch (key) {
    case VK_TAB:
        if (shift) {
            if (next.col > m_fixedCols) {
                --next.col;
            } else if (next.col == m_fixedCols && next.row > m_fixedRows) {
                --next.row;
                next.col = lastCol;
                move.wrapped = true;
            } else {
                move.handled = false;
            }
        } else {
            if (next.col < lastCol) {
                ++next.col;
            } else if (next.row < lastRow) {
                ++next.row;
                next.col = m_fixedCols;
                move.wrapped = true;
            } else {
                move.handled = false;
            }
        }
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // The focus moves as far as the page scrolled; to the first or last row when nothing did.
        const int before = FirstScrolledCell().row;
        SendMessage(WM_VSCROLL, MAKEWPARAM(key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0), 0);
        const int moved = FirstScrolledCell().row - before;
        if (key == VK_PRIOR)
            next.row = moved == 0 ? m_fixedRows : std::max(m_fixedRows, next.row + moved);
        else
            next.row = moved == 0 ? lastRow : std::min(lastRow, next.row + moved);
        break;
    }
    case VK_END:
        SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
        next.row = lastRow;
        break;
    case VK_HOME:
        SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
        next.row = m_fixedRows;
        break;
    case VK_LEFT:
        if (next.col > m_fixedCols)
            --next.col;
        break;
    case VK_UP:
        if (next.row > m_fixedRows)
            --next.row;
        break;
    case VK_RIGHT:
        if (next.col < lastCol)
            ++next.col;
        break;
    case VK_DOWN:
        if (next.row < lastRow)
            ++next.row;
        break;
    case VK_DELETE: DeleteFocusText(); break;
    default: move.handled = false; break;
    }
    return move;
}

// Delete empties an editable focus cell as an edit would, without the owner's edit hook.
void CGridCtrl::DeleteFocusText()
{
    const CCellRef cell = m_focusCell;
    if (!CanEditCell(cell.row, cell.col))
        return;
    NotifyParent(LVN_BEGINLABELEDIT, cell.row, cell.col);
    SetCellText(cell.row, cell.col, "");
    MarkModified(TRUE, cell.row, cell.col);
    NotifyParent(LVN_ENDLABELEDIT, cell.row, cell.col);
    RepaintCell(cell.row, cell.col);
}

// After a key brought a hidden cell into view, one more step the way the key went; a wrapping
// Tab goes to the far end of the row it reached.
void CGridCtrl::ScrollAfterKey(UINT key, bool shift, bool wrapped)
{
    const auto scroll = [this](UINT message, UINT code) { SendMessage(message, MAKEWPARAM(code, 0), 0); };
    switch (key) {
    case VK_LEFT: scroll(WM_HSCROLL, SB_LINELEFT); break;
    case VK_RIGHT: scroll(WM_HSCROLL, SB_LINERIGHT); break;
    case VK_UP: scroll(WM_VSCROLL, SB_LINEUP); break;
    case VK_DOWN: scroll(WM_VSCROLL, SB_LINEDOWN); break;
    case VK_TAB:
        if (shift && wrapped) {
            scroll(WM_VSCROLL, SB_LINEUP);
            SetScrollPos(SB_HORZ, m_maxHorizontalScroll);
        } else if (shift) {
            scroll(WM_HSCROLL, SB_LINELEFT);
        } else if (wrapped) {
            scroll(WM_VSCROLL, SB_LINEDOWN);
            SetScrollPos(SB_HORZ, 0);
        } else {
            scroll(WM_HSCROLL, SB_LINERIGHT);
        }
        break;
    default: break;
    }
}

// Typing on the focus cell opens the editor with the character typed; Tab is left to move the
// focus when it does so.
void CGridCtrl::OnChar(UINT ch, UINT repeatCount, UINT flags)
{
    if (!Held(VK_CONTROL) && m_mouseState == MouseIdle && !(m_tabMovesFocus && ch == '\t'))
        BeginCellEdit(m_focusCell.row, m_focusCell.col, ch);
    CWnd::OnChar(ch, repeatCount, flags);
}
