// A relay between X clients and an X server on this machine: it listens on the socket of a
// display of its own and hands every connection on to the server's socket, counting the bytes
// that go each way. A client that talks to the relay's display is measured as a remote client
// would be on the wire.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace livebench {

class Relay {
public:
    // Listens on `listenPath` and connects each client to `serverPath`; false with a reason in
    // `error` when the socket cannot be made.
    bool Start(const std::string& listenPath, const std::string& serverPath, std::string& error);
    ~Relay();

    // Bytes from the clients to the server, and back.
    uint64_t ToServer() const { return m_toServer.load(); }
    uint64_t ToClients() const { return m_toClients.load(); }

private:
    void Accept();
    void Pump(int from, int to, std::atomic<uint64_t>& counter);

    std::string m_path;
    std::string m_server;
    int m_listener = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<uint64_t> m_toServer{0};
    std::atomic<uint64_t> m_toClients{0};
    std::thread m_acceptor;
    std::vector<std::thread> m_pumps;
    std::vector<int> m_sockets;
};

} // namespace livebench
