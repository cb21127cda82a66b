// CWnd's dispatcher: each message family in one small function that unpacks the arguments and
// calls the virtual handler.
#include "../gdi/DC.h"
#include "ScrollBar.h"
#include "Menu.h"
#include "Wnd.h"

namespace {

// GET_X_LPARAM and GET_Y_LPARAM sign-extend each 16-bit half, so points left of or above the
// origin stay negative: a low word of 0xFFF6 gives x = -10.
CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }
// WndOf and WndOfL do the same handle-to-object lookup for a handle carried in wParam or in
// lParam; FromHandle may hand back a temporary object, and null when there is no window.
CWnd* WndOf(WPARAM handle) { return CWnd::FromHandle(reinterpret_cast<HWND>(handle)); }
CWnd* WndOfL(LPARAM handle) { return CWnd::FromHandle(reinterpret_cast<HWND>(handle)); }

} // namespace

// The || stops at the first dispatcher that recognizes the message. FALSE means no family had a
// case for it, and *result is left as the caller set it.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return DispatchLifetime(message, wParam, lParam, result) || DispatchPaintAndFocus(message, wParam, lParam, result) ||
           DispatchMouse(message, wParam, lParam, result) || DispatchKeyboard(message, wParam, lParam, result) ||
           DispatchCommands(message, wParam, lParam, result);
}

// Only the cases whose handlers return a value write *result; after a void handler, *result keeps
// whatever the caller put there.
BOOL CWnd::DispatchLifetime(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_NCCREATE: *result = OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;
    case WM_CREATE: *result = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_NCDESTROY: OnNcDestroy(); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    // The short casts keep negative positions negative, for a window partly above or left of its
    // parent: a high word of 0xFFEC gives y = -20.
    case WM_MOVE: OnMove(short(LOWORD(lParam)), short(HIWORD(lParam))); return TRUE;
    case WM_SIZE: OnSize(UINT(wParam), short(LOWORD(lParam)), short(HIWORD(lParam))); return TRUE;
    case WM_SHOWWINDOW: OnShowWindow(BOOL(wParam), UINT(lParam)); return TRUE;
    // In wParam the low word is the activation state and the high word is nonzero when the window
    // is minimized; lParam is the window losing or gaining activation.
    case WM_ACTIVATE: OnActivate(LOWORD(wParam), WndOfL(lParam), HIWORD(wParam)); return TRUE;
    case WM_MOUSEACTIVATE: *result = OnMouseActivate(WndOf(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_ENABLE: OnEnable(BOOL(wParam)); return TRUE;
    case WM_SYSCOMMAND: OnSysCommand(UINT(wParam), lParam); return TRUE;
    case WM_CANCELMODE: OnCancelMode(); return TRUE;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); return TRUE;
    case WM_SETTINGCHANGE: OnSettingChange(UINT(wParam), reinterpret_cast<LPCTSTR>(lParam)); return TRUE;
    case WM_SETFONT: *result = OnSetFont(wParam, lParam); return TRUE;
    case WM_GETFONT: *result = OnGetFont(wParam, lParam); return TRUE;
    default: return FALSE;
    }
}

BOOL CWnd::DispatchPaintAndFocus(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_NCPAINT: OnNcPaint(); return TRUE;
    // The device context comes in wParam and is wrapped by CDC::FromHandle. A nonzero result tells
    // the system that the background has been erased.
    case WM_ERASEBKGND: *result = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); return TRUE;
    case WM_SETFOCUS: OnSetFocus(WndOf(wParam)); return TRUE;
    case WM_KILLFOCUS: OnKillFocus(WndOf(wParam)); return TRUE;
    case WM_CAPTURECHANGED: OnCaptureChanged(WndOfL(lParam)); return TRUE;
    case WM_SETCURSOR: *result = OnSetCursor(WndOf(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    // This point is in screen coordinates, unlike the client-area mouse points.
    case WM_NCHITTEST: *result = OnNcHitTest(PointOf(lParam)); return TRUE;
    case WM_GETDLGCODE: *result = OnGetDlgCode(); return TRUE;
    default: return FALSE;
    }
}

BOOL CWnd::DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // flags is read once for every mouse message. For the non-client messages, the same wParam is
    // the hit-test code that those handlers take.
    const UINT flags = UINT(wParam);
    switch (message) {
    case WM_MOUSEMOVE: OnMouseMove(flags, PointOf(lParam)); return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, PointOf(lParam)); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp(flags, PointOf(lParam)); return TRUE;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, PointOf(lParam)); return TRUE;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, PointOf(lParam)); return TRUE;
    case WM_RBUTTONUP: OnRButtonUp(flags, PointOf(lParam)); return TRUE;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, PointOf(lParam)); return TRUE;
    case WM_MBUTTONDOWN: OnMButtonDown(flags, PointOf(lParam)); return TRUE;
    case WM_MBUTTONUP: OnMButtonUp(flags, PointOf(lParam)); return TRUE;
    // The low word of wParam holds the key flags, and GET_WHEEL_DELTA_WPARAM takes the signed high
    // word, so scrolling one notch toward the user gives -120. The point is in screen coordinates.
    case WM_MOUSEWHEEL:
        *result = OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PointOf(lParam));
        return TRUE;
    case WM_NCMOUSEMOVE: OnNcMouseMove(flags, PointOf(lParam)); return TRUE;
    case WM_NCLBUTTONDOWN: OnNcLButtonDown(flags, PointOf(lParam)); return TRUE;
    case WM_NCLBUTTONUP: OnNcLButtonUp(flags, PointOf(lParam)); return TRUE;
    case WM_NCLBUTTONDBLCLK: OnNcLButtonDblClk(flags, PointOf(lParam)); return TRUE;
    case WM_CONTEXTMENU: OnContextMenu(WndOf(wParam), PointOf(lParam)); return TRUE;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return TRUE;
    default: return FALSE;
    }
}

// In lParam the low word is the repeat count, and the high word holds the scan code and the state
// flags. For WM_CHAR and WM_SYSCHAR, key is a character code rather than a virtual key.
BOOL CWnd::DispatchKeyboard(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    const UINT key = UINT(wParam), repeat = LOWORD(lParam), flags = HIWORD(lParam);
    switch (message) {
    case WM_KEYDOWN: OnKeyDown(key, repeat, flags); return TRUE;
    case WM_KEYUP: OnKeyUp(key, repeat, flags); return TRUE;
    case WM_CHAR: OnChar(key, repeat, flags); return TRUE;
    case WM_SYSKEYDOWN: OnSysKeyDown(key, repeat, flags); return TRUE;
    case WM_SYSKEYUP: OnSysKeyUp(key, repeat, flags); return TRUE;
    case WM_SYSCHAR: OnSysChar(key, repeat, flags); return TRUE;
    default: return FALSE;
    }
}

BOOL CWnd::DispatchCommands(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_TIMER: OnTimer(UINT_PTR(wParam)); return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // bar is null unless lParam names a window with a permanent object that is a CScrollBar; a
        // window's own scroll bars send a zero lParam. Only HIWORD(wParam) carries the position,
        // so it is limited to 16 bits.
        auto* bar = dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
        if (message == WM_HSCROLL)
            OnHScroll(LOWORD(wParam), HIWORD(wParam), bar);
        else
            OnVScroll(LOWORD(wParam), HIWORD(wParam), bar);
        return TRUE;
    }
    // A command that OnCommand takes answers 0; otherwise the answer is that of the default
    // processing.
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            *result = 0;
        else
            *result = Default();
        return TRUE;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_NOTIFY: {
        // notifyResult starts at 0, so a handler that takes the notification without setting a
        // result answers 0.
        LRESULT notifyResult = 0;
        *result = OnNotify(wParam, lParam, &notifyResult) ? notifyResult : Default();
        return TRUE;
    }
    default: return FALSE;
    }
}
