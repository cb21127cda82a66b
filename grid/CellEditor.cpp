#include "CellEditor.h"

#include "GridEditNotify.h"
#include "platform/win/ClientDC.h"

CCellEditor::CCellEditor(CWnd* grid, const CRect& rect, int row, int col, LPCTSTR text, UINT firstChar)
    : m_grid(grid), m_row(row), m_col(col), m_initialText(text), m_exitOnArrows(firstChar != VK_LBUTTON), m_rect(rect)
{
}

CCellEditor* CCellEditor::Open(CWnd* grid, const CRect& rect, DWORD alignment, UINT id, int row, int col,
                               LPCTSTR text, UINT firstChar)
{
    auto* editor = new CCellEditor(grid, rect, row, col, text, firstChar);
    // A window that cannot be made takes its object with it.
    if (!editor->Create(alignment | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, grid, id))
        return nullptr;
    editor->Start(firstChar);
    return editor;
}

void CCellEditor::Start(UINT firstChar)
{
    SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(m_grid->SendMessage(WM_GETFONT))), FALSE);
    SetWindowText(m_initialText);
    SetFocus();
    const int end = m_initialText.GetLength();
    switch (firstChar) {
    case VK_LBUTTON:
    case VK_RETURN: SetSel(end, end); break;
    case VK_BACK:
        SetSel(end, end);
        SendMessage(WM_CHAR, VK_BACK, 1);
        break;
    default:
        // Tab, space and the movement keys (32 to 40) select the text; any other character
        // replaces it.
        SetSel(0, -1);
        if (firstChar != VK_TAB && (firstChar < 32 || firstChar > 40))
            SendMessage(WM_CHAR, firstChar, 1);
        break;
    }
}

BOOL CCellEditor::PreTranslateMessage(MSG* msg)
{
    // Menu mnemonics do not fire while a cell is edited.
    if (msg->message == WM_SYSCHAR)
        return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

UINT CCellEditor::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CCellEditor::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (m_exitOnArrows || GetKeyState(VK_CONTROL) < 0) {
            Leave(key);
            return;
        }
        break;
    default: break;
    }
    CEdit::OnKeyDown(key, repeatCount, flags);
}

void CCellEditor::OnChar(UINT ch, UINT repeatCount, UINT flags)
{
    switch (ch) {
    case VK_TAB:
    case VK_RETURN: Leave(ch); return;
    case VK_ESCAPE:
        SetWindowText(m_initialText);
        Leave(VK_ESCAPE);
        return;
    default: break;
    }
    CEdit::OnChar(ch, repeatCount, flags);
    WidenForText();
}

void CCellEditor::Leave(UINT key)
{
    m_lastKey = key;
    m_grid->SetFocus();
}

// Text that no longer fits widens the editor, with room for two more characters, up to the
// grid's right edge; beyond it the text scrolls.
void CCellEditor::WidenForText()
{
    CString text;
    GetWindowText(text);
    text += "  ";
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(GetFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(previous);
    if (width <= m_rect.Width())
        return;
    CRect client;
    m_grid->GetClientRect(&client);
    m_rect.right = std::min<LONG>(m_rect.left + width, client.right);
    MoveWindow(&m_rect);
}

// However the focus goes, the edit ends: the grid (the owner, or the parent) gets the cell, the
// text and the key that ended it, and the editor closes once the message is handled.
void CCellEditor::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    GridEditNotify note;
    note.hdr.hwndFrom = GetSafeHwnd();
    note.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    note.hdr.code = UINT(LVN_ENDLABELEDIT);
    note.item.row = m_row;
    note.item.col = m_col;
    note.item.mask = CELLMASK_TEXT | CELLMASK_VALUE;
    GetWindowText(note.item.text);
    note.item.value = LPARAM(m_lastKey);
    const HWND self = GetSafeHwnd();
    if (CWnd* target = GetOwner())
        target->SendMessage(WM_NOTIFY, WPARAM(note.hdr.idFrom), reinterpret_cast<LPARAM>(&note));
    if (::IsWindow(self))
        PostMessage(WM_CLOSE);
}

void CCellEditor::PostNcDestroy() { delete this; }
