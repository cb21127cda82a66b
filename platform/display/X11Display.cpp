// The X11 backend: a connection and its event loop around the parts that each keep one X
// concern (the top-level windows and the window manager, the keyboard, the pixels). Each cycle
// brings the X windows in line with the window system's and sends what changed; X events become
// queued input in screen coordinates, and the timers' clock follows the real one.
#include "../core/ScreenArea.h"
#include "../win/EventLog.h"
#include "../win/HeldModifiers.h"
#include "../win/InputEvent.h"
#include "../win/MessageQueue.h"
#include "../win/WinApi.h"

#include "DesktopScale.h"
#include "PressHistory.h"
#include "WaitSet.h"
#include "X11Display.h"
#include "X11Connection.h"
#include "X11Dnd.h"
#include "X11Images.h"
#include "X11Keyboard.h"
#include "X11Selections.h"
#include "X11TopLevels.h"

#include <chrono>
#include <cstdlib>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

UINT ModifiersOf(unsigned state)
{
    return ((state & ShiftMask) ? UINT(MK_SHIFT) : 0u) | ((state & ControlMask) ? UINT(MK_CONTROL) : 0u);
}

// The modifiers an X key or button event's state holds. Alt is Mod1, as every keyboard map
// of the X server that the desktops ship sets it.
UINT HeldModifiersOf(unsigned state)
{
    return ModifiersOf(state) | ((state & Mod1Mask) ? UINT(MK_ALT) : 0u);
}

void Queue(InputEvent event) { MessageQueue::Instance().QueueInput(std::move(event)); }

} // namespace

struct X11Display::State {
    std::unique_ptr<X11Connection> x;
    X11DisplayStats stats;
    std::unique_ptr<X11Images> images;
    std::unique_ptr<X11TopLevels> topLevels;
    std::unique_ptr<X11Keyboard> keyboard;
    std::unique_ptr<X11Selections> selections;
    std::unique_ptr<X11Dnd> dnd;
    RealTimeClock clock;
    WaitSet waits;

    PressHistory pressHistory;

    bool Handle(XEvent& event);
    bool HandlePointer(XEvent& event);
};

bool X11Display::State::HandlePointer(XEvent& event)
{
    const HWND window = topLevels->WindowOf(event.xany.window);
    if (event.type == MotionNotify) {
        // Only the newest position of a run of moves matters.
        while (XCheckTypedWindowEvent(x->display, event.xmotion.window, MotionNotify, &event)) {
        }
        x->lastTime = event.xmotion.time;
        InputEvent move;
        move.kind = InputEvent::Kind::PointerMove;
        move.point = DeviceScale::Screen().Unmap(CPoint(event.xmotion.x_root, event.xmotion.y_root));
        move.window = window;
        move.modifiers = ModifiersOf(event.xmotion.state);
        Queue(move);
        return true;
    }
    const XButtonEvent& b = event.xbutton;
    x->lastTime = b.time;
    // Input comes in device pixels and goes on in logical ones.
    const CPoint at = DeviceScale::Screen().Unmap(CPoint(b.x_root, b.y_root));
    if (b.button == 4 || b.button == 5) {
        if (event.type == ButtonPress) {
            QueueHeldModifiers(HeldModifiersOf(b.state));
            InputEvent wheel;
            wheel.kind = InputEvent::Kind::Wheel;
            wheel.point = at;
            wheel.window = window;
            wheel.value = b.button == 4 ? WHEEL_DELTA : -WHEEL_DELTA;
            wheel.modifiers = ModifiersOf(b.state);
            Queue(wheel);
        }
        return event.type == ButtonPress;
    }
    QueueHeldModifiers(HeldModifiersOf(b.state));
    InputEvent press;
    press.kind = event.type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    press.point = at;
    press.window = window;
    press.button = b.button == 3 ? MouseButton::Right : b.button == 2 ? MouseButton::Middle : MouseButton::Left;
    press.modifiers = ModifiersOf(b.state);
    if (event.type == ButtonPress)
        press.doubleClick = pressHistory.Press(b.button, b.time, at);
    Queue(press);
    return true;
}

bool X11Display::State::Handle(XEvent& event)
{
    if (images->Handle(event))
        return false;
    if (const auto handled = selections->Handle(event))
        return *handled;
    if (const auto handled = dnd->Handle(event))
        return *handled;
    if (const auto handled = topLevels->Handle(event))
        return *handled;
    switch (event.type) {
    case MotionNotify:
    case ButtonPress:
    case ButtonRelease: return HandlePointer(event);
    case KeyPress:
    case KeyRelease:
        // The modifiers are queued whatever the key makes, so the event always brings input.
        QueueHeldModifiers(HeldModifiersOf(event.xkey.state));
        keyboard->Handle(event.xkey);
        return true;
    case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        return false;
    default: return false;
    }
}

std::unique_ptr<X11Display> X11Display::Open(const std::string& name, std::string* error,
                                             std::optional<DeviceScale> scale)
{
    std::vector<const char*> atoms = X11Selections::AtomNames();
    atoms.insert(atoms.end(), X11Dnd::AtomNames().begin(), X11Dnd::AtomNames().end());
    auto x = X11Connection::Open(name, error, atoms);
    if (!x)
        return nullptr;
    DeviceScale::SetScreen(scale ? *scale : DesktopScaleOf(std::getenv("GDK_SCALE"), XResourceManagerString(x->display)));
    auto state = std::make_unique<State>();
    state->x = std::move(x);
    state->images = std::make_unique<X11Images>(*state->x, state->stats);
    state->topLevels = std::make_unique<X11TopLevels>(*state->x, *state->images);
    state->keyboard = std::make_unique<X11Keyboard>(*state->x);
    state->selections = std::make_unique<X11Selections>(*state->x);
    state->selections->WatchAlso(state->waits.Watched());
    state->dnd = std::make_unique<X11Dnd>(*state->x, *state->selections, *state->topLevels);
    EventLog::Instance().Add("display: connected to " + std::string(DisplayString(state->x->display)) +
                             (state->x->HasWindowManager() ? ", with a window manager" : ""));
    return std::unique_ptr<X11Display>(new X11Display(std::move(state)));
}

X11Display::X11Display(std::unique_ptr<State> state) : m_state(std::move(state)) {}

X11Display::~X11Display()
{
    m_state->dnd.reset();
    m_state->selections.reset();
    m_state->keyboard.reset();
    m_state->topLevels.reset();
    m_state->images.reset();
    // The screen was this display's; the window system goes back to its own.
    ScreenArea::Current().Reset();
}

void X11Display::Update() { m_state->topLevels->Sync(); }

BOOL X11Display::TakeInput()
{
    if (m_state->x->Lost())
        return FALSE;
    bool any = m_state->clock.Advance();
    ::Display* display = m_state->x->display;
    while (!m_state->x->Lost() && XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (m_state->keyboard->Filter(event))
            continue;
        any = m_state->Handle(event) || any;
    }
    return any;
}

BOOL X11Display::Gone() const { return m_state->x->Lost(); }

int X11Display::WaitDescriptor() const { return ConnectionNumber(m_state->x->display); }

int X11Display::MillisecondsToNextTimer() const { return m_state->clock.MillisecondsToNextTimer(); }

void X11Display::Watch(int descriptor, std::function<void()> ready) { m_state->waits.Watch(descriptor, std::move(ready)); }

void X11Display::WatchWanting(int descriptor, std::function<WatchWants()> wants)
{
    m_state->waits.Wanting(descriptor, std::move(wants));
}

BOOL X11Display::WaitForInput(int milliseconds)
{
    for (const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds);;) {
        // Input that arrived while the display waited for another program was kept for later by
        // its owner: it is told again now.
        bool served = false;
        for (const int descriptor : m_state->selections->TakeServed())
            served = m_state->waits.Run(descriptor) || served;
        if (served)
            return TRUE;
        Update();
        // The program is up and waits: what it left for later asks the server now.
        m_state->images->PrepareTransport();
        m_state->selections->Watch();
        if (TakeInput())
            return TRUE;
        if (m_state->x->Lost())
            return FALSE;
        // Wake for the next timer as well as for input.
        const std::optional<int> wait = WaitLength(milliseconds, until, MillisecondsToNextTimer());
        if (!wait)
            return TRUE;
        // What another input runs may wait here again (a command that opens a dialog): its own
        // descriptor is watched inside too, so the owner of the input decides what may nest.
        switch (m_state->waits.Wait(WaitDescriptor(), *wait)) {
        case WaitSet::Woke::Failed: return FALSE;
        case WaitSet::Woke::Watched:
        case WaitSet::Woke::Interrupted: return TRUE;
        case WaitSet::Woke::Own:
        case WaitSet::Woke::Timeout: break;
        }
    }
}

BOOL X11Display::WaitsForOtherProgram() const { return m_state->selections->Waiting(); }

BOOL X11Display::BeginFrameDrag(HWND hwnd, int hit, CPoint screenPoint)
{
    return m_state->topLevels->BeginFrameDrag(hwnd, hit, screenPoint);
}

void X11Display::CursorChanged(HCURSOR cursor) { m_state->topLevels->CursorChanged(cursor); }

void X11Display::MenuShown(HWND popup) { m_state->topLevels->MenuShown(popup); }

void X11Display::ClipboardChanged() { m_state->selections->ClipboardChanged(); }
void X11Display::ClipboardWanted(UINT) { m_state->selections->ClipboardWanted(); }
std::optional<BOOL> X11Display::ClipboardOffers(UINT format) { return m_state->selections->ClipboardOffers(format); }
void X11Display::PrimaryChanged() { m_state->selections->PrimaryChanged(); }
void X11Display::PrimaryWanted() { m_state->selections->PrimaryWanted(); }
void X11Display::DragBegan(const std::shared_ptr<DataStore>& data, DWORD allowed) { m_state->dnd->DragBegan(data, allowed); }
BOOL X11Display::DragOutside(CPoint screenPoint, DWORD keyState) { return m_state->dnd->DragOutside(screenPoint, keyState); }
DWORD X11Display::DragEnded(BOOL dropped) { return m_state->dnd->DragEnded(dropped); }

std::string X11Display::Name() const { return DisplayString(m_state->x->display); }

const X11DisplayStats& X11Display::Stats() const { return m_state->stats; }
void X11Display::ResetStats() { m_state->stats = X11DisplayStats(); }

unsigned long X11Display::WindowOf(HWND hwnd) const { return m_state->topLevels->XWindowOf(hwnd); }

bool X11DisplayAvailable() { return true; }

} // namespace platform
