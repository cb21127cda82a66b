// Text through the pipes that a Wayland compositor hands between programs, for every exchange
// with them (the clipboard, the primary selection, drops). A text for another program is written
// a piece at a time as its pipe takes it, beside the program's own waits, so that a reader that
// reads slowly or never holds nothing up and is given up at the deadline; the texts of one offer
// share their bytes. Another program's text is read within a deadline and a size limit, the
// compositor's events, the prompt and signals still served meanwhile (what they bring is kept for
// after the wait, and WM_QUIT gives the wait up).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "../WaitSet.h"
#include "ServedConnection.h"

namespace platform {

// The bounds of exchanges with other programs, as on X.
struct PipeBounds {
    int fetchMilliseconds = 10000;
    std::size_t mostFetchedBytes = std::size_t(64) << 20;
    int sendMilliseconds = 10000;
    std::size_t mostTransfers = 16;
};

class WaylandPipes {
public:
    // `waits` is the display's: the transfers are served beside its other waits.
    WaylandPipes(ServedConnection& connection, WaitSet& waits, PipeBounds bounds = {});
    ~WaylandPipes();
    WaylandPipes(const WaylandPipes&) = delete;
    WaylandPipes& operator=(const WaylandPipes&) = delete;

    // Writes `bytes` into a pipe another program reads (the descriptor is this one's from now
    // on); refused, and closed at once, while as many transfers as are allowed run.
    void Send(int fd, std::shared_ptr<const std::string> bytes);
    // Reads another program's text to the end from the pipe whose write end `ask` hands it (and
    // closes it after). `still` says whether the offer is still there: when it goes (its owner
    // left), the text is no more to be had. Nothing when it is given up; `what` names it in the
    // log.
    std::optional<std::string> Read(const std::function<void(int)>& ask, const std::function<bool()>& still,
                                    const std::string& what);

    // Waits until `done` says so, at most `milliseconds`, serving as a read does; whether it did.
    bool WaitUntil(const std::function<bool()>& done, int milliseconds);

    // Whether a wait runs, and the watched descriptors served meanwhile.
    bool Waiting() const { return m_waiting > 0; }
    std::set<int> TakeServed() { return std::exchange(m_served, {}); }

private:
    struct Transfer {
        std::shared_ptr<const std::string> bytes;
        std::size_t sent = 0;
        std::chrono::steady_clock::time_point until;
    };
    void Write(int fd);
    void End(int fd);
    short ServeOnce(int extra, int milliseconds);

    ServedConnection& m_x;
    WaitSet& m_waits;
    PipeBounds m_bounds;
    std::map<int, Transfer> m_transfers;
    int m_waiting = 0;
    std::set<int> m_served;
};

} // namespace platform
