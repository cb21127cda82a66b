// A relay between X clients and an X server on this machine: it listens on the socket of a
// display of its own and hands every connection on to the server's socket (descriptors passed
// with the bytes too, as a client passes its shared memory), counting the bytes that go each
// way, and, when asked, holding each direction back by a delay, as a link to a
// remote display would. A client that talks to the relay's display is measured as a remote client
// would be on the wire.
//
// It also follows the protocol far enough to tell the client's waits: a reply that reaches the
// client while the client has sent nothing after the request it answers is a round trip the
// client waited for (the connection's set-up is one too).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace livebench {

class Relay {
public:
    // Listens on `listenPath` and connects each client to `serverPath`, each direction held back
    // by `delay`; false with a reason in `error` when the socket cannot be made.
    bool Start(const std::string& listenPath, const std::string& serverPath, std::string& error,
               std::chrono::microseconds delay = {});
    ~Relay();

    // Bytes from the clients to the server, and back.
    uint64_t ToServer() const { return m_toServer.load(); }
    uint64_t ToClients() const { return m_toClients.load(); }
    // The round trips the clients waited for, in all and by the major opcode of the request
    // waited on (0 for the connection's set-up).
    uint64_t RoundTrips() const { return m_roundTrips.load(); }
    std::map<int, uint64_t> RoundTripsByRequest() const;
    // Sets every count back to zero.
    void Reset();

private:
    struct Connection;
    void Accept();
    void Pump(int from, int to, bool toServer, const std::shared_ptr<Connection>& connection);

    std::string m_path;
    std::string m_server;
    std::chrono::microseconds m_delay{0};
    int m_listener = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<uint64_t> m_toServer{0};
    std::atomic<uint64_t> m_toClients{0};
    std::atomic<uint64_t> m_roundTrips{0};
    mutable std::mutex m_mutex;
    std::map<int, uint64_t> m_byRequest;
    std::thread m_acceptor;
    std::vector<std::thread> m_pumps;
    std::vector<int> m_sockets;
};

} // namespace livebench
