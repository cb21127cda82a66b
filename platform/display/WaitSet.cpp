/*
 * Keeps the program's watched descriptors, each with the callback it runs when ready and,
 * optionally, a function saying what else it wants, and waits on them together with a display's
 * own descriptor in one poll call. Each wait runs at most one watched callback, and the last one
 * run is remembered so that ready descriptors take turns. WaitLength and RealTimeClock decide how
 * long a display may wait and keep the timer table's clock in step with steady time.
 */
#include "WaitSet.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "../win/TimerTable.h"

namespace platform {

void WaitSet::Watch(int descriptor, std::function<void()> ready)
{
    // An empty callback means stop watching, and any wants for the descriptor go with it.
    if (ready)
        m_watched[descriptor] = std::move(ready);
    else {
        m_watched.erase(descriptor);
        m_wants.erase(descriptor);
    }
}

void WaitSet::Wanting(int descriptor, std::function<Wants()> wants)
{
    if (wants)
        m_wants[descriptor] = std::move(wants);
    else
        m_wants.erase(descriptor);
}

bool WaitSet::Run(int descriptor)
{
    const auto found = m_watched.find(descriptor);
    if (found == m_watched.end())
        return false;
    // A copy: what runs may stop watching its own descriptor.
    const std::function<void()> ready = found->second;
    // The callback runs after the map lookup is done with, since it may change the map.
    ready();
    return true;
}

WaitSet::Woke WaitSet::Wait(int own, int milliseconds)
{
    // A watched connection may want to write as well, or be woken by a deadline of its own.
    std::vector<pollfd> waits{{own, POLLIN, 0}};
    std::vector<int> deadlines;
    int ownDeadline = -1;
    for (const auto& [descriptor, ready] : m_watched) {
        short events = POLLIN;
        if (const auto found = m_wants.find(descriptor); found != m_wants.end()) {
            const Wants wants = found->second();
            events |= wants.write ? POLLOUT : 0;
            if (wants.milliseconds >= 0) {
                deadlines.push_back(descriptor);
                // With several deadlines the earliest wins; wants of 50 and 20 milliseconds poll
                // for 20.
                ownDeadline = ownDeadline < 0 ? wants.milliseconds : std::min(ownDeadline, wants.milliseconds);
            }
        }
        waits.push_back({descriptor, events, 0});
    }
    // A watcher's deadline replaces the caller's limit only when it comes no later. A limit of 100
    // with a deadline of 30 polls for 30, and no limit (-1) with a deadline of 30 also polls for
    // 30.
    const bool deadlineFirst = ownDeadline >= 0 && (milliseconds < 0 || ownDeadline <= milliseconds);
    const int woke = poll(waits.data(), waits.size(), deadlineFirst ? ownDeadline : milliseconds);
    if (woke < 0)
        return errno == EINTR ? Woke::Interrupted : Woke::Failed;
    if (woke == 0) {
        // The deadline descriptors are tried in ascending order, and only the first still watched
        // runs.
        if (deadlineFirst)
            for (const int descriptor : deadlines)
                if (Run(descriptor))
                    return Woke::Watched;
        return Woke::Timeout;
    }
    // The ready descriptors take turns: the look starts after the one that ran last, so that one
    // always ready (a client flooding the accessibility bus) keeps no other from its turn.
    const std::size_t watched = waits.size() - 1;
    std::size_t first = 0;
    // The map keeps the descriptors ascending. With 5, 7 and 9 ready and 7 run last, the look
    // starts at 9 and then wraps round to 5.
    while (first < watched && waits[1 + first].fd <= m_lastRun)
        ++first;
    for (std::size_t k = 0; k < watched; ++k) {
        const pollfd& one = waits[1 + (first + k) % watched];
        if (one.revents & (POLLIN | POLLOUT | POLLHUP | POLLERR) && Run(one.fd)) {
            m_lastRun = one.fd;
            return Woke::Watched;
        }
    }
    return Woke::Own;
}

std::optional<int> WaitLength(int milliseconds, std::chrono::steady_clock::time_point until, int toNextTimer)
{
    // This is the time left before `until`, and -1 when there is no limit.
    int wait = milliseconds < 0 ? -1
                                : int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
    if (milliseconds >= 0 && wait <= 0)
        return std::nullopt;
    // A pending timer shortens the wait. With 80 left and a timer due in 30, the wait is 30.
    if (toNextTimer >= 0)
        wait = wait < 0 ? toNextTimer : std::min(wait, toNextTimer);
    return wait;
}

RealTimeClock::RealTimeClock() : m_atStart(TimerTable::Instance().Now()) {}

DWORD RealTimeClock::Now() const
{
    // This is the timer clock's value when the clock was made, plus the steady milliseconds since
    // then.
    return m_atStart + DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count());
}

bool RealTimeClock::Advance()
{
    auto& timers = TimerTable::Instance();
    const DWORD now = Now();
    // The timers' clock only moves forward.
    if (now <= timers.Now())
        return false;
    const bool due = timers.NextDue(now).has_value();
    timers.MoveTo(now);
    return due;
}

int RealTimeClock::MillisecondsToNextTimer() const
{
    // All ones is the latest DWORD time, so any pending timer is found. One already overdue gives
    // 0.
    const auto due = TimerTable::Instance().NextDue(~DWORD(0));
    if (!due)
        return -1;
    const DWORD now = Now();
    return *due > now ? int(*due - now) : 0;
}

} // namespace platform
