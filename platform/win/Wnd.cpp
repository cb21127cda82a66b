// CWnd: creation and destruction, and the member forms of the window functions.
#include "Menu.h"
#include "Wnd.h"

#include <set>

#include "../gdi/DC.h"
#include "../gdi/Font.h"
#include "../gdi/GdiTypes.h"
#include "DropFiles.h"
#include "Painting.h"
#include "WindowManager.h"
#include "WindowTable.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

// The class used when a window is created without a class name.
LPCTSTR DefaultWindowClass()
{
    // The class uses DefWindowProc, receives double-click messages and shows the arrow cursor.
    static const char* name = "AfxWnd";
    WNDCLASS info;
    info.style = CS_DBLCLKS;
    info.lpfnWndProc = ::DefWindowProc;
    info.hCursor = LoadStandardCursor(IDC_ARROW);
    info.lpszClassName = name;
    AfxRegisterClass(&info);
    return name;
}

// Contexts handed out by GetDC and GetWindowDC, so ReleaseDC deletes only those.
std::set<CDC*>& HandedOutContexts()
{
    // The set is allocated and never freed, so it is still usable during static destruction.
    static auto& contexts = *new std::set<CDC*>;
    return contexts;
}

} // namespace

CWnd::CWnd() = default;

// These objects carry the HWND_ insertion values in m_hWnd, to be passed as insertAfter to
// SetWindowPos.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::~CWnd()
{
    // The window is destroyed only when this object is the one permanently attached to the handle;
    // any other wrapper just detaches.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    Detach();
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context)
{
    // WS_CHILD is always added, the id travels in hMenu as CreateWindowEx expects for children,
    // and the creation context is passed as the create parameter.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(uintptr_t(id)), context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    // A CWnd that already has a window fails without calling PostNcDestroy.
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = LONG(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.lpCreateParams = param;
    // PostNcDestroy also runs when PreCreateWindow refuses, since no window was ever made.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    BOOL attached = FALSE;
    HWND hwnd = platform::CreateWindowFor(cs, this, &attached);
    // A window that never came to exist sent no WM_NCDESTROY, so the object is told here.
    if (!attached)
        PostNcDestroy();
    return hwnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param)
{
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(uintptr_t(id)),
                    param);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = DefaultWindowClass();
    return TRUE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) const
{
    // Children are visited in z-order; each child gets the message before its own descendants do,
    // and the deep walk goes through FromHandle wrappers.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessage(child, message, wParam, lParam);
        if (deep)
            if (CWnd* wnd = FromHandle(child))
                wnd->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

DWORD CWnd::GetStyle() const { return DWORD(GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return DWORD(GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    // For example, ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED) on a window without a vertical bar
    // sets the bit, then marks the frame through SetWindowPos. An unchanged style returns FALSE
    // and sends nothing.
    const DWORD style = GetStyle(), changed = (style & ~remove) | add;
    if (style == changed)
        return FALSE;
    SetWindowLongPtr(m_hWnd, GWL_STYLE, LONG_PTR(changed));
    // With swpFlags at 0 only the stored style changes; nothing is laid out again.
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags)
{
    const DWORD style = GetExStyle(), changed = (style & ~remove) | add;
    if (style == changed)
        return FALSE;
    SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, LONG_PTR(changed));
    // The same as ModifyStyle, applied to the extended style.
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return int(SetWindowLongPtr(m_hWnd, GWL_ID, id)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const
{
    // The search is depth-first in z-order. With onlyPermanent, a matching child that has no
    // permanent object is skipped, but its descendants are still searched.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == id && (!onlyPermanent || FromHandlePermanent(child)))
            return FromHandle(child);
        if (CWnd* wnd = FromHandle(child); wnd && (wnd = wnd->GetDescendantWindow(id, onlyPermanent)))
            return wnd;
    }
    return nullptr;
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* newParent) { return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr)); }
// Without an owner set through SetOwner, the parent stands in; this owner is kept in the object,
// not in the window system.
CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }
void CWnd::SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : nullptr; }

CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    // The loop climbs until GetParent returns null, so a top-level window returns itself.
    for (HWND up = ::GetParent(top); up; up = ::GetParent(up))
        top = up;
    return FromHandle(top);
}

CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPTSTR buffer, int bufferSize) const { return ::GetWindowText(m_hWnd, buffer, bufferSize); }

void CWnd::GetWindowText(CString& text) const
{
    const int length = GetWindowTextLength();
    // The buffer holds length characters, and length + 1 leaves room for the terminator that
    // GetWindowText counts; ReleaseBuffer then takes the text's real length.
    char* buffer = text.GetBuffer(length);
    ::GetWindowText(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // A null font sends a null handle; redraw goes in lParam, as WM_SETFONT expects.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), redraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // The framework's special insert-after windows (wndTop, wndTopMost, ...) carry the HWND_
    // values in m_hWnd.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    // A null rect does nothing.
    if (rect)
        ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

// The rectangle is converted as two points, top-left then bottom-right, in place.
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    CWnd* around = alternateOwner ? alternateOwner : GetParent();
    CRect area, self;
    // A top-level window is centred over the other window's screen rectangle, a child within its
    // parent's client rectangle (the coordinates its position is given in), and with nothing to
    // centre over, on the full screen. For example, an 800 by 600 area and a 200 by 100 window
    // give (300, 250); the result is not kept on screen.
    if (around && !(GetStyle() & WS_CHILD))
        around->GetWindowRect(&area);
    else if (around)
        around->GetClientRect(&area);
    else
        area = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    GetWindowRect(&self);
    ::SetWindowPos(m_hWnd, nullptr, area.left + (area.Width() - self.Width()) / 2,
                   area.top + (area.Height() - self.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::DragAcceptFiles(BOOL accept) { ::DragAcceptFiles(m_hWnd, accept); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL erase) { return ::GetUpdateRect(m_hWnd, rect, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, void* region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }
void CWnd::ScrollWindow(int dx, int dy, LPCRECT rect, LPCRECT clip) { ::ScrollWindow(m_hWnd, dx, dy, rect, clip); }
void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, redraw); }

CDC* CWnd::GetDC()
{
    auto* dc = new CDC;
    // Each call allocates a new context for the client area (FALSE) or, in GetWindowDC, the whole
    // window (TRUE); each one must be given back to ReleaseDC.
    if (!platform::AttachWindowSurface(m_hWnd, *dc, FALSE, nullptr)) {
        delete dc;
        return nullptr;
    }
    HandedOutContexts().insert(dc);
    return dc;
}

CDC* CWnd::GetWindowDC()
{
    auto* dc = new CDC;
    if (!platform::AttachWindowSurface(m_hWnd, *dc, TRUE, nullptr)) {
        delete dc;
        return nullptr;
    }
    HandedOutContexts().insert(dc);
    return dc;
}

int CWnd::ReleaseDC(CDC* dc)
{
    // Contexts not handed out here, or already released, return 0 and are neither detached nor
    // deleted; erasing first makes a second release of the same pointer return 0.
    if (!dc || !HandedOutContexts().erase(dc))
        return 0;
    platform::DetachWindowSurface(*dc);
    delete dc;
    return 1;
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    // The result ignores ::SetScrollInfo and is TRUE whenever the window still exists and info was
    // given.
    return IsWindow(m_hWnd) && info;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    if (!info)
        return FALSE;
    // The caller's fMask is replaced by mask.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) { ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw); }
void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const { ::GetScrollRange(m_hWnd, bar, minPos, maxPos); }

int CWnd::GetScrollLimit(int bar) const
{
    SCROLLINFO info;
    if (!GetScrollInfo(bar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    // The limit is max minus (page - 1), never below min; for example, a range of 0 to 99 with a
    // page of 10 gives 90, and a page of 0 gives 99. If the info cannot be read, the limit is 0.
    return std::max(info.nMin, info.nMax - std::max(int(info.nPage) - 1, 0));
}

void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, int(bar), show); }
// This shows or hides the window's own scroll bar.
void CWnd::EnableScrollBarCtrl(int bar, BOOL enable) { ::ShowScrollBar(m_hWnd, bar, enable); }
BOOL CWnd::EnableScrollBar(int bar, UINT arrows) { return ::EnableScrollBar(m_hWnd, bar, arrows); }

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }
