// CWnd's handlers as they stand in the base class: most run the default processing; the
// command and notification handlers route to the sending control and then to OnCmdMsg.
#include "CmdUI.h"
#include "Wnd.h"

// Default's answer is passed through; a FALSE answer to WM_NCCREATE makes window creation fail.
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return BOOL(Default()); }
// An override that returns -1 makes creation fail, and CreateEx then gets no window.
int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
void CWnd::OnDestroy() { Default(); }

// The order matters. The default processing runs while the handle is still attached. Detach then
// separates the object from the handle. PostNcDestroy comes last because it may delete this, so
// nothing may touch members after it.
void CWnd::OnNcDestroy()
{
    Default();
    Detach();
    PostNcDestroy();
}

// The base object does not own itself, so it stays alive after its window ends.
void CWnd::PostNcDestroy() {}
void CWnd::OnClose() { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return int(Default()); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
LRESULT CWnd::OnSetFont(WPARAM, LPARAM) { return Default(); }
LRESULT CWnd::OnGetFont(WPARAM, LPARAM) { return Default(); }

void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }

void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
UINT CWnd::OnGetDlgCode() { return UINT(Default()); }

void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }

void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }

// The base class never takes a child's notification, so OnCommand and OnNotify go on to OnCmdMsg.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // wParam holds the command id in its low word and the notification code in its high word;
    // lParam is the control's handle, or zero for menus and accelerators.
    const UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (control) {
        // The child's result is thrown away because WM_COMMAND always answers 0 here once it is
        // taken.
        LRESULT ignored = 0;
        CWnd* child = FromHandlePermanent(control);
        if (child && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
    } else {
        // An accelerator sends 1 in the high word; forcing CN_COMMAND routes menu and accelerator
        // commands alike.
        code = CN_COMMAND; // menus and accelerators
        // A command that became disabled since its menu was shown (or that an accelerator sends)
        // is not carried out.
        CCmdUI state(id);
        // The enabled state counts only when some update handler answered. With no handler, for
        // example for a menu id of 100 that nobody updates, the command goes on to run.
        if (OnCmdMsg(id, int(CN_UPDATE_COMMAND_UI), &state, nullptr) && !state.m_bEnabled)
            return TRUE;
    }
    // FALSE means no target took the command, and DispatchCommands then runs the default
    // processing.
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // A null header returns FALSE, which leads to the default processing.
    if (!header)
        return FALSE;
    CWnd* child = FromHandlePermanent(header->hwndFrom);
    if (child && child->OnChildNotify(WM_NOTIFY, 0, lParam, result))
        return TRUE;
    AFX_NOTIFY notify{result, header};
    // The routing code puts the notification code in the low word and WM_NOTIFY (equal to
    // CN_NOTIFY) in the high word. MAKELONG keeps only 16 bits of the code, so (UINT)-2 becomes
    // 0x004EFFFE.
    return OnCmdMsg(UINT(header->idFrom), int(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
}
