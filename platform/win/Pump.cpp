/*
 * Drives the message queue. Each loop here takes messages with PeekMessage and passes them to
 * Deliver, which runs PreTranslate and then TranslateMessage and DispatchMessage. PreTranslate
 * uses the hook set by SetPreTranslateHook, or the CWnd tree walk when no hook is set. At each
 * turn RunModalLoop keeps a nesting depth and checks its own ending condition, the program-wide
 * ending condition and a runaway count; it may wait on the display backend when the queue is
 * empty. PumpMessage and RunUntilIdle never wait. TranslateMessage turns key downs into posted
 * character messages through CharacterOfKey.
 */
#include "Pump.h"

#include "Display.h"
#include "EventLog.h"
#include "InputState.h"
#include "MessageQueue.h"
#include "Wnd.h"

namespace platform {

namespace {

// No real input makes a loop deliver this many messages without a pause; past it the loop is
// stopped and the storm logged, so a faulty handler cannot hang a test or the host.
constexpr int kRunawayLimit = 500000;

// Built on first call, so SetPreTranslateHook works even during another file's static
// initialisation; an empty function selects the default path.
std::function<BOOL(MSG*)>& Hook()
{
    static std::function<BOOL(MSG*)> hook;
    return hook;
}

// A TRUE from PreTranslate means the message was taken, so it is neither translated nor
// dispatched.
void Deliver(MSG& msg)
{
    if (!PreTranslate(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace

void SetPreTranslateHook(std::function<BOOL(MSG*)> hook) { Hook() = std::move(hook); }

namespace {

DisplayBackend*& Backend()
{
    static DisplayBackend* backend = nullptr;
    return backend;
}

} // namespace

void SetDisplayBackend(DisplayBackend* backend) { Backend() = backend; }
DisplayBackend* CurrentDisplayBackend() { return Backend(); }

BOOL PreTranslate(MSG* msg)
{
    // A hook that is set replaces the tree walk entirely.
    if (Hook())
        return Hook()(msg);
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}

namespace {

// Raised on entry to RunModalLoop and lowered by its guard on every return path.
int g_modalDepth = 0;

std::function<BOOL()>& ProgramEnding()
{
    static std::function<BOOL()> ending;
    return ending;
}

} // namespace

void SetProgramEnding(std::function<BOOL()> ending) { ProgramEnding() = std::move(ending); }

int ModalLoopDepth() { return g_modalDepth; }

LoopEnd RunModalLoop(const std::function<BOOL()>& ended, const std::string& name, const std::function<BOOL(MSG&)>& filter)
{
    ++g_modalDepth;
    // The destructor runs on every return, the early ones included, so the depth always matches
    // the loops still running.
    struct Leave {
        ~Leave() { --g_modalDepth; }
    } leave;
    // A null `ended` never ends the loop by itself; the runaway limit, the program ending, running
    // dry or WM_QUIT must end it.
    for (int count = 0; !ended || !ended(); ++count) {
        if (count == kRunawayLimit) {
            EventLog::Instance().Add(name + ": stopped after " + std::to_string(count) + " messages");
            return LoopEnd::Runaway;
        }
        if (ProgramEnding() && ProgramEnding()()) {
            EventLog::Instance().Add(name + ": the program ends, cancelled");
            return LoopEnd::Ending;
        }
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // On a live display the loop waits for the person instead of running dry.
            if (DisplayBackend* display = CurrentDisplayBackend(); display && display->WaitForInput(-1)) {
                // Reset after a wait, so only an uninterrupted burst counts toward the limit;
                // continue rechecks the ending conditions before peeking again.
                count = 0;
                continue;
            }
            // Reached when no backend is set or the wait answers FALSE.
            EventLog::Instance().Add(name + ": input ran dry, cancelled");
            return LoopEnd::RanDry;
        }
        if (msg.message == WM_QUIT) {
            // Posted again so the loop outside this one also sees the quit.
            PostQuitMessage(int(msg.wParam));
            return LoopEnd::Quit;
        }
        // A filter that answers TRUE keeps the message, and it is not delivered.
        if (!filter || !filter(msg))
            Deliver(msg);
    }
    return LoopEnd::Ended;
}

BOOL PumpMessage()
{
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return FALSE;
    // The quit stays queued and FALSE is returned, so RunUntilIdle stops there.
    if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));
        return FALSE;
    }
    Deliver(msg);
    return TRUE;
}

int RunUntilIdle()
{
    int count = 0;
    while (PumpMessage())
        if (++count == kRunawayLimit) {
            EventLog::Instance().Add("message loop: stopped after " + std::to_string(count) + " messages");
            break;
        }
    return count;
}

} // namespace platform

// Letters are checked first, so control outranks shift: 'C' gives 3 ('C' - 'A' + 1) with control,
// 'C' with shift, and 'c' ('C' + 32) with neither. With control held, any other key gives only
// '\n' for Return, 127 for Backspace, or 0.
int platform::CharacterOfKey(UINT key, BOOL shift, BOOL control)
{
    if (key >= 'A' && key <= 'Z')
        return control ? int(key - 'A' + 1) : int(shift ? key : key + 32);
    if (control)
        return key == VK_RETURN ? '\n' : key == VK_BACK ? 127 : 0;
    // Shifted digits index the string by digit value, so '1' gives '!'.
    if (key >= '0' && key <= '9')
        return shift ? ")!@#$%^&*("[key - '0'] : int(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return int('0' + key - VK_NUMPAD0);
    switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    default: return 0;
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    // Only key downs are translated; a null msg or any other message answers FALSE and posts
    // nothing.
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const auto& input = platform::InputState::Instance();
    // The modifiers come from InputState as it stands now, not from the message.
    const int ch = platform::CharacterOfKey(UINT(msg->wParam), input.IsKeyDown(VK_SHIFT), input.IsKeyDown(VK_CONTROL));
    if (!ch)
        return FALSE;
    // The character is posted, so it arrives after the key down has been dispatched; lParam is
    // kept unchanged.
    return PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, WPARAM(ch), msg->lParam);
}
