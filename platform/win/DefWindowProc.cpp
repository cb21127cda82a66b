// The window system's default processing of messages, by family.
#include <cstring>

#include "../gdi/DC.h"
#include "../gdi/SysColors.h"
#include "DropFiles.h"
#include "InputState.h"
#include "MenuTracking.h"
#include "NonClient.h"
#include "FrameTracking.h"
#include "ScrollTracking.h"
#include "WindowManager.h"
#include "WindowTable.h"
#include "WinApi.h"

namespace platform {

namespace {

// Handles messages that read or change the text, font and redraw flag stored in the record, and
// closing. Each default family sets `result` only for the messages it takes and returns TRUE for
// them; it returns FALSE for any other, so that DefWindowProc tries the next family.
BOOL DefaultState(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HWND hwnd = record.handle;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The title is taken only when lpszName is a string pointer; an integer resource id
        // (IS_INTRESOURCE) leaves the text as it was.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            record.text = cs->lpszName;
        result = TRUE;
        return TRUE;
    }
    case WM_DROPFILES:
        // Files nobody took: their list is freed.
        DragFinish(reinterpret_cast<HDROP>(wParam));
        result = 0;
        return TRUE;
    case WM_SETTEXT:
        // A null lParam clears the title, and frameNeeded marks the frame for repainting so that
        // the caption shows the new text.
        record.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        record.frameNeeded = TRUE;
        result = TRUE;
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        // With no buffer or a zero size, nothing is written and the result stays 0.
        if (!buffer || wParam == 0)
            return TRUE;
        // At most wParam - 1 characters are copied so that the NUL fits: with a 5-byte buffer and
        // the title "Untitled", n is 4, the buffer holds "Unti" and the result is 4.
        const std::size_t n = std::min<std::size_t>(record.text.size(), wParam - 1);
        std::memcpy(buffer, record.text.data(), n);
        buffer[n] = '\0';
        result = LRESULT(n);
        return TRUE;
    }
    case WM_GETTEXTLENGTH: result = LRESULT(record.text.size()); return TRUE;
    case WM_SETFONT:
        record.font = wParam;
        // The font is only stored; a nonzero lParam also invalidates and erases the whole client
        // area so that it is drawn again.
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_GETFONT: result = LRESULT(record.font); return TRUE;
    // The flag is the inverse of wParam: WM_SETREDRAW with FALSE turns redrawing off.
    case WM_SETREDRAW: record.redrawOff = !wParam; return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return TRUE;
    case WM_CANCELMODE:
        // Only a capture held by this window is released.
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return TRUE;
    default: return FALSE;
    }
}

// Handles activation, keyboard access to the menu bar and context menu, and system commands.
BOOL DefaultActivation(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HWND hwnd = record.handle, parent = record.parent;
    switch (message) {
    case WM_ACTIVATE: {
        HWND focus = GetFocus();
        // The focus is pulled to the window only when it is activated without being minimized
        // (HIWORD zero) and the focus is on neither the window nor one of its descendants, so a
        // child that held the focus keeps it.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && focus != hwnd && !IsChild(hwnd, focus))
            SetFocus(hwnd);
        return TRUE;
    }
    case WM_NCACTIVATE:
        record.captionActive = BOOL(wParam);
        record.frameNeeded = TRUE;
        // The captions of the windows inside a top-level window follow its activation.
        if (!parent) {
            std::vector<HWND> inside;
            // WS_CAPTION spans two style bits, so only windows with both bits set are marked for a
            // frame repaint.
            WindowTable::Instance().CollectSubtree(hwnd, inside);
            for (HWND h : inside)
                if (WindowRecord* r = FindWindowRecord(h); r && r->parent && (r->style & WS_CAPTION) == WS_CAPTION)
                    r->frameNeeded = TRUE;
        }
        result = TRUE;
        return TRUE;
    case WM_MOUSEACTIVATE:
        // The parent answers first; with no parent, or a zero answer, the default is MA_ACTIVATE.
        result = parent ? SendMessage(parent, message, wParam, lParam) : 0;
        if (!result)
            result = MA_ACTIVATE;
        return TRUE;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before comparing.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // The close box's state also governs Alt+F4, because that key is sent here as
            // SC_CLOSE.
            if (CloseBoxEnabled(record))
                SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        case SC_KEYMENU:
            // F10 selects the menu bar; Alt with a letter opens the bar item it names.
            if (!lParam)
                TrackMenuBar(hwnd, -1, TRUE);
            else if (const int item = MenuBarItemForCharacter(hwnd, char(lParam)); item >= 0)
                TrackMenuBar(hwnd, item, TRUE);
            break;
        default: break;
        }
        return TRUE;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set when Alt is held; the command goes to the top-level window, not
        // to the child with the focus.
        if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29)))
            SendMessage(WindowTable::Instance().Root(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)
            SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
        else if (wParam == VK_F10 && GetMenu(WindowTable::Instance().Root(hwnd)))
            SendMessage(WindowTable::Instance().Root(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return TRUE;
    case WM_SYSCHAR:
        // Space is skipped; any other character, as a byte in lParam, makes SC_KEYMENU look up a
        // menu bar item, while a zero lParam means F10.
        if (wParam != ' ' && GetMenu(WindowTable::Instance().Root(hwnd)))
            SendMessage(WindowTable::Instance().Root(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(BYTE(wParam)));
        return TRUE;
    case WM_KEYDOWN:
        // The menu key asks for the context menu of the window with the focus, at no point.
        if (wParam == VK_APPS)
            SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
        return TRUE;
    default: return FALSE;
    }
}

// The client area uses the class cursor, which may be null, and then WM_SETCURSOR sets none.
// Opposite edges share a two-way cursor and opposite corners share a diagonal one; any other hit
// code gets the arrow.
HCURSOR CursorForHit(const WindowRecord& record, int hit)
{
    switch (hit) {
    case HTCLIENT: return record.windowClass ? record.windowClass->info.hCursor : nullptr;
    case HTLEFT:
    case HTRIGHT: return LoadStandardCursor(IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM: return LoadStandardCursor(IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return LoadStandardCursor(IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return LoadStandardCursor(IDC_SIZENESW);
    default: return LoadStandardCursor(IDC_ARROW);
    }
}

BOOL DefaultPointer(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HWND hwnd = record.handle, parent = record.parent;
    switch (message) {
    case WM_NCHITTEST: {
        const CPoint origin = WindowOriginOnScreen(record);
        // lParam carries screen coordinates, which are made relative to the window's top-left
        // corner: screen (150,120) with the origin at (100,100) is tested at (50,20).
        result = NonClientHitTest(record, CPoint(GET_X_LPARAM(lParam) - origin.x, GET_Y_LPARAM(lParam) - origin.y));
        return TRUE;
    }
    case WM_SETCURSOR: {
        // The parent has the first word; a window sets the cursor only for itself.
        if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) {
            result = TRUE;
            return TRUE;
        }
        // wParam names the window under the pointer, so an ancestor asked by a child returns
        // without setting a cursor and with result 0, which lets the child set its own.
        if (reinterpret_cast<HWND>(wParam) != hwnd)
            return TRUE;
        // The hit code is read as a signed short, so negative codes stay negative and fall to the
        // arrow.
        if (HCURSOR cursor = CursorForHit(record, short(LOWORD(lParam))))
            SetCursor(cursor);
        result = TRUE;
        return TRUE;
    }
    case WM_RBUTTONUP: {
        // A right click asks for the context menu at the pointer.
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP carries client coordinates, while WM_CONTEXTMENU carries screen ones.
        ClientToScreen(hwnd, &screen);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
        return TRUE;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // These messages pass up the parent chain; a top-level window leaves the result at 0.
        if (parent)
            result = SendMessage(parent, message, wParam, lParam);
        return TRUE;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            TrackScrollBar(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        else if (wParam == HTCLOSE)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam == HTMENU) {
            const CPoint origin = WindowOriginOnScreen(record);
            const int item =
                ItemAt(MenuBarItemRects(record), CPoint(GET_X_LPARAM(lParam) - origin.x, GET_Y_LPARAM(lParam) - origin.y));
            if (item >= 0)
                TrackMenuBar(hwnd, item, FALSE);
        }
        else if (IsFrameHit(int(wParam)))
            TrackWindowFrame(hwnd, int(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return TRUE;
    case WM_NCLBUTTONDBLCLK:
        // A caption double-click toggles between maximized and restored only for a window with a
        // maximize box.
        if (wParam == HTCAPTION && (record.style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, (record.style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return TRUE;
    default: return FALSE;
    }
}

// A class brush is a real brush, or a system colour index + 1.
void FillWithClassBrush(CDC& dc, HBRUSH brush, const CRect& area)
{
    const auto value = reinterpret_cast<uintptr_t>(brush);
    // Values from 1 to COLOR_MENUBAR + 1 are colour indexes plus one, so (HBRUSH)(COLOR_WINDOW +
    // 1) fills with the system window colour; larger values are used as brush handles.
    if (value > 0 && value <= uintptr_t(COLOR_MENUBAR) + 1) {
        dc.FillRect(&area, CBrush::FromHandle(GetSysColorBrush(int(value) - 1)));
        return;
    }
    if (CBrush* real = CBrush::FromHandle(brush))
        dc.FillRect(&area, real);
}

BOOL DefaultPaint(WindowRecord& record, UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    HWND hwnd = record.handle;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // Beginning and ending the paint without drawing validates the update region, so the same
        // WM_PAINT does not come again.
        if (BeginPaint(hwnd, &paint))
            EndPaint(hwnd, &paint);
        return TRUE;
    }
    case WM_NCPAINT: PaintNonClient(record); return TRUE;
    case WM_ERASEBKGND: {
        HBRUSH brush = record.windowClass ? record.windowClass->info.hbrBackground : nullptr;
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        // Without a class brush or a DC, nothing is erased and the result stays 0.
        if (!brush || !dc)
            return TRUE;
        CRect area;
        // Only the clip box is filled, so the erase touches just the area being repainted.
        dc->GetClipBox(&area);
        FillWithClassBrush(*dc, brush, area);
        result = TRUE;
        return TRUE;
    }
    default: return FALSE;
    }
}

} // namespace

} // namespace platform

// Windows that have no record get 0. The families are tried in order and the first one that claims
// the message supplies the result; a message that none of them claims also returns 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    platform::WindowRecord* record = platform::FindWindowRecord(hwnd);
    if (!record)
        return 0;
    LRESULT result = 0;
    if (platform::DefaultState(*record, message, wParam, lParam, result) ||
        platform::DefaultActivation(*record, message, wParam, lParam, result) ||
        platform::DefaultPointer(*record, message, wParam, lParam, result) ||
        platform::DefaultPaint(*record, message, wParam, lParam, result))
        return result;
    return 0;
}
