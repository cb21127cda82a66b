#include "Relay.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace livebench {

namespace {

sockaddr_un AddressOf(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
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

} // namespace

bool Relay::Start(const std::string& listenPath, const std::string& serverPath, std::string& error)
{
    m_path = listenPath;
    m_server = serverPath;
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
        m_pumps.emplace_back([this, client, server] { Pump(client, server, m_toServer); });
        m_pumps.emplace_back([this, client, server] { Pump(server, client, m_toClients); });
    }
}

// One direction of a connection; its end closes the other side's writing, so that both pumps end.
void Relay::Pump(int from, int to, std::atomic<uint64_t>& counter)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || !WriteAll(to, buffer, std::size_t(got)))
            break;
        counter += uint64_t(got);
    }
    shutdown(to, SHUT_WR);
}

} // namespace livebench
