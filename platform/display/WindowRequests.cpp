/*
 * Turns what the desktop asks of top-level windows into actions queued for later. Each queued
 * action checks again, when it runs, that the window still exists and what state it is in, because
 * the window may change or go in between.
 */
#include "WindowRequests.h"

#include "../win/Focus.h"
#include "../win/MessageQueue.h"
#include "../win/WinApi.h"

namespace platform {

void QueueCloseRequest(HWND hwnd)
{
    MessageQueue::Instance().QueueAction("display: close", [hwnd] {
        if (!IsWindow(hwnd))
            return;
        if (IsWindowEnabled(hwnd))
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (HWND popup = ModalPopupOf(hwnd))
            BringToFront(popup);
    });
}

bool QueueFocusGiven(HWND hwnd)
{
    // Tool windows are not activated through focus from the desktop.
    if (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
        return false;
    if (!IsWindowEnabled(hwnd)) {
        MessageQueue::Instance().QueueAction("display: bring the dialog forward", [hwnd] {
            if (HWND popup = IsWindow(hwnd) ? ModalPopupOf(hwnd) : nullptr)
                BringToFront(popup);
        });
        return true;
    }
    // The window is foreground already, so there is nothing to activate.
    if (GetForegroundWindow() == hwnd)
        return false;
    MessageQueue::Instance().QueueAction("display: activate", [hwnd] {
        // The window may have become disabled before the action ran.
        if (IsWindow(hwnd) && IsWindowEnabled(hwnd))
            SetForegroundWindow(hwnd);
    });
    return true;
}

void QueuePlaced(HWND hwnd, const CRect& rect)
{
    MessageQueue::Instance().QueueAction("display: placed", [hwnd, rect] {
        if (IsWindow(hwnd))
            SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    });
}

} // namespace platform
