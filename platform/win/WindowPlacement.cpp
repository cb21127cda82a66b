// Where windows are: placement, showing and hiding, coordinates, and finding the window at a
// point.
#include <algorithm>

#include "../core/ScreenArea.h"
#include "Focus.h"
#include "NonClient.h"
#include "Painting.h"
#include "WindowManager.h"
#include "SystemMetrics.h"
#include "WindowTable.h"
#include "WinApi.h"

namespace platform {

// For example, with a work area of (0, 0, 1920, 1040), no owner and a size of 400 by 300, the
// result is (760, 370). The min is applied before the max, so a popup wider than the work area
// (2000 wide gives min(x, -80)) ends up at work.left, keeping its top-left corner visible.
CPoint CentredOverOwner(HWND owner, CSize size)
{
    const CRect work = ScreenArea::Current().work;
    CRect around = work;
    HWND top = owner && IsWindow(owner) ? WindowTable::Instance().Root(owner) : nullptr;
    if (top && IsWindowVisible(top) && !IsIconic(top))
        GetWindowRect(top, &around);
    CPoint at(around.left + (around.Width() - size.cx) / 2, around.top + (around.Height() - size.cy) / 2);
    at.x = std::max<LONG>(work.left, std::min<LONG>(at.x, work.right - size.cx));
    at.y = std::max<LONG>(work.top, std::min<LONG>(at.y, work.bottom - size.cy));
    return at;
}

// WindowOriginOnScreen and ClientOriginOnScreen recurse into each other up the parent chain; a
// top-level rect is already in screen coordinates. For example, a child at (10, 20) in a parent
// whose client origin is (100, 150) on screen sits at (110, 170).
CPoint WindowOriginOnScreen(const WindowRecord& record)
{
    CPoint origin = record.rect.TopLeft();
    if (const WindowRecord* parent = FindWindowRecord(record.parent))
        origin += CSize(ClientOriginOnScreen(*parent).x, ClientOriginOnScreen(*parent).y);
    return origin;
}

CPoint ClientOriginOnScreen(const WindowRecord& record)
{
    const CPoint window = WindowOriginOnScreen(record);
    const CRect client = ClientAreaInWindow(record);
    return CPoint(window.x + client.left, window.y + client.top);
}

// The client origin in the coordinates WM_MOVE reports: the parent's client area, or the screen.
static CPoint ReportedClientOrigin(const WindowRecord& record)
{
    // record.rect is relative to the parent's client area for a child and to the screen otherwise,
    // so no parent chain is walked here.
    const CRect client = ClientAreaInWindow(record);
    return CPoint(record.rect.left + client.left, record.rect.top + client.top);
}

void ApplyWindowRect(HWND hwnd, const CRect& rect, UINT sizeType, BOOL forceSize)
{
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return;
    const CRect oldClient = record->laidOutClient;
    // The old origin is computed as ReportedClientOrigin would have given it before the rect
    // changes, so the two can be compared.
    const CPoint oldOrigin = record->rect.TopLeft() + CSize(oldClient.left, oldClient.top);
    const CSize oldWindowSize = record->rect.Size();
    record->rect = rect;
    // An inverted rectangle is reduced to zero width or height at its left and top edges.
    record->rect.right = std::max(rect.right, rect.left);
    record->rect.bottom = std::max(rect.bottom, rect.top);
    const CRect newClient = ClientAreaInWindow(*record);
    record->laidOutClient = newClient;
    // The surface is rebuilt only when the window size or client layout changed; it is given the
    // old client area so that it can keep the existing client pixels.
    if (record->rect.Size() != oldWindowSize || oldClient != newClient)
        ResizeSurface(*record, oldClient);
    // With forceSize both messages go out even when nothing changed. MAKELPARAM keeps only 16 bits
    // of each coordinate.
    const BOOL sized = forceSize || oldClient.Size() != newClient.Size();
    const BOOL moved = forceSize || ReportedClientOrigin(*record) != oldOrigin;
    if (sized)
        SendMessage(hwnd, WM_SIZE, sizeType, MAKELPARAM(newClient.Width(), newClient.Height()));
    // A WM_SIZE handler may have destroyed the window, so WM_MOVE is sent only if it still exists.
    if (!(record = FindWindowRecord(hwnd)))
        return;
    if (moved) {
        const CPoint origin = ReportedClientOrigin(*record);
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
}

void FrameChanged(HWND hwnd)
{
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return;
    record->frameNeeded = TRUE;
    // The unchanged rect is reapplied so the client area is recomputed from the new frame; WM_SIZE
    // and WM_MOVE follow only if the client area actually changed.
    ApplyWindowRect(hwnd, record->rect, IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED);
}

static UINT CurrentSizeType(const WindowRecord& record)
{
    // When both bits are set, minimised takes precedence.
    if (record.style & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    return (record.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

static void MakeVisible(HWND hwnd, BOOL activate)
{
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return;
    if (!(record->style & WS_VISIBLE)) {
        // WM_SHOWWINDOW is sent while the window is still marked hidden; the whole window is then
        // invalidated with erase, and its frame redrawn.
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(record = FindWindowRecord(hwnd)))
            return;
        record->style |= WS_VISIBLE;
        record->frameNeeded = TRUE;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    // Only windows without a parent are activated, and this happens even when the window was
    // already visible.
    if (activate && !record->parent)
        Activate(hwnd, WA_ACTIVE);
}

static void Hide(HWND hwnd)
{
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !(record->style & WS_VISIBLE))
        return;
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (!(record = FindWindowRecord(hwnd)))
        return;
    record->style &= ~DWORD(WS_VISIBLE);
    // Unlike destruction, hiding passes FALSE to LeaveWindow.
    LeaveWindow(hwnd, FALSE);
}

// The area a maximised window fills: its parent's client area, or the screen's work area.
static CRect MaximisedRect(const WindowRecord& record)
{
    // A maximised child fills its parent's client area starting at (0, 0), because a child's rect
    // is in the parent's client coordinates.
    if (const WindowRecord* parent = FindWindowRecord(record.parent))
        return CRect(0, 0, ClientAreaInWindow(*parent).Width(), ClientAreaInWindow(*parent).Height());
    return ScreenArea::Current().work;
}

static void ChangeShowState(HWND hwnd, DWORD state)
{
    WindowRecord* record = FindWindowRecord(hwnd);
    // state is 0, WS_MINIMIZE or WS_MAXIMIZE; asking for the current state changes nothing and
    // sends nothing.
    if (!record || (record->style & (WS_MINIMIZE | WS_MAXIMIZE)) == state)
        return;
    // normalRect is saved only when leaving the normal state, so going from minimised to maximised
    // keeps the original restore rectangle.
    if (!(record->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        record->normalRect = record->rect;
    record->style = (record->style & ~DWORD(WS_MINIMIZE | WS_MAXIMIZE)) | state;
    record->frameNeeded = TRUE;
    CRect rect = record->normalRect;
    if (state == WS_MAXIMIZE)
        rect = MaximisedRect(*record);
    if (state == WS_MINIMIZE) {
        // A minimised window is a 160-pixel-wide bar at the normal position, tall enough for two
        // frame edges and a caption but never less than 20; for example, a frame of 4 and a
        // caption of 18 give 26.
        const int height = 2 * FrameThickness(record->style, record->exStyle) + CaptionHeight(record->style, record->exStyle);
        rect = CRect(rect.TopLeft(), CSize(160, std::max(height, 20)));
    }
    // The size type is read after the style was updated above, so it reports the new state.
    ApplyWindowRect(hwnd, rect, CurrentSizeType(*record), TRUE);
}

} // namespace platform

using namespace platform;

BOOL ShowWindow(HWND hwnd, int command)
{
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    const BOOL wasVisible = (record->style & WS_VISIBLE) != 0;
    // The return value is the visibility before the call. SW_MINIMIZE here also shows the window;
    // only SW_SHOWMINIMIZED of the minimise commands activates it.
    switch (command) {
    case SW_HIDE:
        Hide(hwnd);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        ChangeShowState(hwnd, WS_MINIMIZE);
        MakeVisible(hwnd, command == SW_SHOWMINIMIZED);
        break;
    case SW_SHOWMAXIMIZED:
        ChangeShowState(hwnd, WS_MAXIMIZE);
        MakeVisible(hwnd, TRUE);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        ChangeShowState(hwnd, 0);
        MakeVisible(hwnd, TRUE);
        break;
    default:
        // Any other command shows the window, activating it unless it is SW_SHOWNA or
        // SW_SHOWNOACTIVATE.
        MakeVisible(hwnd, command != SW_SHOWNA && command != SW_SHOWNOACTIVATE);
        break;
    }
    return wasVisible;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    // The z-order changes before the move, so insertAfter applies even when SWP_NOMOVE and
    // SWP_NOSIZE are both given.
    if (!(flags & SWP_NOZORDER))
        WindowTable::Instance().PlaceInZOrder(*record, insertAfter);
    CRect rect = record->rect;
    if (!(flags & SWP_NOMOVE))
        rect = CRect(CPoint(x, y), rect.Size());
    if (!(flags & SWP_NOSIZE))
        rect = CRect(rect.TopLeft(), CSize(std::max(0, cx), std::max(0, cy)));
    // SWP_FRAMECHANGED only marks the frame; the call below is not forced, so WM_SIZE and WM_MOVE
    // follow only when the client area changes.
    if (flags & SWP_FRAMECHANGED)
        record->frameNeeded = TRUE;
    // The restore rectangle follows the move only in the normal state; a minimised or maximised
    // window keeps its old normalRect.
    if (!(record->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        record->normalRect = rect;
    ApplyWindowRect(hwnd, rect, (record->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED);
    if (flags & SWP_HIDEWINDOW)
        Hide(hwnd);
    // An explicit show takes precedence; otherwise a z-order change without SWP_NOACTIVATE
    // activates a visible, unowned top-level window.
    if (flags & SWP_SHOWWINDOW)
        MakeVisible(hwnd, !(flags & SWP_NOACTIVATE));
    else if (!(flags & (SWP_NOACTIVATE | SWP_NOZORDER)) && IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER) &&
             !(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD))
        Activate(hwnd, WA_ACTIVE);
    // A child window moved or brought forward without SWP_NOACTIVATE is told so; an MDI child
    // becomes the active child then.
    if (!(flags & SWP_NOACTIVATE) && IsWindow(hwnd) && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD))
        SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // MoveWindow never changes the z-order or activation.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// No SWP_NOACTIVATE here, so a visible unowned top-level window is also activated, and a child
// gets WM_CHILDACTIVATE.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL IsIconic(HWND hwnd)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    return record && (record->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    return record && (record->style & WS_MAXIMIZE);
}

// This is the whole screen, not the work area.
static const CRect ScreenRect() { return CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); }

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    if (!rect)
        return FALSE;
    if (hwnd == GetDesktopWindow()) {
        *rect = ScreenRect();
        return TRUE;
    }
    const WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    *rect = CRect(WindowOriginOnScreen(*record), record->rect.Size());
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // For example, a client rect of (0, 0, 200, 100) with a side of 4, a caption of 20 and no menu
    // becomes (-4, -24, 204, 104).
    const int side = platform::FrameThickness(style, exStyle) + platform::EdgeThickness(exStyle);
    rect->left -= side;
    rect->right += side;
    rect->top -= side + platform::CaptionHeight(style, exStyle) + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->bottom += side;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    if (!rect)
        return FALSE;
    if (hwnd == GetDesktopWindow()) {
        *rect = ScreenRect();
        return TRUE;
    }
    const WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    *rect = CRect(CPoint(0, 0), ClientAreaInWindow(*record).Size());
    return TRUE;
}

static CPoint ClientOriginOf(HWND hwnd)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    // An unknown handle, the desktop included, yields (0, 0), so desktop client coordinates are
    // screen coordinates.
    return record ? ClientOriginOnScreen(*record) : CPoint(0, 0);
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    if (!point || (!IsWindow(hwnd) && hwnd != GetDesktopWindow()))
        return FALSE;
    const CPoint origin = ClientOriginOf(hwnd);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    if (!point || (!IsWindow(hwnd) && hwnd != GetDesktopWindow()))
        return FALSE;
    const CPoint origin = ClientOriginOf(hwnd);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    // A null or unknown window on either side counts as the screen. For example, moving from a
    // client origin of (100, 50) to one of (30, 20) adds (70, 30) to each point; dx is returned in
    // the low word and dy in the high word.
    const CPoint a = ClientOriginOf(from), b = ClientOriginOf(to);
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return int(MAKELONG(WORD(short(dx)), WORD(short(dy))));
}

// The deepest shown window under a screen point inside a window. A disabled child takes no
// input, so its parent answers for it.
static HWND DeepestAt(HWND hwnd, CPoint screen)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    // hwnd must exist, as its record is used without a check.
    const CPoint origin = ClientOriginOnScreen(*record);
    const CRect client(origin, ClientAreaInWindow(*record).Size());
    // A point on the frame, outside the client area, belongs to the window itself.
    if (!client.PtInRect(screen))
        return hwnd;
    // Children are tried topmost first, and the first visible, enabled child containing the point
    // is searched further.
    for (HWND child : record->children) {
        const WindowRecord* c = FindWindowRecord(child);
        if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED))
            continue;
        if (CRect(WindowOriginOnScreen(*c), c->rect.Size()).PtInRect(screen))
            return DeepestAt(child, screen);
    }
    return hwnd;
}

namespace platform {

HWND WindowFromPointIn(HWND topLevel, CPoint screenPoint)
{
    const WindowRecord* r = FindWindowRecord(topLevel);
    // A top-level rect is in screen coordinates, so it is compared with the screen point directly.
    if (!r || !(r->style & WS_VISIBLE) || !CRect(r->rect).PtInRect(screenPoint))
        return nullptr;
    return DeepestAt(topLevel, screenPoint);
}

} // namespace platform

HWND WindowFromPoint(POINT screenPoint)
{
    // The first visible top-level window containing the point, in the order TopLevel returns them,
    // is the one searched.
    for (HWND top : WindowTable::Instance().TopLevel()) {
        const WindowRecord* r = FindWindowRecord(top);
        if (r && (r->style & WS_VISIBLE) && CRect(r->rect).PtInRect(screenPoint))
            return DeepestAt(top, screenPoint);
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint)
{
    const WindowRecord* record = FindWindowRecord(parent);
    // Unlike DeepestAt, this looks one level down only and also matches hidden and disabled
    // children; a point inside the client area but on no child returns the parent.
    if (!record || !CRect(CPoint(0, 0), ClientAreaInWindow(*record).Size()).PtInRect(clientPoint))
        return nullptr;
    for (HWND child : record->children)
        if (const WindowRecord* c = FindWindowRecord(child); c && CRect(c->rect).PtInRect(clientPoint))
            return child;
    return parent;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !placement)
        return FALSE;
    const BOOL minimised = (record->style & WS_MINIMIZE) != 0, maximised = (record->style & WS_MAXIMIZE) != 0;
    placement->flags = 0;
    placement->showCmd = minimised ? SW_SHOWMINIMIZED : maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // A position that does not apply is reported as (-1, -1).
    placement->ptMinPosition = minimised ? record->rect.TopLeft() : CPoint(-1, -1);
    placement->ptMaxPosition = maximised ? record->rect.TopLeft() : CPoint(-1, -1);
    placement->rcNormalPosition = (minimised || maximised) ? record->normalRect : record->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !placement)
        return FALSE;
    const CRect normal(placement->rcNormalPosition);
    // A minimised or maximised window only stores the new restore rectangle, which is applied when
    // it is restored; a normal window is moved at once.
    if (record->style & (WS_MINIMIZE | WS_MAXIMIZE))
        record->normalRect = normal;
    else
        SetWindowPos(hwnd, nullptr, normal.left, normal.top, normal.Width(), normal.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, int(placement->showCmd));
    return TRUE;
}
