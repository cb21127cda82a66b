/*
 * Wraps an edit control window: Create makes a window of the "Edit" class through
 * CreateControlWindow, and every other method turns its arguments into a message to that window
 * and its reply into a return value, so all state lives in the control itself.
 */
#include "Edit.h"

#include "ControlState.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return platform::CreateControlWindow(*this, "Edit", "", style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
    if (!noScroll)
        SendMessage(EM_SCROLLCARET);
}

// Both edges are read as signed words, so a word of 0xFFFF becomes -1; for example MAKELONG(0, -1)
// selects from 0 to the end of the text.
void CEdit::SetSel(DWORD selection, BOOL noScroll) { SetSel(short(LOWORD(selection)), short(HIWORD(selection)), noScroll); }
// Start and end are packed into 16 bits each, so GetSel(int&, int&) is the call that reads larger
// positions whole.
DWORD CEdit::GetSel() const { return DWORD(SendMessage(EM_GETSEL)); }

void CEdit::GetSel(int& start, int& end) const
{
    DWORD first = 0, last = 0;
    // The control writes the full start and end through the two pointers.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = int(first);
    end = int(last);
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL canUndo) { SendMessage(EM_REPLACESEL, WPARAM(canUndo), reinterpret_cast<LPARAM>(text)); }
void CEdit::LimitText(int maxChars) { SendMessage(EM_LIMITTEXT, WPARAM(maxChars)); }
UINT CEdit::GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, WPARAM(modified)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(readOnly))); }
int CEdit::GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
void CEdit::Clear() { SendMessage(WM_CLEAR); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }

CPoint CEdit::PosFromChar(UINT index) const
{
    const LRESULT position = SendMessage(EM_POSFROMCHAR, WPARAM(index));
    // -1 means the index lies at or past the end of the text; otherwise both words are read as
    // signed, so a character scrolled out on the left gives a negative x.
    if (position == -1)
        return CPoint(-1, -1);
    return CPoint(short(LOWORD(position)), short(HIWORD(position)));
}
