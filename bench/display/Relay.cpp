#include "Relay.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>

namespace livebench {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_un AddressOf(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// Writes bytes, handing on the descriptors that came with them (a client's shared-memory segment
// passed to the server) with the first of them.
bool WriteAll(int fd, const char* data, std::size_t size, std::vector<int> descriptors = {})
{
    if (!descriptors.empty() && size > 0) {
        iovec part{const_cast<char*>(data), size};
        std::vector<char> control(CMSG_SPACE(sizeof(int) * descriptors.size()));
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int) * descriptors.size());
        std::memcpy(CMSG_DATA(header), descriptors.data(), sizeof(int) * descriptors.size());
        ssize_t written = -1;
        do
            written = sendmsg(fd, &message, MSG_NOSIGNAL);
        while (written < 0 && errno == EINTR);
        for (const int d : descriptors)
            close(d);
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

std::size_t Padded(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// Splits one direction of the X protocol into its units without keeping them: the head of each
// unit is gathered until its length is known, the rest is passed over. `unit` hears of each head.
class Framer {
public:
    // `headSize(head)` says how many bytes of head a unit needs before its length is known, and
    // `length(head)` its whole length once they are there.
    Framer(std::function<std::size_t(const std::string&)> headSize, std::function<std::size_t(const std::string&)> length,
           std::function<void(const std::string&)> unit)
        : m_headSize(std::move(headSize)), m_length(std::move(length)), m_unit(std::move(unit))
    {
    }

    void Feed(const char* data, std::size_t size)
    {
        for (;;) {
            if (m_skip > 0) {
                const std::size_t passed = std::min<std::size_t>(m_skip, size);
                m_skip -= passed;
                data += passed;
                size -= passed;
                if (m_skip > 0)
                    return;
                continue;
            }
            // The head may ask for more as it is read (a long request's second length word).
            const std::size_t wanted = m_headSize(m_head);
            if (m_head.size() < wanted) {
                if (size == 0)
                    return;
                const std::size_t taken = std::min(wanted - m_head.size(), size);
                m_head.append(data, taken);
                data += taken;
                size -= taken;
                continue;
            }
            const std::size_t length = m_length(m_head);
            m_unit(m_head);
            m_skip = length > m_head.size() ? length - m_head.size() : 0;
            m_head.clear();
        }
    }

private:
    std::function<std::size_t(const std::string&)> m_headSize;
    std::function<std::size_t(const std::string&)> m_length;
    std::function<void(const std::string&)> m_unit;
    std::string m_head;
    std::size_t m_skip = 0;
};

} // namespace

// One client's connection as the protocol goes: its byte order, how many requests it has sent,
// and the major opcode of each by its 16-bit sequence number.
struct Relay::Connection {
    std::atomic<bool> bigEndian{false};
    std::atomic<bool> setUp{false};      // the client's set-up is through; requests follow
    std::atomic<bool> answered{false};   // the server's answer to the set-up is through
    std::atomic<uint64_t> requests{0};
    std::array<std::atomic<uint8_t>, 65536> opcodes{};

    unsigned Read16(const std::string& s, std::size_t at) const
    {
        const auto b = [&](std::size_t i) { return unsigned(static_cast<unsigned char>(s[at + i])); };
        return bigEndian ? (b(0) << 8 | b(1)) : (b(1) << 8 | b(0));
    }
    uint64_t Read32(const std::string& s, std::size_t at) const
    {
        const auto b = [&](std::size_t i) { return uint64_t(static_cast<unsigned char>(s[at + i])); };
        return bigEndian ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)) : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
    }
};

bool Relay::Start(const std::string& listenPath, const std::string& serverPath, std::string& error,
                  std::chrono::microseconds delay)
{
    m_path = listenPath;
    m_server = serverPath;
    m_delay = delay;
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(listenPath);
    unlink(listenPath.c_str());
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 8) != 0) {
        error = "cannot listen on " + listenPath + ": " + std::strerror(errno);
        return false;
    }
    m_acceptor = std::thread([this] { Accept(); });
    return true;
}

Relay::~Relay()
{
    m_stopping = true;
    if (m_listener >= 0) {
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
    }
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (int fd : m_sockets)
        shutdown(fd, SHUT_RDWR);
    for (std::thread& pump : m_pumps)
        pump.join();
    for (int fd : m_sockets)
        close(fd);
    if (!m_path.empty())
        unlink(m_path.c_str());
}

std::map<int, uint64_t> Relay::RoundTripsByRequest() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_byRequest;
}

void Relay::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_toServer = 0;
    m_toClients = 0;
    m_roundTrips = 0;
    m_byRequest.clear();
}

void Relay::Accept()
{
    while (!m_stopping) {
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = AddressOf(m_server);
        if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(client);
            if (server >= 0)
                close(server);
            continue;
        }
        m_sockets.push_back(client);
        m_sockets.push_back(server);
        auto connection = std::make_shared<Connection>();
        m_pumps.emplace_back([this, client, server, connection] { Pump(client, server, true, connection); });
        m_pumps.emplace_back([this, client, server, connection] { Pump(server, client, false, connection); });
    }
}

// One direction of a connection. What is read waits out the delay in a queue and is then written
// on; its end closes the other side's writing, so that both pumps end. The client's requests are
// counted as they are read from it, the server's replies as they are written to the client.
void Relay::Pump(int from, int to, bool toServer, const std::shared_ptr<Connection>& connection)
{
    Connection& c = *connection;
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
        std::vector<unsigned> replies;  // the sequence numbers of the replies and errors the chunk holds
        bool setUpAnswer = false;
        std::vector<int> descriptors;   // passed with the bytes
    };
    std::deque<Chunk> queue;
    Chunk* reading = nullptr;
    Framer framer = toServer
        ? Framer(
              [&c](const std::string& head) -> std::size_t {
                  if (!c.setUp)
                      return 12;
                  // A request of BIG-REQUESTS gives its length in a second word.
                  return head.size() >= 4 && c.Read16(head, 2) == 0 ? 8 : 4;
              },
              [&c](const std::string& head) -> std::size_t {
                  if (!c.setUp)
                      return 12 + Padded(c.Read16(head, 6)) + Padded(c.Read16(head, 8));
                  const unsigned words = c.Read16(head, 2);
                  return std::size_t(words ? words : c.Read32(head, 4)) * 4;
              },
              [&c](const std::string& head) {
                  if (!c.setUp) {
                      c.setUp = true;
                      return;
                  }
                  const uint64_t sequence = ++c.requests;
                  c.opcodes[sequence & 0xffff] = uint8_t(head[0]);
              })
        : Framer(
              [](const std::string&) -> std::size_t { return 8; },
              [&c](const std::string& head) -> std::size_t {
                  if (!c.answered)
                      return 8 + std::size_t(c.Read16(head, 6)) * 4;
                  const unsigned type = static_cast<unsigned char>(head[0]) & 0x7f;
                  // Replies and generic events carry their length past the first 32 bytes.
                  return type == 1 || type == 35 ? 32 + std::size_t(c.Read32(head, 4)) * 4 : 32;
              },
              [&c, &reading](const std::string& head) {
                  if (!c.answered) {
                      c.answered = true;
                      reading->setUpAnswer = true;
                      return;
                  }
                  // A reply, or an error in its place, ends a wait.
                  if (head[0] == 1 || head[0] == 0)
                      reading->replies.push_back(c.Read16(head, 2));
              });
    if (toServer) {
        // The client's byte order is its first byte: the framer's reads wait for it.
        char first = 0;
        if (recv(from, &first, 1, MSG_PEEK) == 1)
            c.bigEndian = first == 'B';
    }
    bool open = true;
    char buffer[1 << 16];
    while (open || !queue.empty()) {
        int wait = -1;
        if (!queue.empty())
            wait = int(std::max<int64_t>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(queue.front().due - Clock::now()).count() + 1));
        if (open) {
            pollfd p{from, POLLIN, 0};
            if (poll(&p, 1, wait) > 0) {
                iovec part{buffer, sizeof buffer};
                alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 16)];
                msghdr message{};
                message.msg_iov = &part;
                message.msg_iovlen = 1;
                message.msg_control = control;
                message.msg_controllen = sizeof control;
                const ssize_t got = recvmsg(from, &message, MSG_CMSG_CLOEXEC);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0) {
                    open = false;
                } else {
                    queue.push_back(Chunk{Clock::now() + m_delay, std::string(buffer, std::size_t(got)), {}, false, {}});
                    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
                        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
                            const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                            std::vector<int> received(count);
                            std::memcpy(received.data(), CMSG_DATA(header), count * sizeof(int));
                            queue.back().descriptors.insert(queue.back().descriptors.end(), received.begin(), received.end());
                        }
                    reading = &queue.back();
                    framer.Feed(buffer, std::size_t(got));
                    reading = nullptr;
                }
            }
        } else if (wait > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
        while (!queue.empty() && queue.front().due <= Clock::now()) {
            Chunk& chunk = queue.front();
            if (!WriteAll(to, chunk.bytes.data(), chunk.bytes.size(), std::move(chunk.descriptors))) {
                open = false;
                for (Chunk& left : queue)
                    for (const int d : left.descriptors)
                        close(d);
                queue.clear();
                break;
            }
            (toServer ? m_toServer : m_toClients) += chunk.bytes.size();
            const uint64_t sent = c.requests.load();
            std::lock_guard<std::mutex> lock(m_mutex);
            if (chunk.setUpAnswer) {
                ++m_roundTrips;
                ++m_byRequest[0];
            }
            for (const unsigned sequence : chunk.replies)
                if (sequence == (sent & 0xffff)) {
                    ++m_roundTrips;
                    ++m_byRequest[c.opcodes[sequence].load()];
                }
            queue.pop_front();
        }
    }
    shutdown(to, SHUT_WR);
}

} // namespace livebench
