// The Wayland backend: a connection and its event loop around the parts that each keep one
// concern (the windows' surfaces and their roles, the seat, the buffers). Each cycle brings the
// surfaces in line with the window system's windows and draws what changed where a frame is due;
// the compositor's events become queued input, and the timers' clock follows the real one.
#include "../../core/ScreenArea.h"
#include "../../win/EventLog.h"
#include "../../win/MessageQueue.h"

#include "../WaitSet.h"
#include "../WaylandDisplay.h"
#include "WaylandConnection.h"
#include "WaylandDataDevice.h"
#include "WaylandPipes.h"
#include "WaylandPrimarySelection.h"
#include "WaylandSeat.h"
#include "WaylandTextInput.h"
#include "WaylandWindows.h"

#include <chrono>

namespace platform {

struct WaylandDisplay::State {
    std::unique_ptr<WaylandConnection> x;
    WaylandDisplayStats stats;
    std::unique_ptr<WaylandWindows> windows;
    std::unique_ptr<WaylandSeat> seat;
    RealTimeClock clock;
    WaitSet waits;
    std::unique_ptr<WaylandPipes> pipes;
    std::unique_ptr<WaylandDataDevice> data;
    std::unique_ptr<WaylandPrimarySelection> primary;
    std::unique_ptr<WaylandTextInput> textInput;
};

// Builds the parts in dependency order, each given references to parts made before it: the windows
// use the connection and stats, the pipes use the wait set, and the data device uses the windows
// and pipes. A failed connection returns null, leaving in error whatever WaylandConnection::Open
// wrote there.
std::unique_ptr<WaylandDisplay> WaylandDisplay::Open(const std::string& name, std::string* error, std::optional<DeviceScale> scale)
{
    auto x = WaylandConnection::Open(name, error);
    if (!x)
        return nullptr;
    auto state = std::make_unique<State>();
    state->x = std::move(x);
    state->windows = std::make_unique<WaylandWindows>(*state->x, state->stats, scale);
    state->seat = std::make_unique<WaylandSeat>(*state->x, *state->windows);
    state->pipes = std::make_unique<WaylandPipes>(*state->x, state->waits);
    state->data = std::make_unique<WaylandDataDevice>(*state->x, *state->windows, *state->pipes);
    state->primary = std::make_unique<WaylandPrimarySelection>(*state->x, *state->pipes);
    state->textInput = std::make_unique<WaylandTextInput>(*state->x);
    WaylandWindows* windows = state->windows.get();
    // The callback keeps a raw pointer to the windows, so the destructor clears it before the
    // windows are dropped.
    state->x->outputsChanged = [windows] { windows->OutputsChanged(); };
    // The seat's devices and the keymap, before the first window shows.
    state->x->Roundtrip();
    EventLog::Instance().Add("display: connected to the Wayland compositor " + state->x->Name());
    return std::unique_ptr<WaylandDisplay>(new WaylandDisplay(std::move(state)));
}

WaylandDisplay::WaylandDisplay(std::unique_ptr<State> state) : m_state(std::move(state)) {}

// The outputs callback is cleared first. The parts are then dropped in the reverse of their
// creation order, so none outlives what it references, and the screen area is reset last.
WaylandDisplay::~WaylandDisplay()
{
    m_state->x->outputsChanged = nullptr;
    m_state->textInput.reset();
    m_state->primary.reset();
    m_state->data.reset();
    m_state->pipes.reset();
    m_state->seat.reset();
    m_state->windows.reset();
    ScreenArea::Current().Reset();
}

void WaylandDisplay::Update() { m_state->windows->Sync(); }

// A lost connection yields FALSE without dispatching. Otherwise the result is TRUE when the
// clock's advance reports timers, or when dispatching and key repeat grew the input queue (e.g. 3
// pending before and 4 after).
BOOL WaylandDisplay::TakeInput()
{
    if (m_state->x->Lost())
        return FALSE;
    bool any = m_state->clock.Advance();
    const std::size_t before = MessageQueue::Instance().PendingInput();
    m_state->x->Dispatch();
    m_state->seat->Repeat();
    return any || MessageQueue::Instance().PendingInput() > before;
}

BOOL WaylandDisplay::Gone() const { return m_state->x->Lost(); }

int WaylandDisplay::WaitDescriptor() const { return m_state->x->Descriptor(); }

// A negative value means nothing is due, so the other value is taken: timer -1 and repeat 30 give
// 30, 20 and 30 give 20, and both -1 give -1.
int WaylandDisplay::MillisecondsToNextTimer() const
{
    const int timer = m_state->clock.MillisecondsToNextTimer();
    const int repeat = m_state->seat->MillisecondsToRepeat();
    return timer < 0 ? repeat : repeat < 0 ? timer : std::min(timer, repeat);
}

void WaylandDisplay::Watch(int descriptor, std::function<void()> ready) { m_state->waits.Watch(descriptor, std::move(ready)); }

void WaylandDisplay::WatchWanting(int descriptor, std::function<WatchWants()> wants)
{
    m_state->waits.Wanting(descriptor, std::move(wants));
}

BOOL WaylandDisplay::WaitForInput(int milliseconds)
{
    // The deadline is fixed once, so every pass through the loop shares the caller's milliseconds
    // instead of restarting them.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);;) {
        // Input that arrived while the display waited for another program was kept for later by
        // its owner: it is told again now.
        bool served = false;
        for (const int descriptor : m_state->pipes->TakeServed())
            served = m_state->waits.Run(descriptor) || served;
        if (served)
            return TRUE;
        // The surfaces are brought in line with windows changed since the last pass before the
        // compositor's events are dispatched.
        Update();
        if (TakeInput())
            return TRUE;
        if (m_state->x->Lost())
            return FALSE;
        // What arrived may want a frame drawn (a frame callback, a released buffer, a configure).
        Update();
        const std::optional<int> wait = WaitLength(milliseconds, until, MillisecondsToNextTimer());
        // When WaitLength gives no wait, the call ends with TRUE without blocking.
        if (!wait)
            return TRUE;
        // A failed wait ends with FALSE, and a watched descriptor or an interruption ends with
        // TRUE. Activity on the connection itself, or a timeout, goes round again to dispatch and
        // recompute the wait.
        switch (m_state->waits.Wait(WaitDescriptor(), *wait)) {
        case WaitSet::Woke::Failed: return FALSE;
        case WaitSet::Woke::Watched:
        case WaitSet::Woke::Interrupted: return TRUE;
        case WaitSet::Woke::Own:
        case WaitSet::Woke::Timeout: break;
        }
    }
}

BOOL WaylandDisplay::BeginFrameDrag(HWND hwnd, int hit, CPoint) { return m_state->windows->BeginFrameDrag(hwnd, hit); }

void WaylandDisplay::CursorChanged(HCURSOR cursor)
{
    m_state->seat->CursorChanged(cursor);
    // Flushed here, so the cursor request goes out at once rather than with the next pass of the
    // loop.
    m_state->x->Flush();
}

BOOL WaylandDisplay::WaitsForOtherProgram() const { return m_state->pipes->Waiting() ? TRUE : FALSE; }
void WaylandDisplay::ClipboardChanged() { m_state->data->ClipboardChanged(); }
// The format is not passed on, since the data device's ClipboardWanted takes none.
void WaylandDisplay::ClipboardWanted(UINT) { m_state->data->ClipboardWanted(); }
std::optional<BOOL> WaylandDisplay::ClipboardOffers(UINT format) { return m_state->data->ClipboardOffers(format); }
void WaylandDisplay::PrimaryChanged() { m_state->primary->Changed(); }
void WaylandDisplay::PrimaryWanted() { m_state->primary->Wanted(); }
void WaylandDisplay::DragBegan(const std::shared_ptr<DataStore>& data, DWORD allowed) { m_state->data->Drag().Began(data, allowed); }
// The allowed effects are not passed on; the drag holds those given to Began.
BOOL WaylandDisplay::DragOutside(CPoint screenPoint, DWORD) { return m_state->data->Drag().Outside(screenPoint); }
DWORD WaylandDisplay::DragEnded(BOOL dropped) { return m_state->data->Drag().Ended(dropped); }

std::string WaylandDisplay::Name() const { return m_state->x->Name(); }

// Stats are returned by value, and ResetStats starts them over from a default-made set.
WaylandDisplayStats WaylandDisplay::Stats() const { return m_state->stats; }
void WaylandDisplay::ResetStats() { m_state->stats = WaylandDisplayStats(); }

bool WaylandDisplayAvailable() { return true; }

} // namespace platform
