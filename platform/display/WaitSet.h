// What a display waits on besides its own input, with no display in it: the descriptors watched
// for the program (the prompt, signals, the accessibility bus), each with what it runs when ready
// and what it wants besides reading; and the timers' clock, which follows the real one while a
// display runs.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>

#include "../win/Display.h"

namespace platform {

class WaitSet {
public:
    using Wants = DisplayBackend::WatchWants;
    void Watch(int descriptor, std::function<void()> ready);
    void Wanting(int descriptor, std::function<Wants()> wants);
    const std::map<int, std::function<void()>>* Watched() const { return &m_watched; }
    bool Empty() const { return m_watched.empty(); }
    // Runs a watched descriptor's `ready`; FALSE when it is not watched (any more).
    bool Run(int descriptor);

    enum class Woke { Own, Watched, Timeout, Interrupted, Failed };
    // Waits until `own` (-1: none) can be read, a watched descriptor is ready or its own deadline
    // comes, or `milliseconds` pass (-1: no limit). With Watched, that descriptor's `ready` has run.
    Woke Wait(int own, int milliseconds);

private:
    std::map<int, std::function<void()>> m_watched;
    std::map<int, std::function<Wants()>> m_wants;
    int m_lastRun = -1;
};

// How long a wait that ends at `until` (when `milliseconds` set a limit) may last, no longer than
// the next timer; nullopt when the limit has passed.
std::optional<int> WaitLength(int milliseconds, std::chrono::steady_clock::time_point until, int toNextTimer);

// The timers' clock, following the real time from when it was made.
class RealTimeClock {
public:
    RealTimeClock();
    DWORD Now() const;
    // Moves the timers' clock to now; TRUE when a timer came due.
    bool Advance();
    // How long until the next timer comes due; -1 when none runs.
    int MillisecondsToNextTimer() const;

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    DWORD m_atStart = 0;
};

} // namespace platform
