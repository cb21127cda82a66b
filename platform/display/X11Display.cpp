// The X11 backend. Each cycle it brings the X windows in line with the window system's shown
// top-level windows (made, moved, resized, retitled, stacked, gone) and sends the pixels that
// changed; X events become queued input in screen coordinates, and the timers' clock follows the
// real one. Windows draw their own frames, so the window manager is asked for none; the close box
// of an X window still closes the window.
#include "X11Display.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <vector>

#include "../win/Compose.h"
#include "../win/EventLog.h"
#include "../win/InputEvent.h"
#include "../win/MessageQueue.h"
#include "../win/TimerTable.h"
#include "../win/WinApi.h"
#include "../win/WindowTable.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The virtual key of an X key (its unshifted symbol), or 0.
int VirtualKeyOf(KeySym symbol)
{
    if (symbol >= XK_a && symbol <= XK_z)
        return int('A' + (symbol - XK_a));
    if (symbol >= XK_A && symbol <= XK_Z)
        return int('A' + (symbol - XK_A));
    if (symbol >= XK_0 && symbol <= XK_9)
        return int('0' + (symbol - XK_0));
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9)
        return int(VK_NUMPAD0 + (symbol - XK_KP_0));
    if (symbol >= XK_F1 && symbol <= XK_F12)
        return int(VK_F1 + (symbol - XK_F1));
    static const std::map<KeySym, int> keys = {
        {XK_Return, VK_RETURN},      {XK_KP_Enter, VK_RETURN},   {XK_Tab, VK_TAB},          {XK_ISO_Left_Tab, VK_TAB},
        {XK_Escape, VK_ESCAPE},      {XK_BackSpace, VK_BACK},    {XK_Delete, VK_DELETE},    {XK_KP_Delete, VK_DELETE},
        {XK_Insert, VK_INSERT},      {XK_Home, VK_HOME},         {XK_End, VK_END},          {XK_Prior, VK_PRIOR},
        {XK_Next, VK_NEXT},          {XK_Left, VK_LEFT},         {XK_Up, VK_UP},            {XK_Right, VK_RIGHT},
        {XK_Down, VK_DOWN},          {XK_KP_Left, VK_LEFT},      {XK_KP_Up, VK_UP},         {XK_KP_Right, VK_RIGHT},
        {XK_KP_Down, VK_DOWN},       {XK_KP_Home, VK_HOME},      {XK_KP_End, VK_END},       {XK_KP_Prior, VK_PRIOR},
        {XK_KP_Next, VK_NEXT},       {XK_space, VK_SPACE},       {XK_Shift_L, VK_SHIFT},    {XK_Shift_R, VK_SHIFT},
        {XK_Control_L, VK_CONTROL},  {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},       {XK_Alt_R, VK_MENU},
        {XK_period, VK_OEM_PERIOD},  {XK_comma, VK_OEM_COMMA},   {XK_minus, VK_OEM_MINUS},  {XK_equal, VK_OEM_PLUS},
        {XK_semicolon, VK_OEM_1},    {XK_slash, VK_OEM_2},       {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Add, VK_ADD},
        {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Divide, VK_DIVIDE},
    };
    const auto found = keys.find(symbol);
    return found == keys.end() ? 0 : found->second;
}

UINT ModifiersOf(unsigned state)
{
    return ((state & ShiftMask) ? UINT(MK_SHIFT) : 0u) | ((state & ControlMask) ? UINT(MK_CONTROL) : 0u);
}

void Queue(InputEvent event) { MessageQueue::Instance().QueueInput(std::move(event)); }

void QueueAction(std::string description, std::function<void()> action)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Action;
    event.description = std::move(description);
    event.action = std::move(action);
    Queue(std::move(event));
}

// A window that draws its own frame: the window manager is asked for no decorations.
void AskForNoDecorations(::Display* display, Window window)
{
    struct {
        unsigned long flags, functions, decorations;
        long inputMode;
        unsigned long status;
    } hints = {2, 0, 0, 0, 0};
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
}

} // namespace

struct X11Display::State {
    ::Display* display = nullptr;
    int screen = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    bool nativeOrder = true;
    X11DisplayStats stats;
    Clock::time_point start = Clock::now();
    DWORD clockAtStart = 0;

    struct Shown {
        Window window = 0;
        CRect rect;
        std::string title;
        bool fresh = true;
    };
    std::map<HWND, Shown> shown;
    std::vector<HWND> stacking;

    // The last press, for telling a double click.
    struct Press {
        unsigned button = 0;
        Time time = 0;
        CPoint at;
        bool completed = true;
    } lastPress;

    HWND WindowOf(Window window) const
    {
        for (const auto& [hwnd, s] : shown)
            if (s.window == window)
                return hwnd;
        return nullptr;
    }

    void Send(HWND hwnd, Shown& s, CRect area);
    void Sync();
    bool Handle(XEvent& event);
    bool AdvanceClock();
};

// Sends the picture of part of a window (window coordinates) to its X window.
void X11Display::State::Send(HWND hwnd, Shown& s, CRect area)
{
    if (!area.IntersectRect(area, CRect(0, 0, s.rect.Width(), s.rect.Height())))
        return;
    Surface picture = ComposeArea(hwnd, area);
    if (picture.pixels.empty())
        return;
    if (!nativeOrder)
        for (uint32_t& p : picture.pixels)
            p = ((p & 0xFF) << 24) | ((p & 0xFF00) << 8) | ((p >> 8) & 0xFF00) | ((p >> 24) & 0xFF);
    XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, reinterpret_cast<char*>(picture.pixels.data()),
                                 unsigned(picture.width), unsigned(picture.height), 32, picture.width * 4);
    if (!image)
        return;
    XPutImage(display, s.window, gc, image, 0, 0, area.left, area.top, unsigned(picture.width), unsigned(picture.height));
    image->data = nullptr;
    XDestroyImage(image);
    stats.bytesSent += std::size_t(picture.width) * std::size_t(picture.height) * 4;
    ++stats.imagesSent;
}

void X11Display::State::Sync()
{
    PaintPendingWindows();
    std::vector<HWND> visible;
    for (HWND hwnd : WindowTable::Instance().TopLevel())
        if (const WindowRecord* record = FindWindowRecord(hwnd); record && (record->style & WS_VISIBLE))
            visible.push_back(hwnd);

    for (auto it = shown.begin(); it != shown.end();) {
        if (std::find(visible.begin(), visible.end(), it->first) == visible.end()) {
            XDestroyWindow(display, it->second.window);
            it = shown.erase(it);
        } else {
            ++it;
        }
    }
    for (HWND hwnd : visible) {
        const WindowRecord* record = FindWindowRecord(hwnd);
        Shown& s = shown[hwnd];
        if (!s.window) {
            XSetWindowAttributes attributes;
            attributes.background_pixel = WhitePixel(display, screen);
            attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                                    KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
            // Popups without a caption (the title tip, menus) are placed as they are, over
            // everything, outside the window manager's hands.
            attributes.override_redirect = (record->style & WS_POPUP) && (record->style & WS_CAPTION) != WS_CAPTION;
            s.rect = record->rect;
            s.window = XCreateWindow(display, root, s.rect.left, s.rect.top, unsigned(std::max(1, s.rect.Width())),
                                     unsigned(std::max(1, s.rect.Height())), 0, depth, InputOutput, visual,
                                     CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
            XSizeHints hints;
            hints.flags = USPosition | USSize;
            hints.x = s.rect.left;
            hints.y = s.rect.top;
            hints.width = s.rect.Width();
            hints.height = s.rect.Height();
            XSetWMNormalHints(display, s.window, &hints);
            XSetWMProtocols(display, s.window, &deleteWindow, 1);
            AskForNoDecorations(display, s.window);
            XMapWindow(display, s.window);
            s.fresh = true;
        }
        if (CRect(record->rect) != s.rect) {
            s.rect = record->rect;
            XMoveResizeWindow(display, s.window, s.rect.left, s.rect.top, unsigned(std::max(1, s.rect.Width())),
                              unsigned(std::max(1, s.rect.Height())));
            s.fresh = true;
        }
        if (record->text != s.title) {
            s.title = record->text;
            XStoreName(display, s.window, s.title.c_str());
        }
        const CRect changed = TakeChangedArea(hwnd);
        if (s.fresh)
            Send(hwnd, s, CRect(0, 0, s.rect.Width(), s.rect.Height()));
        else if (!changed.IsRectEmpty())
            Send(hwnd, s, changed);
        s.fresh = false;
    }
    // Stacked as the window system stacks them, topmost last raised.
    if (visible != stacking) {
        for (auto it = visible.rbegin(); it != visible.rend(); ++it)
            XRaiseWindow(display, shown[*it].window);
        stacking = visible;
    }
    XFlush(display);
}

// Moves the timers' clock to the real time; TRUE when a timer came due.
bool X11Display::State::AdvanceClock()
{
    auto& timers = TimerTable::Instance();
    const DWORD now =
        clockAtStart + DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    if (now <= timers.Now())
        return false;
    const bool due = timers.NextDue(now).has_value();
    timers.MoveTo(now);
    return due;
}

bool X11Display::State::Handle(XEvent& event)
{
    const HWND hwnd = WindowOf(event.xany.window);
    switch (event.type) {
    case Expose: {
        auto found = shown.find(hwnd);
        if (found != shown.end())
            Send(hwnd, found->second,
                 CRect(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                       event.xexpose.y + event.xexpose.height));
        return false;
    }
    case MotionNotify: {
        // Only the newest position of a run of moves matters.
        while (XCheckTypedWindowEvent(display, event.xmotion.window, MotionNotify, &event)) {
        }
        InputEvent move;
        move.kind = InputEvent::Kind::PointerMove;
        move.point = CPoint(event.xmotion.x_root, event.xmotion.y_root);
        move.modifiers = ModifiersOf(event.xmotion.state);
        Queue(move);
        return true;
    }
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent& b = event.xbutton;
        const CPoint at(b.x_root, b.y_root);
        if (b.button == 4 || b.button == 5) {
            if (event.type == ButtonPress) {
                InputEvent wheel;
                wheel.kind = InputEvent::Kind::Wheel;
                wheel.point = at;
                wheel.value = b.button == 4 ? WHEEL_DELTA : -WHEEL_DELTA;
                wheel.modifiers = ModifiersOf(b.state);
                Queue(wheel);
            }
            return event.type == ButtonPress;
        }
        InputEvent press;
        press.kind = event.type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        press.point = at;
        press.button = b.button == 3 ? MouseButton::Right : b.button == 2 ? MouseButton::Middle : MouseButton::Left;
        press.modifiers = ModifiersOf(b.state);
        if (event.type == ButtonPress) {
            // A second press of the button soon after the first and close to it is a double click.
            const bool near = std::abs(at.x - lastPress.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                              std::abs(at.y - lastPress.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
            press.doubleClick = !lastPress.completed && lastPress.button == b.button && near &&
                                b.time - lastPress.time <= GetDoubleClickTime();
            lastPress = {b.button, b.time, at, bool(press.doubleClick)};
        }
        Queue(press);
        return true;
    }
    case KeyPress:
    case KeyRelease: {
        XKeyEvent& k = event.xkey;
        const int key = VirtualKeyOf(XLookupKeysym(&k, 0));
        if (key) {
            InputEvent stroke;
            stroke.kind = event.type == KeyPress ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            stroke.value = key;
            Queue(stroke);
            return true;
        }
        char text[8] = {};
        KeySym symbol = 0;
        if (event.type == KeyPress && XLookupString(&k, text, sizeof text, &symbol, nullptr) == 1) {
            InputEvent character;
            character.kind = InputEvent::Kind::Char;
            character.value = static_cast<unsigned char>(text[0]);
            Queue(character);
            return true;
        }
        return false;
    }
    case FocusIn:
        if (hwnd && GetForegroundWindow() != hwnd && !(GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
            QueueAction("display: activate", [hwnd] {
                if (IsWindow(hwnd))
                    SetForegroundWindow(hwnd);
            });
        return hwnd != nullptr;
    case ConfigureNotify: {
        // A size the window manager gave the window becomes the window's own.
        auto found = shown.find(hwnd);
        const XConfigureEvent& c = event.xconfigure;
        if (found == shown.end() || (c.width == found->second.rect.Width() && c.height == found->second.rect.Height()))
            return false;
        found->second.rect = CRect(found->second.rect.TopLeft(), CSize(c.width, c.height));
        const int width = c.width, height = c.height;
        QueueAction("display: resize", [hwnd, width, height] {
            if (IsWindow(hwnd))
                SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
        return true;
    }
    case ClientMessage:
        if (hwnd && Atom(event.xclient.data.l[0]) == deleteWindow) {
            QueueAction("display: close", [hwnd] { PostMessage(hwnd, WM_CLOSE, 0, 0); });
            return true;
        }
        return false;
    case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        return false;
    default: return false;
    }
}

std::unique_ptr<X11Display> X11Display::Open(const std::string& name, std::string* error)
{
    ::Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display) {
        if (error)
            *error = "cannot open the X display \"" + (name.empty() ? std::string(XDisplayName(nullptr)) : name) + "\"";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->display = display;
    state->screen = DefaultScreen(display);
    state->root = RootWindow(display, state->screen);
    state->visual = DefaultVisual(display, state->screen);
    state->depth = DefaultDepth(display, state->screen);
    if (state->depth < 24 || state->visual->red_mask != 0xFF0000 || state->visual->green_mask != 0xFF00 ||
        state->visual->blue_mask != 0xFF) {
        if (error)
            *error = "the X display has no 24-bit true-colour visual";
        XCloseDisplay(display);
        return nullptr;
    }
    state->nativeOrder = ImageByteOrder(display) == LSBFirst;
    state->gc = DefaultGC(display, state->screen);
    state->protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    state->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    state->clockAtStart = TimerTable::Instance().Now();
    EventLog::Instance().Add("display: connected to " + std::string(DisplayString(display)));
    return std::unique_ptr<X11Display>(new X11Display(std::move(state)));
}

X11Display::X11Display(std::unique_ptr<State> state) : m_state(std::move(state)) {}

X11Display::~X11Display()
{
    for (const auto& [hwnd, s] : m_state->shown)
        XDestroyWindow(m_state->display, s.window);
    XCloseDisplay(m_state->display);
}

void X11Display::Update() { m_state->Sync(); }

BOOL X11Display::TakeInput()
{
    bool any = m_state->AdvanceClock();
    while (XPending(m_state->display)) {
        XEvent event;
        XNextEvent(m_state->display, &event);
        any = m_state->Handle(event) || any;
    }
    return any;
}

int X11Display::WaitDescriptor() const { return ConnectionNumber(m_state->display); }

int X11Display::MillisecondsToNextTimer() const
{
    const auto& timers = TimerTable::Instance();
    const auto due = timers.NextDue(~DWORD(0));
    if (!due)
        return -1;
    const DWORD now =
        m_state->clockAtStart + DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_state->start).count());
    return *due > now ? int(*due - now) : 0;
}

BOOL X11Display::WaitForInput(int milliseconds)
{
    for (const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds);;) {
        Update();
        if (TakeInput())
            return TRUE;
        // Wake for the next timer as well as for input.
        int wait = milliseconds < 0 ? -1 : int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
        if (milliseconds >= 0 && wait <= 0)
            return TRUE;
        if (const int toDue = MillisecondsToNextTimer(); toDue >= 0)
            wait = wait < 0 ? toDue : std::min(wait, toDue);
        pollfd connection{WaitDescriptor(), POLLIN, 0};
        if (poll(&connection, 1, wait) < 0)
            return FALSE;
    }
}

const X11DisplayStats& X11Display::Stats() const { return m_state->stats; }
void X11Display::ResetStats() { m_state->stats = X11DisplayStats(); }

unsigned long X11Display::WindowOf(HWND hwnd) const
{
    const auto found = m_state->shown.find(hwnd);
    return found == m_state->shown.end() ? 0 : found->second.window;
}

bool X11DisplayAvailable() { return true; }

} // namespace platform
