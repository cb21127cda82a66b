/*
 * Turns queued input events into window messages. RouteInputEvent sets the transient modifiers,
 * then hands each kind of event to its router. A pointer event finds its window (the capture
 * window, the display's window or the topmost one), skips disabled windows, hit-tests, activates
 * on a click, sets the cursor and queues a client or non-client message. Keys and characters go to
 * the focus or active window with keystroke flags built from InputState, and a Modifiers event
 * brings the held keys in line with the display's word. Every router shares InputState, queues
 * through MessageQueue::AddInputMessage and logs misses and presses to EventLog.
 */
#include "InputRouter.h"

#include "EventLog.h"
#include "HeldModifiers.h"
#include "InputState.h"
#include "Focus.h"
#include "MessageQueue.h"
#include "WinApi.h"
#include "WindowManager.h"
#include "WindowTable.h"

namespace platform {

namespace {

struct ButtonMessages {
    int virtualKey;
    UINT down, up, doubleClick;
    UINT ncDown, ncUp, ncDoubleClick;
    const char* name;
};

const ButtonMessages& MessagesOf(MouseButton button)
{
    static const ButtonMessages table[] = {
        {VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK, "left"},
        {VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK, "right"},
        {VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, WM_NCMBUTTONDBLCLK, "middle"},
    };
    // The table is indexed by the enum value, so its rows must stay in Left, Right, Middle order.
    return table[int(button)];
}

// A window takes input when it and every window it sits in are enabled.
BOOL TakesInput(HWND hwnd)
{
    // Walks up through the parent records until one is missing; a window with no record counts as
    // taking input.
    for (const WindowRecord* r = FindWindowRecord(hwnd); r; r = FindWindowRecord(r->parent))
        if (r->style & WS_DISABLED)
            return FALSE;
    return TRUE;
}

std::string PointText(POINT p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// A client double click becomes a double-click message only when the target's class has
// CS_DBLCLKS, and a plain press otherwise; a non-client double click always keeps its double-click
// message. Moves fall to the default branch.
UINT PointerMessage(const InputEvent& event, HWND target, BOOL client)
{
    const ButtonMessages& m = MessagesOf(event.button);
    switch (event.kind) {
    case InputEvent::Kind::ButtonDown: {
        if (!event.doubleClick)
            return client ? m.down : m.ncDown;
        const WindowRecord* record = FindWindowRecord(target);
        const BOOL wantsDouble = record && record->windowClass && (record->windowClass->info.style & CS_DBLCLKS);
        return client ? (wantsDouble ? m.doubleClick : m.down) : m.ncDoubleClick;
    }
    case InputEvent::Kind::ButtonUp:
        return client ? m.up : m.ncUp;
    default:
        return client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    }
}

// Clicking into another top-level window activates it, unless the window asks otherwise.
// Returns FALSE when the click is to be eaten.
BOOL ActivateOnClick(HWND target, int hit, UINT message)
{
    HWND root = WindowTable::Instance().Root(target);
    if (root == InputState::Instance().active)
        return TRUE;
    const LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), MAKELPARAM(hit, message));
    // MA_NOACTIVATE lets the click through without activating, and the value marked
    // MA_NOACTIVATEANDEAT eats it without activating. Any other answer activates the root, and
    // MA_ACTIVATEANDEAT then eats the click.
    if (answer == MA_NOACTIVATE || answer == 4 /* MA_NOACTIVATEANDEAT */)
        return answer == MA_NOACTIVATE;
    // The WM_MOUSEACTIVATE handler may have destroyed the root.
    if (IsWindow(root))
        Activate(root, WA_CLICKACTIVE);
    return answer != MA_ACTIVATEANDEAT;
}

void RoutePointer(const InputEvent& event)
{
    auto& input = InputState::Instance();
    input.pointer = input.Confine(event.point);
    const CPoint pt = input.pointer;
    // The button state is set before the message is built, so a press's MK_ flags include its own
    // button and a release's flags leave it out.
    const int vk = MessagesOf(event.button).virtualKey;
    if (event.kind == InputEvent::Kind::ButtonDown)
        input.SetKey(vk, TRUE);
    if (event.kind == InputEvent::Kind::ButtonUp)
        input.SetKey(vk, FALSE);

    // While a window holds capture, every pointer event goes to it as client input (hit stays
    // HTCLIENT), with no hit test, activation or WM_SETCURSOR.
    HWND target = input.capture;
    int hit = HTCLIENT;
    if (!target) {
        // The display's window is searched first because its stacking is the one the person sees;
        // the window system's topmost window is the fallback.
        target = event.window && IsWindow(event.window) ? WindowFromPointIn(event.window, pt) : nullptr;
        if (!target)
            target = WindowFromPoint(pt);
        if (!target) {
            EventLog::Instance().Add("pointer " + PointText(pt) + ": no window there");
            return;
        }
        // A disabled window (one under a modal dialog, say) takes no pointer input; a press on it
        // brings forward the window it waits for.
        if (!TakesInput(target)) {
            // Moves over a disabled window are dropped without a log line.
            if (event.kind == InputEvent::Kind::PointerMove)
                return;
            EventLog::Instance().Add("pointer " + PointText(pt) + ": " + WindowTable::Describe(target) +
                                     " is disabled, input ignored");
            if (event.kind == InputEvent::Kind::ButtonDown)
                if (HWND popup = ModalPopupOf(WindowTable::Instance().Root(target)))
                    BringToFront(popup);
            return;
        }
        hit = int(SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    }
    const UINT message = PointerMessage(event, target, hit == HTCLIENT);
    // Only a press without capture can activate, and a click the target eats ends here.
    if (!input.capture && event.kind == InputEvent::Kind::ButtonDown && !ActivateOnClick(target, hit, message))
        return;
    // The messages sent above may destroy the target, so it is checked after each one.
    if (!IsWindow(target))
        return;
    if (!input.capture)
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
    if (!IsWindow(target))
        return;

    MSG msg;
    // Client messages carry client coordinates and the MK_ flags; non-client messages carry the
    // hit code and screen coordinates.
    if (hit == HTCLIENT) {
        POINT client = pt;
        ScreenToClient(target, &client);
        msg = MakeMessage(target, message, input.MouseKeyFlags(), MAKELPARAM(client.x, client.y));
    } else {
        msg = MakeMessage(target, message, WPARAM(hit), MAKELPARAM(pt.x, pt.y));
    }
    MessageQueue::Instance().AddInputMessage(msg);
    if (event.kind != InputEvent::Kind::PointerMove)
        EventLog::Instance().Add(std::string(event.kind == InputEvent::Kind::ButtonUp ? "release " : "press ") +
                                 MessagesOf(event.button).name + (event.doubleClick ? " (double)" : "") + " at " +
                                 PointText(pt) + " -> " + WindowTable::Describe(target) +
                                 (hit == HTCLIENT ? "" : " hit " + std::to_string(hit)));
}

HWND KeyboardTarget()
{
    const auto& input = InputState::Instance();
    return input.focus ? input.focus : input.active;
}

void RouteKey(const InputEvent& event)
{
    auto& input = InputState::Instance();
    const int vk = event.value;
    const BOOL down = event.kind == InputEvent::Kind::KeyDown;
    // The old state is read before SetKey, so a press of a key already down is marked as a repeat.
    const BOOL wasDown = input.IsKeyDown(vk);
    input.SetKey(vk, down);
    HWND target = KeyboardTarget();
    if (!target) {
        EventLog::Instance().Add("key " + std::to_string(vk) + ": no focus window");
        return;
    }
    const BOOL alt = input.IsKeyDown(VK_MENU);
    // A held Alt, or Alt or F10 itself, makes this a system key message.
    const BOOL system = alt || vk == VK_MENU || vk == VK_F10;
    // Repeat count 1, bit 29 for Alt, bit 30 for the previous state and bit 31 for a release.
    // Example: a second KeyDown of A without Alt gives 1 | 1 << 30; any KeyUp has bits 30 and 31.
    LPARAM flags = 1;
    if (alt)
        flags |= LPARAM(1) << 29;
    if (wasDown || !down)
        flags |= LPARAM(1) << 30;
    if (!down)
        flags |= LPARAM(1) << 31;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    MessageQueue::Instance().AddInputMessage(MakeMessage(target, message, WPARAM(vk), LPARAM(DWORD(flags))));
}

void RouteChar(const InputEvent& event)
{
    HWND target = KeyboardTarget();
    if (!target) {
        EventLog::Instance().Add("character " + std::to_string(event.value) + ": no focus window");
        return;
    }
    const UINT message = InputState::Instance().IsKeyDown(VK_MENU) ? WM_SYSCHAR : WM_CHAR;
    // The character is cut to one byte, with a repeat count of 1.
    MessageQueue::Instance().AddInputMessage(MakeMessage(target, message, WPARAM(BYTE(event.value)), 1));
}

UINT HeldModifierFlags(const InputState& input)
{
    return (input.IsKeyDown(VK_SHIFT) ? UINT(MK_SHIFT) : 0u) | (input.IsKeyDown(VK_CONTROL) ? UINT(MK_CONTROL) : 0u) |
           (input.IsKeyDown(VK_MENU) ? UINT(MK_ALT) : 0u);
}

std::string ModifierNames(UINT mkFlags)
{
    std::string names;
    for (const auto& [flag, name] : {std::pair{UINT(MK_SHIFT), " Shift"}, {UINT(MK_CONTROL), " Ctrl"}, {UINT(MK_ALT), " Alt"}})
        if (mkFlags & flag)
            names += name;
    return names.empty() ? " none" : names;
}

void RouteWheel(const InputEvent& event)
{
    auto& input = InputState::Instance();
    input.pointer = input.Confine(event.point);
    // The wheel goes to the focus window when there is one; the pointer picks the window only
    // without focus.
    HWND target = input.focus ? input.focus : WindowFromPoint(input.pointer);
    if (!target) {
        EventLog::Instance().Add("wheel: no window");
        return;
    }
    // The delta goes in the high word as a signed short: -120 becomes 0xFF88.
    const WPARAM wParam = MAKEWPARAM(input.MouseKeyFlags(), WORD(short(event.value)));
    MessageQueue::Instance().AddInputMessage(
        MakeMessage(target, WM_MOUSEWHEEL, wParam, MAKELPARAM(input.pointer.x, input.pointer.y)));
    EventLog::Instance().Add("wheel " + std::to_string(event.value) + " -> " + WindowTable::Describe(target));
}

void RouteHeldModifiers(const InputEvent& event)
{
    auto& input = InputState::Instance();
    const UINT before = HeldModifierFlags(input);
    input.HoldModifiers(event.modifiers);
    // The log line is written only when the held set actually changed.
    if (HeldModifierFlags(input) != before)
        EventLog::Instance().Add("modifiers held as the display says:" + ModifierNames(event.modifiers));
}

} // namespace

void QueueHeldModifiers(UINT mkFlags)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Modifiers;
    // Button bits are dropped. The event is queued through QueueInput, so it is routed in order
    // with the display's other input.
    event.modifiers = mkFlags & (MK_SHIFT | MK_CONTROL | MK_ALT);
    MessageQueue::Instance().QueueInput(std::move(event));
}

void RouteInputEvent(const InputEvent& event)
{
    const BOOL pointer = event.kind == InputEvent::Kind::PointerMove || event.kind == InputEvent::Kind::ButtonDown ||
                         event.kind == InputEvent::Kind::ButtonUp || event.kind == InputEvent::Kind::Wheel;
    // Non-pointer events clear the transient modifiers, so a pointer event's modifiers count only
    // while that event is routed.
    InputState::Instance().SetTransientModifiers(pointer ? event.modifiers : 0);
    switch (event.kind) {
    case InputEvent::Kind::PointerMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
        RoutePointer(event);
        break;
    case InputEvent::Kind::Wheel:
        RouteWheel(event);
        break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        RouteKey(event);
        break;
    case InputEvent::Kind::Char:
        RouteChar(event);
        break;
    case InputEvent::Kind::Modifiers:
        RouteHeldModifiers(event);
        break;
    default:
        break;
    }
}

} // namespace platform
