/*
 * Moves texts through the pipes exchanged with other programs, in both directions. Send takes a
 * descriptor into m_transfers, makes it non-blocking and registers it with the display's WaitSet.
 * The WaitSet's ready callback calls Write, which pushes pieces until the text is out, the reader
 * is gone or the deadline passes; End then unwatches, forgets and closes the descriptor. Read
 * makes its own pipe and lets the caller hand the write end to the compositor. It then loops over
 * ServeOnce, which polls the compositor's descriptor, the read end and the watched descriptors
 * that are not transfers, all together. Descriptors served during a wait are kept in m_served for
 * TakeServed, and m_waiting counts the waits that run.
 */
#include "../../win/EventLog.h"
#include "../../win/MessageQueue.h"

#include "WaylandPipes.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A write to a pipe takes at most this much at once: the rest waits until the pipe has room.
constexpr std::size_t kPiece = 64 * 1024;

// Never negative: a deadline already past gives 0, which poll takes as a wait that returns at
// once.
int MillisecondsUntil(Clock::time_point until)
{
    return std::max(0, int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count()));
}

// Whole seconds where they divide evenly, for the log: 10000 gives "10 s", 1500 gives "1500 ms".
std::string Seconds(int milliseconds)
{
    return milliseconds % 1000 ? std::to_string(milliseconds) + " ms" : std::to_string(milliseconds / 1000) + " s";
}

// Whole units of 1 << 20 where they divide evenly: 64 << 20 bytes gives "64 MB", and any other
// count is given in bytes.
std::string Megabytes(std::size_t bytes)
{
    return bytes % (std::size_t(1) << 20) ? std::to_string(bytes) + " bytes" : std::to_string(bytes >> 20) + " MB";
}

} // namespace

WaylandPipes::WaylandPipes(ServedConnection& connection, WaitSet& waits, PipeBounds bounds)
    : m_x(connection), m_waits(waits), m_bounds(bounds)
{
}

// Transfers still running are unwatched and their descriptors closed, so their readers see the end
// of the pipe.
WaylandPipes::~WaylandPipes()
{
    for (auto& [fd, transfer] : m_transfers) {
        m_waits.Watch(fd, {});
        close(fd);
    }
}

// --- Texts written ---

void WaylandPipes::Send(int fd, std::shared_ptr<const std::string> bytes)
{
    // The descriptor is owned from here on, so every refusal closes it too: with mostTransfers (16
    // by default) already running, or with no bytes.
    if (m_transfers.size() >= m_bounds.mostTransfers || !bytes) {
        EventLog::Instance().Add("display: too many programs read from the program at once; one was refused");
        close(fd);
        return;
    }
    // Non-blocking, so that a full pipe makes write fail with EAGAIN instead of holding the
    // program until the reader reads.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_transfers[fd] = Transfer{std::move(bytes), 0, Clock::now() + std::chrono::milliseconds(m_bounds.sendMilliseconds)};
    // Write runs again each time the WaitSet finds the pipe ready, and the Wanting callback gives
    // the milliseconds left to the deadline, or 0 once the transfer is gone.
    m_waits.Watch(fd, [this, fd] { Write(fd); });
    m_waits.Wanting(fd, [this, fd] {
        const auto found = m_transfers.find(fd);
        return WaitSet::Wants{true, found == m_transfers.end() ? 0 : MillisecondsUntil(found->second.until)};
    });
    // A first write at once, so a text that fits in the pipe can end here without a turn of the
    // wait.
    Write(fd);
}

void WaylandPipes::Write(int fd)
{
    // A descriptor already ended has no transfer, and a late call for it does nothing.
    const auto found = m_transfers.find(fd);
    if (found == m_transfers.end())
        return;
    Transfer& t = found->second;
    while (t.sent < t.bytes->size()) {
        // At most kPiece bytes per write: with 100 KB left, 64 KB goes first and then 36 KB.
        const std::size_t piece = std::min(kPiece, t.bytes->size() - t.sent);
        const ssize_t written = write(fd, t.bytes->data() + t.sent, piece);
        if (written > 0) {
            t.sent += std::size_t(written);
            continue;
        }
        // An interrupted write sent nothing and is tried again.
        if (written < 0 && errno == EINTR)
            continue;
        // The pipe is full: before the deadline the transfer waits for the next readiness, and
        // after it the transfer is given up.
        if (written < 0 && errno == EAGAIN) {
            if (Clock::now() < t.until)
                return;
            EventLog::Instance().Add("display: a program that asked for a text did not read it in " +
                                     Seconds(m_bounds.sendMilliseconds) + "; it was given up");
        }
        // The reader went away (EPIPE), or took too long.
        break;
    }
    // Reached when all is sent, on any other error, or at the deadline; closing the descriptor is
    // what tells the reader the text is complete.
    End(fd);
}

void WaylandPipes::End(int fd)
{
    // Unwatched before it is closed, so the WaitSet keeps no callback for a number that a later
    // open may reuse.
    m_waits.Watch(fd, {});
    m_transfers.erase(fd);
    close(fd);
}

// --- Texts read ---

// One turn of a wait for another program: the compositor's events and the descriptors the display
// watches are served (what their owners bring is kept for after the wait), and `extra`, when
// given, is waited for too. What `extra` came to (its poll events), or 0.
short WaylandPipes::ServeOnce(int extra, int milliseconds)
{
    const std::map<int, std::function<void()>>* watched = m_waits.Watched();
    // The compositor's descriptor is first and `extra`, when given, second: the return value reads
    // waits[1], and `first` marks where the watched ones begin.
    std::vector<pollfd> waits{{m_x.Descriptor(), POLLIN, 0}};
    if (extra >= 0)
        waits.push_back({extra, POLLIN, 0});
    const std::size_t first = waits.size();
    // Descriptors being written are left out, since this poll asks only for input.
    for (const auto& [fd, ready] : *watched)
        if (!m_transfers.count(fd))
            waits.push_back({fd, POLLIN, 0});
    // Requests queued so far go to the compositor before its answers are awaited.
    m_x.Flush();
    // A timeout or a failed poll serves nothing and reports 0 for `extra`.
    if (poll(waits.data(), waits.size(), milliseconds) <= 0)
        return 0;
    // Hang-up and error are served as input is, so that their owners learn of them.
    if (waits[0].revents & (POLLIN | POLLHUP | POLLERR))
        m_x.Dispatch();
    for (std::size_t i = first; i < waits.size(); ++i) {
        if (!(waits[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        // Each ready descriptor is looked up again and its callback copied before it runs, so that
        // a callback that changes the watched set leaves nothing stale here.
        const auto found = watched->find(waits[i].fd);
        if (found == watched->end())
            continue;
        const std::function<void()> ready = found->second;
        // Recorded for TakeServed, so the owner learns after the wait that its descriptor was
        // served during it.
        m_served.insert(waits[i].fd);
        ready();
    }
    // Only `extra`'s events go back; the others were served here.
    return extra >= 0 ? waits[1].revents : 0;
}

bool WaylandPipes::WaitUntil(const std::function<bool()>& done, int milliseconds)
{
    ++m_waiting;
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    // Ends early when the connection is lost or WM_QUIT is posted; the result is done() as it then
    // stands.
    while (!done() && !m_x.Lost() && !MessageQueue::Instance().QuitPosted()) {
        const int left = MillisecondsUntil(until);
        if (left <= 0)
            break;
        ServeOnce(-1, left);
    }
    --m_waiting;
    return done();
}

std::optional<std::string> WaylandPipes::Read(const std::function<void(int)>& ask, const std::function<bool()>& still,
                                              const std::string& what)
{
    int pipeFds[2];
    // The read end is non-blocking, so a read with nothing there gives EAGAIN rather than stalling
    // the wait, and close-on-exec keeps it out of programs started meanwhile.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return std::nullopt;
    ask(pipeFds[1]);
    // This program's copy of the write end is closed once `ask` has passed it on, since a pipe
    // with a write end still open never reads end of file.
    close(pipeFds[1]);
    m_x.Flush();
    const int in = pipeFds[0];
    ++m_waiting;
    // Undoes the count and closes the read end on every return below.
    struct Done {
        int& waiting;
        int fd;
        ~Done()
        {
            --waiting;
            close(fd);
        }
    } done{m_waiting, in};
    // The deadline covers the whole text, not each piece: fetchMilliseconds (10 s by default) from
    // here.
    const auto until = Clock::now() + std::chrono::milliseconds(m_bounds.fetchMilliseconds);
    std::string bytes;
    // The person may end the program while another program keeps it waiting (quit, a signal):
    // the owner of that input posts WM_QUIT, and the wait gives up.
    while (!m_x.Lost() && !MessageQueue::Instance().QuitPosted()) {
        const int left = MillisecondsUntil(until);
        if (left <= 0) {
            EventLog::Instance().Add("display: " + what + " from another program took longer than " +
                                     Seconds(m_bounds.fetchMilliseconds) + " and was given up");
            return std::nullopt;
        }
        // Read only when the read end is ready; otherwise the turn served other descriptors or
        // timed out, and the deadline is checked again.
        if (ServeOnce(in, left) & (POLLIN | POLLHUP | POLLERR)) {
            char chunk[65536];
            const ssize_t got = read(in, chunk, sizeof chunk);
            // A read of 0 is end of file: the writer closed its end, and the text is complete
            // (empty when nothing came).
            if (got == 0)
                return bytes;
            if (got > 0) {
                // Checked before appending: with the 64 MB default, a text 10 bytes short of it
                // followed by a 65536-byte chunk is refused whole.
                if (bytes.size() + std::size_t(got) > m_bounds.mostFetchedBytes) {
                    EventLog::Instance().Add("display: refused " + what + " of more than " +
                                             Megabytes(m_bounds.mostFetchedBytes) + " from another program");
                    return std::nullopt;
                }
                bytes.append(chunk, std::size_t(got));
            } else if (errno != EAGAIN && errno != EINTR) {
                return std::nullopt;
            }
        }
        // Checked each turn, since the events served in ServeOnce may have withdrawn the offer.
        if (!still()) {
            EventLog::Instance().Add("display: the program that offered " + what + " went away before it gave it");
            return std::nullopt;
        }
    }
    // Logged only for WM_QUIT; a lost connection ends the wait silently.
    if (MessageQueue::Instance().QuitPosted())
        EventLog::Instance().Add("display: a wait for another program was given up");
    return std::nullopt;
}

} // namespace platform
