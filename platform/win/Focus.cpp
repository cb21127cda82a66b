/*
 * Keeps the focus, the capture and the active top-level window in the InputState singleton, and
 * moves them with the messages that Win32 programs expect. SetFocus activates the focus window's
 * top-level window first, and Activate deactivates the old window before it raises and tells the
 * new one. LeaveWindow uses these to move state off a window that is being hidden or destroyed.
 * After each message it sends, the code checks the state again, because the receiver may move the
 * focus or the activation, or destroy windows.
 */
#include "Focus.h"
#include "InputRouter.h"

#include "InputState.h"
#include "WinApi.h"
#include "WindowTable.h"

namespace platform {

HWND Activate(HWND topLevel, UINT state)
{
    auto& input = InputState::Instance();
    HWND old = input.active;
    if (topLevel == old)
        return old;
    // The new window is recorded before any message is sent, so the old window sees it as active
    // while it handles its deactivation.
    input.active = topLevel;
    if (IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(topLevel));
    }
    // A deactivation handler may activate another window or destroy `topLevel`; in either case the
    // new window is neither raised nor told.
    if (input.active != topLevel || !IsWindow(topLevel))
        return old;
    ++input.fronted;
    SetWindowPos(topLevel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(topLevel, WM_NCACTIVATE, TRUE, 0);
    SendMessage(topLevel, WM_ACTIVATE, MAKEWPARAM(state, IsIconic(topLevel)), reinterpret_cast<LPARAM>(old));
    return old;
}

HWND ModalPopupOf(HWND topLevel)
{
    auto& table = WindowTable::Instance();
    const auto ownedBy = [&](const WindowRecord* r) {
        // The owner chain is followed for at most 64 steps, so a cycle of owners cannot loop
        // forever.
        for (int depth = 0; r && r->owner && depth < 64; ++depth, r = table.Find(r->owner))
            if (r->owner == topLevel)
                return true;
        return false;
    };
    // The first match in TopLevel's order is returned.
    for (HWND h : table.TopLevel()) {
        const WindowRecord* r = table.Find(h);
        if (h != topLevel && r && (r->style & WS_VISIBLE) && !(r->style & WS_DISABLED) && !r->destroying && ownedBy(r))
            return h;
    }
    return nullptr;
}

void BringToFront(HWND topLevel)
{
    if (!IsWindow(topLevel))
        return;
    auto& input = InputState::Instance();
    // When the window is already active, it is only raised, and no activation messages are sent.
    if (input.active == topLevel) {
        ++input.fronted;
        SetWindowPos(topLevel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    Activate(topLevel, WA_ACTIVE);
}

static HWND NextActiveCandidate(HWND leaving)
{
    auto& table = WindowTable::Instance();
    const WindowRecord* record = table.Find(leaving);
    // A shown owner gets the activation back through its top-level window; otherwise the first
    // visible, non-tool top-level window in TopLevel's order gets it.
    if (record && record->owner && table.IsShown(record->owner))
        return table.Root(record->owner);
    for (HWND h : table.TopLevel()) {
        const WindowRecord* r = table.Find(h);
        if (h != leaving && r && (r->style & WS_VISIBLE) && !(r->exStyle & WS_EX_TOOLWINDOW) && !r->destroying)
            return h;
    }
    return nullptr;
}

void LeaveWindow(HWND hwnd, BOOL destroying)
{
    auto& table = WindowTable::Instance();
    auto& input = InputState::Instance();
    // Matches the window itself and any of its descendants.
    auto within = [&](HWND h) { return h && (h == hwnd || table.IsAncestor(hwnd, h)); };
    if (within(input.capture))
        ReleaseCapture();
    if (within(input.focus)) {
        // A child's focus falls back to its parent, as the user would expect of a closed editor.
        const WindowRecord* record = table.Find(hwnd);
        HWND parent = record ? record->parent : nullptr;
        SetFocus(parent && table.IsShown(parent) ? parent : nullptr);
    }
    if (input.active == hwnd) {
        HWND next = NextActiveCandidate(hwnd);
        // With no candidate, a window being hidden stays recorded as active, while a destroyed one
        // is cleared so that no stale handle remains.
        if (next)
            Activate(next, WA_ACTIVE);
        else if (destroying)
            input.active = nullptr;
    }
}

} // namespace platform

using platform::InputState;
using platform::WindowTable;

HWND SetFocus(HWND hwnd)
{
    auto& input = InputState::Instance();
    // An invalid handle is refused with null; a null handle clears the focus.
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    HWND old = input.focus;
    if (hwnd == old)
        return old;
    if (hwnd) {
        HWND root = WindowTable::Instance().Root(hwnd);
        // Activation sends messages that can move the focus or destroy `hwnd`, so both are checked
        // again afterwards.
        if (root != input.active)
            platform::Activate(root, WA_ACTIVE);
        if (!IsWindow(hwnd))
            return nullptr;
        old = input.focus;
        if (hwnd == old)
            return old;
    }
    // The focus moves first and the old window is told afterwards, so that a window which moves
    // the focus again while losing it (an editor handing over to the next one) is not told twice.
    input.focus = hwnd;
    if (IsWindow(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // When a WM_KILLFOCUS handler moved the focus elsewhere, the window it moved away from never
    // receives WM_SETFOCUS.
    if (input.focus != hwnd)
        return old;
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(IsWindow(old) ? old : nullptr), 0);
    return old;
}

HWND GetFocus() { return InputState::Instance().focus; }

HWND SetCapture(HWND hwnd)
{
    auto& input = InputState::Instance();
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    HWND old = input.capture;
    // The capture is set before the old holder is told, and only a different, still existing
    // window is told.
    input.capture = hwnd;
    if (old && old != hwnd && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

// When the capture ends, the window under the pointer hears of the pointer as if it had moved,
// so that it can set its cursor and state for where the pointer rests.
BOOL ReleaseCapture()
{
    auto& input = InputState::Instance();
    HWND old = input.capture;
    input.capture = nullptr;
    if (IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    // The pointer move is routed even when the old capture window no longer exists, so the window
    // now under the pointer still hears of it.
    if (old) {
        platform::InputEvent move;
        move.kind = platform::InputEvent::Kind::PointerMove;
        move.point = input.pointer;
        move.modifiers = input.TransientModifiers();
        platform::RouteInputEvent(move);
    }
    return TRUE;
}

HWND GetCapture() { return InputState::Instance().capture; }

HWND SetActiveWindow(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return nullptr;
    return platform::Activate(WindowTable::Instance().Root(hwnd), WA_ACTIVE);
}

HWND GetActiveWindow() { return InputState::Instance().active; }

HWND GetForegroundWindow() { return InputState::Instance().active; }

// The comma expression gives TRUE for any valid window, whatever SetActiveWindow returns.
BOOL SetForegroundWindow(HWND hwnd) { return IsWindow(hwnd) && (SetActiveWindow(hwnd), TRUE); }
