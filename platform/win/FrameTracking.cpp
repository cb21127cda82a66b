/*
 * Moves or sizes a window while a mouse button is held. TrackWindowFrame first checks that the
 * window may be moved or sized, then offers the drag to the current display backend. Otherwise it
 * captures the pointer and runs a modal loop that places the window again on each mouse move,
 * until the button comes up, capture goes elsewhere or the window is gone. EdgesOf turns the
 * hit-test code into the edges that follow the pointer. Each move rebuilds the rectangle from the
 * starting one plus the total pointer offset, so errors never add up over a drag.
 */
#include "FrameTracking.h"

#include <algorithm>

#include "Display.h"
#include "Pump.h"
#include "WinApi.h"
#include "WindowTable.h"

namespace platform {

namespace {

// Which edges of the window a hit moves.
struct Edges {
    bool left = false, top = false, right = false, bottom = false;
};

// A caption hit moves all four edges, so the window keeps its size; an unlisted code moves no
// edge.
Edges EdgesOf(int hit)
{
    switch (hit) {
    case HTCAPTION: return {true, true, true, true};
    case HTLEFT: return {true, false, false, false};
    case HTRIGHT: return {false, false, true, false};
    case HTTOP: return {false, true, false, false};
    case HTBOTTOM: return {false, false, false, true};
    case HTTOPLEFT: return {true, true, false, false};
    case HTTOPRIGHT: return {false, true, true, false};
    case HTBOTTOMLEFT: return {true, false, false, true};
    case HTBOTTOMRIGHT: return {false, false, true, true};
    default: return {};
    }
}

} // namespace

BOOL IsFrameHit(int hit) { return hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT); }

void TrackWindowFrame(HWND hwnd, int hit, CPoint screenPoint)
{
    WindowRecord* record = FindWindowRecord(hwnd);
    // A maximized or minimized window stays put; sizing needs WS_THICKFRAME, but a caption drag
    // does not.
    if (!record || (record->style & (WS_MAXIMIZE | WS_MINIMIZE)))
        return;
    if (hit != HTCAPTION && !(record->style & WS_THICKFRAME))
        return;
    // When the backend takes the drag, its own window manager tracks it and nothing below runs.
    if (DisplayBackend* display = CurrentDisplayBackend(); display && display->BeginFrameDrag(hwnd, hit, screenPoint))
        return;
    const Edges edges = EdgesOf(hit);
    const CRect start = record->rect;
    const int minimumWidth = GetSystemMetrics(SM_CXMINTRACK), minimumHeight = GetSystemMetrics(SM_CYMINTRACK);
    SetCapture(hwnd);
    BOOL released = FALSE;
    // The loop ends on release, when the window is destroyed, or when another window takes
    // capture; the handler returns TRUE for every mouse message and FALSE for anything else.
    RunModalLoop([&] { return released || !IsWindow(hwnd) || GetCapture() != hwnd; }, "window frame", [&](MSG& msg) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            released = TRUE;
            return TRUE;
        }
        if (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE)
            return BOOL(msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
        const int dx = msg.pt.x - screenPoint.x, dy = msg.pt.y - screenPoint.y;
        CRect rect = start;
        // The left and top edges are clamped against the start's opposite edge, and the right and
        // bottom edges against the new left or top. Example: sizing the right edge from 100..400
        // with a minimum width of 112 and dx = -250 gives right = max(150, 212) = 212.
        if (edges.left)
            rect.left = hit == HTCAPTION ? start.left + dx : std::min<LONG>(start.left + dx, start.right - minimumWidth);
        if (edges.right)
            rect.right = hit == HTCAPTION ? start.right + dx : std::max<LONG>(start.right + dx, rect.left + minimumWidth);
        if (edges.top)
            rect.top = hit == HTCAPTION ? start.top + dy : std::min<LONG>(start.top + dy, start.bottom - minimumHeight);
        if (edges.bottom)
            rect.bottom = hit == HTCAPTION ? start.bottom + dy : std::max<LONG>(start.bottom + dy, rect.top + minimumHeight);
        SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    });
    // Capture is released only if this window still holds it, so a window that took it since keeps
    // it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

} // namespace platform
