// The driver's input side: queued pointer, keyboard and control actions, the clock, running,
// message-box answers and desktop settings.
#include "Automation.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "../gdi/SysColors.h"
#include "../win/WindowSystem.h"
#include "../win/Clipboard.h"
#include "../win/EventLog.h"
#include "../win/InputState.h"
#include "../win/MessageBoxScript.h"
#include "../win/MessageQueue.h"
#include "../win/OleDropTarget.h"
#include "../win/Pump.h"
#include "../win/SystemMetrics.h"
#include "../win/TimerTable.h"
#include "../win/WindowManager.h"
#include "../win/WindowTable.h"

namespace platform {

Automation& Automation::Instance()
{
    // The instance is allocated once and never deleted, so no destructor runs for it at exit.
    static Automation& automation = *new Automation;
    return automation;
}

void Automation::Reset() { ResetWindowSystem(); }

void Automation::QueueEvent(InputEvent event) { MessageQueue::Instance().QueueInput(std::move(event)); }

void Automation::QueuePointer(InputEvent::Kind kind, CPoint screen, MouseButton button, UINT modifiers, BOOL doubleClick)
{
    InputEvent event;
    event.kind = kind;
    event.point = screen;
    event.button = button;
    // Only Shift and Control are carried on the event; MK_ALT and button bits are dropped.
    event.modifiers = modifiers & (MK_SHIFT | MK_CONTROL);
    event.doubleClick = doubleClick;
    QueueEvent(std::move(event));
}

void Automation::MoveTo(CPoint screen, UINT modifiers)
{
    // A move carries Left in its button field, but it presses nothing.
    QueuePointer(InputEvent::Kind::PointerMove, screen, MouseButton::Left, modifiers);
}

void Automation::Press(CPoint screen, MouseButton button, UINT modifiers)
{
    QueuePointer(InputEvent::Kind::ButtonDown, screen, button, modifiers);
}

void Automation::Release(CPoint screen, MouseButton button, UINT modifiers)
{
    QueuePointer(InputEvent::Kind::ButtonUp, screen, button, modifiers);
}

void Automation::Click(CPoint screen, UINT modifiers, MouseButton button)
{
    // The pointer is moved to the point first, so that the press and release land on the window
    // under it.
    MoveTo(screen, modifiers);
    Press(screen, button, modifiers);
    Release(screen, button, modifiers);
}

void Automation::DoubleClick(CPoint screen, UINT modifiers)
{
    Click(screen, modifiers);
    // The second press is marked as a double click. The full sequence is move, down, up, down
    // (double), up.
    QueuePointer(InputEvent::Kind::ButtonDown, screen, MouseButton::Left, modifiers, TRUE);
    Release(screen, MouseButton::Left, modifiers);
}

void Automation::Drag(CPoint from, CPoint to, UINT modifiers, int steps)
{
    MoveTo(from, modifiers);
    Press(from, MouseButton::Left, modifiers);
    // A step count below 1 becomes 1, so the division never divides by zero. The points use
    // integer division: from (0,0) to (10,0) in 4 steps gives x = 2, 5, 7 and 10. The last point
    // is always `to` exactly.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        MoveTo(CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps), modifiers);
    Release(to, MouseButton::Left, modifiers);
}

void Automation::DropText(std::string text, CPoint screen, UINT modifiers)
{
    // The drop runs as a queued action at the moment the queue reaches it, with the text moved
    // into the closure.
    Queue("drop text at (" + std::to_string(screen.x) + "," + std::to_string(screen.y) + ")",
          [text = std::move(text), screen, modifiers] {
              DropTextFromOutside(text, screen, modifiers & (MK_SHIFT | MK_CONTROL));
          });
}

void Automation::Wheel(int delta, std::optional<CPoint> at, UINT modifiers)
{
    // With a point given, a move is queued first so that the wheel event follows the pointer
    // there.
    if (at)
        MoveTo(*at, modifiers);
    InputEvent event;
    event.kind = InputEvent::Kind::Wheel;
    event.value = delta;
    event.modifiers = modifiers & (MK_SHIFT | MK_CONTROL);
    // With no point given, the position is the pointer position read when Wheel is called.
    event.point = at.value_or(InputState::Instance().pointer);
    QueueEvent(std::move(event));
}

CPoint Automation::ToScreen(HWND hwnd, CPoint client)
{
    ::ClientToScreen(hwnd, &client);
    return client;
}

CPoint Automation::ScrollBarPoint(HWND hwnd, int bar, ScrollPart part)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    // An unknown window gives (0,0).
    if (!record)
        return CPoint();
    const CRect rect = ScrollBarRect(*record, bar);
    const ThumbGeometry g = ScrollThumb(*record, bar);
    // The length is measured along the bar: its height for SB_VERT, its width otherwise.
    const int length = bar == SB_VERT ? rect.Height() : rect.Width();
    int along = 0;
    switch (part) {
    // Each part is a point along the bar. With length 100, trackStart 16, thumbStart 40 and
    // thumbLength 20, LineUp is 8, PageUp (16+40)/2 = 28, Thumb 50, and PageDown (60+84)/2 = 72,
    // midway between the thumb's end and the track's end at length - trackStart. The default part
    // is 100-8-1 = 91.
    case ScrollPart::LineUp: along = g.trackStart / 2; break;
    case ScrollPart::PageUp: along = (g.trackStart + g.thumbStart) / 2; break;
    case ScrollPart::Thumb: along = g.thumbStart + g.thumbLength / 2; break;
    case ScrollPart::PageDown: along = (g.thumbStart + g.thumbLength + length - g.trackStart) / 2; break;
    default: along = length - g.trackStart / 2 - 1; break;
    }
    const CPoint origin = WindowOriginOnScreen(*record);
    const CPoint middle = rect.CenterPoint();
    // Across the bar the point is the rectangle's centre. Along it, `along` is counted from the
    // rectangle's leading edge, and origin turns window coordinates into screen ones.
    return bar == SB_VERT ? CPoint(origin.x + middle.x, origin.y + rect.top + along)
                          : CPoint(origin.x + rect.left + along, origin.y + middle.y);
}

void Automation::KeyDown(int virtualKey)
{
    InputEvent event;
    event.kind = InputEvent::Kind::KeyDown;
    event.value = virtualKey;
    QueueEvent(std::move(event));
}

void Automation::KeyUp(int virtualKey)
{
    InputEvent event;
    event.kind = InputEvent::Kind::KeyUp;
    event.value = virtualKey;
    QueueEvent(std::move(event));
}

void Automation::Key(int virtualKey, UINT modifiers)
{
    // Modifiers go down in the order Alt, Ctrl, Shift and come up in reverse, so they nest around
    // the key.
    if (modifiers & MK_ALT)
        KeyDown(VK_MENU);
    if (modifiers & MK_CONTROL)
        KeyDown(VK_CONTROL);
    if (modifiers & MK_SHIFT)
        KeyDown(VK_SHIFT);
    KeyDown(virtualKey);
    KeyUp(virtualKey);
    if (modifiers & MK_SHIFT)
        KeyUp(VK_SHIFT);
    if (modifiers & MK_CONTROL)
        KeyUp(VK_CONTROL);
    if (modifiers & MK_ALT)
        KeyUp(VK_MENU);
}

void Automation::Char(char ch)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Char;
    // The character is cast to unsigned char so that bytes above 127 are queued as positive
    // values.
    event.value = static_cast<unsigned char>(ch);
    QueueEvent(std::move(event));
}

namespace {

struct KeyStroke {
    int key = 0;
    BOOL shift = FALSE;
};

// The key (and Shift) that types a character on a plain keyboard, if there is one.
std::optional<KeyStroke> KeyFor(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    // The c < 128 test keeps this to ASCII letters. The key is the upper-case letter, with Shift
    // only for capitals: 'a' gives 'A' without Shift, and 'Q' gives 'Q' with Shift.
    if (std::isalpha(c) && c < 128)
        return KeyStroke{std::toupper(c), std::isupper(c) != 0};
    // For digits the virtual key equals the character.
    if (std::isdigit(c))
        return KeyStroke{c, FALSE};
    // The position in the string gives the digit under the shifted sign, so '!' at index 1 gives
    // '1' with Shift. The `ch` test keeps '\0' out, because strchr finds the string's terminator
    // for it.
    if (const char* shifted = std::strchr(")!@#$%^&*(", ch); shifted && ch)
        return KeyStroke{int('0' + (shifted - ")!@#$%^&*(")), TRUE};
    // '\r' and '\n' both map to Return.
    static const struct {
        char ch;
        int key;
        BOOL shift;
    } others[] = {{' ', VK_SPACE, FALSE},     {'\t', VK_TAB, FALSE},       {'\r', VK_RETURN, FALSE},
                  {'\n', VK_RETURN, FALSE},   {'\b', VK_BACK, FALSE},      {27, VK_ESCAPE, FALSE},
                  {';', VK_OEM_1, FALSE},     {':', VK_OEM_1, TRUE},       {'=', VK_OEM_PLUS, FALSE},
                  {'+', VK_OEM_PLUS, TRUE},   {',', VK_OEM_COMMA, FALSE},  {'<', VK_OEM_COMMA, TRUE},
                  {'-', VK_OEM_MINUS, FALSE}, {'_', VK_OEM_MINUS, TRUE},   {'.', VK_OEM_PERIOD, FALSE},
                  {'>', VK_OEM_PERIOD, TRUE}, {'/', VK_OEM_2, FALSE},      {'?', VK_OEM_2, TRUE}};
    for (const auto& other : others)
        if (other.ch == ch)
            return KeyStroke{other.key, other.shift};
    return std::nullopt;
}

} // namespace

void Automation::Type(const std::string& text)
{
    for (char ch : text) {
        const auto stroke = KeyFor(ch);
        if (!stroke) {
            // A character with no key is queued as a Char event alone, so no key-down or key-up
            // arrives for it.
            Char(ch);
            continue;
        }
        Key(stroke->key, stroke->shift ? MK_SHIFT : 0);
    }
}

void Automation::Queue(std::string description, std::function<void()> action)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Action;
    // Running receives a copy of the description before it is moved into the event. Swapping these
    // two lines would hand Running an empty string.
    event.action = Running(description, std::move(action));
    event.description = std::move(description);
    QueueEvent(std::move(event));
}

std::function<void()> Automation::Running(std::string description, std::function<void()> action)
{
    // An action may run a modal loop whose own actions run inside it.
    return [this, description = std::move(description), action = std::move(action)] {
        // The outer description is saved and put back afterwards. An action run inside another
        // action's modal loop therefore reports its own description, and the outer one is restored
        // when it returns.
        const std::string outer = std::exchange(m_runningAction, description);
        if (action)
            action();
        m_runningAction = outer;
    };
}

void Automation::Missed(const std::string& what)
{
    EventLog::Instance().Add("  " + what);
    // The observer is optional; without one, only the log records the miss.
    if (m_missObserver)
        m_missObserver(m_runningAction, what);
}

void Automation::SetMissObserver(std::function<void(const std::string&, const std::string&)> observer)
{
    m_missObserver = std::move(observer);
}

void Automation::QueueLook(std::string description, std::function<void()> action)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Action;
    // A look is not wrapped by Running, so a miss inside it is reported under whatever action was
    // already running.
    event.look = TRUE;
    event.description = std::move(description);
    event.action = std::move(action);
    QueueEvent(std::move(event));
}

int Automation::RunLeadingLooks()
{
    int count = 0;
    auto& queue = MessageQueue::Instance();
    // The loop ends when TakeNextEventIf returns no event, and each look it takes is logged and
    // run.
    while (auto event = queue.TakeNextEventIf([](const InputEvent& e) { return e.kind == InputEvent::Kind::Action && e.look; })) {
        EventLog::Instance().Add("action: " + event->description);
        if (event->action)
            event->action();
        ++count;
    }
    return count;
}

HWND Automation::FindControl(int id, HWND within)
{
    // With no window given, the root is the active window at the moment of the search, not when
    // the action was queued.
    HWND root = within ? within : GetActiveWindow();
    std::vector<HWND> all;
    WindowTable::Instance().CollectSubtree(root, all);
    // The root itself is skipped, and the first match in CollectSubtree's order wins.
    for (HWND hwnd : all)
        if (hwnd != root && GetDlgCtrlID(hwnd) == id)
            return hwnd;
    return nullptr;
}

// Runs an action on a control found when the action is reached, logging a missing control.
static std::function<void()> OnControl(int id, HWND within, std::function<void(HWND)> action)
{
    // Everything is captured by value, and the control is searched for only when the action runs.
    return [=] {
        HWND control = Automation::FindControl(id, within);
        if (!control) {
            Automation::Instance().Missed("no control " + std::to_string(id));
            return;
        }
        action(control);
    };
}

void Automation::SetControlText(int id, std::string text, HWND within)
{
    Queue("set text of control " + std::to_string(id) + " to '" + text + "'",
          OnControl(id, within, [text](HWND control) { SetWindowText(control, text.c_str()); }));
}

void Automation::ClickButton(int id, HWND within)
{
    // BM_CLICK is sent, not queued pointer input, so the button acts without the pointer moving.
    Queue("click button " + std::to_string(id), OnControl(id, within, [](HWND control) { SendMessage(control, BM_CLICK); }));
}

void Automation::FocusControl(int id, HWND within)
{
    Queue("focus control " + std::to_string(id), OnControl(id, within, [](HWND control) { SetFocus(control); }));
}

void Automation::SendToControl(int id, UINT message, WPARAM wParam, LPARAM lParam, std::string description, HWND within)
{
    Queue(std::move(description),
          OnControl(id, within, [=](HWND control) { SendMessage(control, message, wParam, lParam); }));
}

void Automation::AdvanceClock(DWORD milliseconds)
{
    InputEvent event;
    event.kind = InputEvent::Kind::AdvanceClock;
    // The clock advance is queued as an event, so it takes effect in order with the input queued
    // around it.
    event.milliseconds = milliseconds;
    QueueEvent(std::move(event));
}

int Automation::RunUntilIdle() { return platform::RunUntilIdle(); }

std::size_t Automation::PendingInput() const { return MessageQueue::Instance().PendingInput(); }

void Automation::QueueMessageBoxAnswer(int answer) { MessageBoxScript::Instance().Queue(answer); }

int Automation::AnswerMessageBox(const char* text, const char* caption, UINT type)
{
    return MessageBoxScript::Instance().Answer(text, caption, type);
}

std::size_t Automation::PendingMessageBoxAnswers() const { return MessageBoxScript::Instance().Pending(); }

void Automation::SetSysColor(int index, COLORREF colour)
{
    // Each change is logged before it is applied.
    EventLog::Instance().Add("system colour " + std::to_string(index) + " set");
    ::SetSysColors(1, &index, &colour);
}

void Automation::SetWheelScrollLines(std::optional<std::string> text)
{
    // The log line reads, for example, "WheelScrollLines set to '3'", or "WheelScrollLines
    // removed" when no text is given.
    EventLog::Instance().Add("WheelScrollLines " + (text ? "set to '" + *text + "'" : std::string("removed")));
    DesktopSettings::Instance().SetWheelScrollLinesText(std::move(text));
    // After the value is stored, every window is sent WM_SETTINGCHANGE with
    // SPI_SETWHEELSCROLLLINES, so a window that reads the setting on that message sees the new
    // value.
    SendToAllWindows(WM_SETTINGCHANGE, SPI_SETWHEELSCROLLLINES, 0);
}

} // namespace platform
