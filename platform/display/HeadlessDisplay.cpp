#include "HeadlessDisplay.h"

namespace platform {

HeadlessDisplay::HeadlessDisplay() = default;
HeadlessDisplay::~HeadlessDisplay() = default;

BOOL HeadlessDisplay::TakeInput() { return m_clock.Advance(); }
int HeadlessDisplay::MillisecondsToNextTimer() const { return m_clock.MillisecondsToNextTimer(); }
void HeadlessDisplay::Watch(int descriptor, std::function<void()> ready) { m_waits.Watch(descriptor, std::move(ready)); }
void HeadlessDisplay::WatchWanting(int descriptor, std::function<WatchWants()> wants)
{
    m_waits.Wanting(descriptor, std::move(wants));
}

BOOL HeadlessDisplay::WaitForInput(int milliseconds)
{
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);;) {
        if (TakeInput())
            return TRUE;
        const std::optional<int> wait = WaitLength(milliseconds, until, MillisecondsToNextTimer());
        if (!wait)
            return TRUE;
        // With nothing watched and no timer, no input can ever come: the loop is told so, as a
        // display that went away tells it, rather than waiting for ever.
        if (*wait < 0 && m_waits.Empty())
            return FALSE;
        switch (m_waits.Wait(-1, *wait)) {
        case WaitSet::Woke::Failed: return FALSE;
        case WaitSet::Woke::Watched:
        case WaitSet::Woke::Interrupted: return TRUE;
        case WaitSet::Woke::Own:
        case WaitSet::Woke::Timeout: break;
        }
    }
}

} // namespace platform
