// Index: the seat's devices; the pointer (place, buttons, wheel, cursor); the keyboard (keymap,
// focus, keys, modifiers, repeat).
#include "../../gdi/DeviceScale.h"
#include "../../win/InputEvent.h"
#include "../../win/HeldModifiers.h"
#include "../../win/MessageQueue.h"
#include "../../win/WinApi.h"
#include "../../win/WindowTable.h"
#include "../KeyMeaning.h"
#include "../WindowRequests.h"

#include "WaylandSeat.h"
#include "WaylandWindows.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>

namespace platform {

namespace {

// Smooth scrolling (a touchpad) moves by units; this many make a notch, as the toolkits count.
constexpr double kUnitsPerNotch = 10.0;
// Repeats that came due while the program was busy are not made up for beyond this.
constexpr int kMostRepeatsAtOnce = 3;

// Every event the seat makes goes through the message queue singleton, in the order this code
// queues it.
void Queue(InputEvent event) { MessageQueue::Instance().QueueInput(std::move(event)); }

// Cursor images take whole scales, so the screen scale is rounded up: exactly kOne gives 1, and
// kOne + 1 gives (2*kOne)/kOne = 2.
int CursorScale() { return (DeviceScale::Screen().Quarters() + DeviceScale::kOne - 1) / DeviceScale::kOne; }

} // namespace

// FollowCapabilities is hooked to seatChanged so devices that come or go later are followed, and
// it is called once for the seat already known.
WaylandSeat::WaylandSeat(WaylandConnection& connection, WaylandWindows& windows)
    : m_x(connection), m_windows(windows), m_cursors(connection)
{
    m_x.seatChanged = [this] { FollowCapabilities(); };
    FollowCapabilities();
}

WaylandSeat::~WaylandSeat()
{
    // The hook is cleared first so the connection cannot call into a destroyed seat.
    m_x.seatChanged = nullptr;
    if (m_pointer)
        wl_pointer_destroy(m_pointer);
    if (m_keyboard)
        wl_keyboard_destroy(m_keyboard);
}

UINT WaylandSeat::PointerModifiers() const
{
    // Without a keymap no modifier state is known, so none is reported; only Shift and Control are
    // given, without Alt.
    if (!m_keymap)
        return 0;
    const WaylandKeymap::Modifiers& m = m_keymap->Current();
    return (m.shift ? UINT(MK_SHIFT) : 0u) | (m.control ? UINT(MK_CONTROL) : 0u);
}

void WaylandSeat::FollowCapabilities()
{
    wl_seat* seat = m_x.seat;
    const uint32_t capabilities = m_x.seatCapabilities;
    // No seat yet means nothing to take; a later seatChanged calls again.
    if (!seat)
        return;
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    // A device already held is left alone, so repeated seat events do not add a second proxy and
    // listener.
    if (pointer && !m_pointer) {
        m_pointer = wl_seat_get_pointer(seat);
        // The listener is built once, with its other fields zeroed; the `this` passed as data
        // tells one seat from another.
        static const wl_pointer_listener listener = [] {
            wl_pointer_listener l{};
            l.enter = OnPointerEnter;
            l.leave = OnPointerLeave;
            l.motion = OnPointerMotion;
            l.button = OnPointerButton;
            l.axis = OnPointerAxis;
            l.frame = OnPointerFrame;
            l.axis_source = OnPointerAxisSource;
            l.axis_stop = OnPointerAxisStop;
            l.axis_discrete = OnPointerAxisDiscrete;
            return l;
        }();
        wl_pointer_add_listener(m_pointer, &listener, this);
    } else if (!pointer && m_pointer) {
        wl_pointer_release(m_pointer);
        m_pointer = nullptr;
        // The surface the pointer was over is forgotten here and on the connection, so nothing
        // keeps using it after the device is gone.
        m_pointerSurface = nullptr;
        m_x.pointerSurface = nullptr;
    }
    if (keyboard && !m_keyboard) {
        m_keyboard = wl_seat_get_keyboard(seat);
        static const wl_keyboard_listener listener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave, OnKey, OnModifiers, OnRepeatInfo};
        wl_keyboard_add_listener(m_keyboard, &listener, this);
    } else if (!keyboard && m_keyboard) {
        wl_keyboard_release(m_keyboard);
        m_keyboard = nullptr;
        // No release will come for a held key, so its repeat is stopped.
        m_repeatKey = 0;
    }
}

// --- The pointer ---

std::optional<CPoint> WaylandSeat::ScreenPoint(wl_fixed_t x, wl_fixed_t y) const
{
    // A surface with no window record (not one of this program's windows) gives no point, and each
    // caller then drops its event.
    const WindowRecord* record = FindWindowRecord(m_windows.WindowOf(m_pointerSurface));
    if (!record)
        return std::nullopt;
    // A surface's coordinates are logical pixels of its window, whatever its buffer's scale.
    return CPoint(record->rect.left + int(std::floor(wl_fixed_to_double(x))),
                  record->rect.top + int(std::floor(wl_fixed_to_double(y))));
}

void WaylandSeat::OnPointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
{
    auto* s = static_cast<WaylandSeat*>(data);
    s->m_pointerSurface = surface;
    // The enter serial is kept because CursorChanged must give it when setting the cursor later;
    // the move is queued at once so the program learns the position without waiting for motion.
    s->m_x.pointerSurface = surface;
    s->m_enterSerial = serial;
    s->m_pointerX = x;
    s->m_pointerY = y;
    s->m_cursors.Show(pointer, serial, s->m_cursor, CursorScale());
    s->QueuePointerMove();
}

void WaylandSeat::OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface)
{
    auto* s = static_cast<WaylandSeat*>(data);
    // Each field is cleared only if it still names the surface being left, so a leave cannot undo
    // a later enter.
    if (s->m_pointerSurface == surface)
        s->m_pointerSurface = nullptr;
    if (s->m_x.pointerSurface == surface)
        s->m_x.pointerSurface = nullptr;
}

void WaylandSeat::OnPointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    auto* s = static_cast<WaylandSeat*>(data);
    // Motion coordinates are relative to the surface entered last.
    s->m_pointerX = x;
    s->m_pointerY = y;
    s->QueuePointerMove();
}

void WaylandSeat::QueuePointerMove()
{
    const auto at = ScreenPoint(m_pointerX, m_pointerY);
    if (!at)
        return;
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.point = *at;
    move.window = m_windows.WindowOf(m_pointerSurface);
    move.modifiers = PointerModifiers();
    Queue(move);
}

void WaylandSeat::OnPointerButton(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button, uint32_t state)
{
    auto* s = static_cast<WaylandSeat*>(data);
    const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
    // The serials are kept before any filtering, so a press on a side button or off a window still
    // updates what later requests use.
    if (pressed)
        s->m_x.inputSerial = s->m_x.pressSerial = serial;
    const auto at = s->ScreenPoint(s->m_pointerX, s->m_pointerY);
    // Only left, right and middle become events; other buttons are dropped.
    if (!at || (button != BTN_LEFT && button != BTN_RIGHT && button != BTN_MIDDLE))
        return;
    InputEvent press;
    press.kind = pressed ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    press.point = *at;
    press.window = s->m_windows.WindowOf(s->m_pointerSurface);
    press.button = button == BTN_RIGHT ? MouseButton::Right : button == BTN_MIDDLE ? MouseButton::Middle : MouseButton::Left;
    press.modifiers = s->PointerModifiers();
    if (pressed)
        press.doubleClick = s->m_presses.Press(button, time, *at);
    Queue(press);
}

void WaylandSeat::OnPointerAxis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value)
{
    // Horizontal scrolling is ignored; vertical units add up until the frame.
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL)
        static_cast<WaylandSeat*>(data)->m_smooth += wl_fixed_to_double(value);
}

void WaylandSeat::OnPointerAxisDiscrete(void* data, wl_pointer*, uint32_t axis, int32_t discrete)
{
    auto* s = static_cast<WaylandSeat*>(data);
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL)
        return;
    s->m_discrete += discrete;
    // The flag tells a frame with discrete steps, even ones summing to zero, from a frame with
    // none.
    s->m_discreteSeen = true;
}

// A frame ends what one action of the person's did: a wheel's steps are counted once, as notches.
void WaylandSeat::OnPointerFrame(void* data, wl_pointer*)
{
    auto* s = static_cast<WaylandSeat*>(data);
    int notches = 0;
    // With discrete steps, the frame's smooth units are the same motion and are dropped. Otherwise
    // whole notches are taken and the rest kept: 25 units give 2 notches and keep 5, -25 give -2
    // and keep -5, as int() truncates towards zero.
    if (s->m_discreteSeen) {
        notches = s->m_discrete;
        s->m_smooth = 0;
    } else {
        notches = int(s->m_smooth / kUnitsPerNotch);
        s->m_smooth -= notches * kUnitsPerNotch;
    }
    s->m_discrete = 0;
    s->m_discreteSeen = false;
    if (notches)
        s->QueueWheel(notches);
}

void WaylandSeat::QueueWheel(int notches)
{
    const auto at = ScreenPoint(m_pointerX, m_pointerY);
    if (!at)
        return;
    // A step down the page is a notch towards the person, a negative delta.
    for (int i = 0; i < std::abs(notches); ++i) {
        InputEvent wheel;
        wheel.kind = InputEvent::Kind::Wheel;
        wheel.point = *at;
        wheel.window = m_windows.WindowOf(m_pointerSurface);
        wheel.value = notches > 0 ? -WHEEL_DELTA : WHEEL_DELTA;
        wheel.modifiers = PointerModifiers();
        Queue(wheel);
    }
}

void WaylandSeat::CursorChanged(HCURSOR cursor)
{
    // The cursor is always kept so the next enter shows it; it is shown now only while the pointer
    // is over a surface, with the serial of that enter.
    m_cursor = cursor;
    if (m_pointer && m_pointerSurface)
        m_cursors.Show(m_pointer, m_enterSerial, cursor, CursorScale());
}

// --- The keyboard ---

void WaylandSeat::OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    auto* s = static_cast<WaylandSeat*>(data);
    // Only the xkb text format is taken. The map is copied and unmapped at once; a keymap that
    // fails to parse leaves the previous one in force.
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // The text ends with a NUL, which is no part of it.
            std::string text(static_cast<const char*>(mapped), size);
            munmap(mapped, size);
            if (const std::size_t end = text.find('\0'); end != std::string::npos)
                text.resize(end);
            if (auto keymap = WaylandKeymap::FromText(text))
                s->m_keymap = std::move(keymap);
        }
    }
    // The descriptor belongs to the receiver and is closed on every path, used or not.
    close(fd);
}

void WaylandSeat::OnKeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*)
{
    auto* s = static_cast<WaylandSeat*>(data);
    // Surfaces that are not this program's windows give no focus; the keys already held on
    // entering are ignored.
    if (const HWND hwnd = s->m_windows.WindowOf(surface))
        QueueFocusGiven(hwnd);
}

// A key held as the keyboard left would otherwise go on repeating elsewhere.
void WaylandSeat::OnKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) { static_cast<WaylandSeat*>(data)->m_repeatKey = 0; }

void WaylandSeat::KeyPressed(uint32_t keycode, uint32_t time)
{
    // m_keymap must be set, which both callers check. The keymap notes the press, and listeners
    // get the notice and hand back a ticket carried on the event. A key with a virtual key goes as
    // KeyDown; otherwise its text, if any, goes as typed characters. Repeat uses this too, so a
    // repeat queues what a press does.
    const KeyTicket ticket = KeyListener::Notice(m_keymap->Notice(keycode, true, time));
    const WaylandKeymap::Press press = m_keymap->Pressed(keycode);
    if (press.virtualKey) {
        InputEvent key;
        key.kind = InputEvent::Kind::KeyDown;
        key.value = press.virtualKey;
        key.hold = ticket;
        Queue(key);
    } else if (!press.text.empty()) {
        QueueTypedCharacters(press.text, ticket);
    }
}

void WaylandSeat::OnKey(void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key, uint32_t state)
{
    auto* s = static_cast<WaylandSeat*>(data);
    if (!s->m_keymap)
        return;
    const uint32_t keycode = key + 8; // evdev codes, which xkb numbers from 8
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        s->m_x.inputSerial = serial;
        s->KeyPressed(keycode, time);
        // A new repeating key replaces any earlier one. Example: pressed at compositor time 1000
        // with a delay of 600, the first repeat is stamped 1600 and falls due 600 ms from now on
        // the steady clock.
        if (s->m_repeatRate > 0 && s->m_keymap->Repeats(keycode)) {
            s->m_repeatKey = keycode;
            s->m_repeatTime = time + uint32_t(s->m_repeatDelay);
            s->m_repeatAt = Clock::now() + std::chrono::milliseconds(s->m_repeatDelay);
        }
        return;
    }
    // Only releasing the repeating key stops the repeat; releasing another leaves it going.
    if (keycode == s->m_repeatKey)
        s->m_repeatKey = 0;
    const KeyTicket ticket = KeyListener::Notice(s->m_keymap->Notice(keycode, false, time));
    // A key with no virtual key queues no KeyUp, though its release was still noticed.
    if (const int virtualKey = s->m_keymap->Released(keycode)) {
        InputEvent up;
        up.kind = InputEvent::Kind::KeyUp;
        up.value = virtualKey;
        up.hold = ticket;
        Queue(up);
    }
}

void WaylandSeat::OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                              uint32_t group)
{
    auto* s = static_cast<WaylandSeat*>(data);
    // Modifier state before the first keymap is dropped.
    if (s->m_keymap)
        s->FollowModifiers(s->m_keymap->SetModifiers(depressed, latched, locked, group));
}

// The window system's Shift, Ctrl and Alt follow the compositor's modifier state, in the order of
// the input around them, whether or not a key of theirs went down: the entry the X11 backend
// takes for the state each of its events carries.
void WaylandSeat::FollowModifiers(const WaylandKeymap::Modifiers& now)
{
    // The whole modifier state is compared, so a repeated identical state queues nothing.
    if (now == m_told)
        return;
    m_told = now;
    QueueHeldModifiers((now.shift ? UINT(MK_SHIFT) : 0u) | (now.control ? UINT(MK_CONTROL) : 0u) |
                       (now.alt ? UINT(MK_ALT) : 0u));
}

void WaylandSeat::OnRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay)
{
    auto* s = static_cast<WaylandSeat*>(data);
    // Negative values count as 0, and a rate of 0 means no repeat, so a held repeat stops.
    s->m_repeatRate = std::max(0, int(rate));
    s->m_repeatDelay = std::max(0, int(delay));
    if (s->m_repeatRate == 0)
        s->m_repeatKey = 0;
}

int WaylandSeat::MillisecondsToRepeat() const
{
    if (!m_repeatKey)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_repeatAt - Clock::now()).count();
    // Due or overdue gives 0, never a negative wait, so callers can wait this long.
    return left > 0 ? int(left) : 0;
}

bool WaylandSeat::Repeat()
{
    if (!m_repeatKey || !m_keymap || Clock::now() < m_repeatAt)
        return false;
    // The interval is 1000/rate ms (40 ms at 25), and max(1, …) keeps a zero rate from dividing.
    const auto interval = std::chrono::milliseconds(1000 / std::max(1, m_repeatRate));
    // At most kMostRepeatsAtOnce repeats are queued per call, each moving both the clock and the
    // compositor time on by one interval.
    for (int i = 0; i < kMostRepeatsAtOnce && m_repeatKey && Clock::now() >= m_repeatAt; ++i) {
        KeyPressed(m_repeatKey, m_repeatTime);
        m_repeatAt += interval;
        m_repeatTime += uint32_t(interval.count());
    }
    // If still behind after that, the missed repeats are dropped and the next falls one interval
    // from now. Example: 200 ms overdue at 25 per second, three repeats move the schedule 120 ms,
    // still behind, so the next comes in 40 ms.
    if (Clock::now() >= m_repeatAt)
        m_repeatAt = Clock::now() + interval;
    return true;
}

} // namespace platform
