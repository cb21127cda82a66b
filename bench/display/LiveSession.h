// A live session to measure: a virtual X server (Xvfb, with or without MIT-SHM), the relay in
// front of it, and the projection window (this program again, serving) on the relay's display,
// its commands on a pipe. The session ends everything it started.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Relay.h"

namespace livebench {

struct SessionOptions {
    std::string program;     // this program, which serves the projection with --serve
    int turns = 9999;        // the projection's turn count
    bool sharedMemory = true;
    int delayMilliseconds = 0;  // the relay holds each direction back by this much
};

// A child process, its input and output on pipes when asked.
class Child {
public:
    bool Start(const std::vector<std::string>& argv, const std::string& folder, bool piped, std::string& error);
    ~Child();
    pid_t Id() const { return m_pid; }
    int Input() const { return m_in; }
    int Output() const { return m_out; }
    // The next line it printed, waiting at most `wait`; false when none came or it ended.
    bool ReadLine(std::string& line, std::chrono::milliseconds wait);
    // Asks it to end, and waits.
    void Stop();

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_pending;  // what it printed after its last whole line
};

// A virtual X server of its own (Xvfb) on a display number no other server holds.
class VirtualServer {
public:
    bool Start(const std::string& screen, bool sharedMemory, std::string& error);
    // ":N", and the socket its clients connect to.
    std::string Name() const { return ":" + std::to_string(m_number); }
    std::string Socket() const;
    // A display number no server holds after this one, and its socket, for a relay to listen on.
    int FreeNumber() const;
    static std::string SocketOf(int number);

private:
    Child m_child;
    int m_number = -1;
};

// The projection window's process (this program, serving) and its commands: each run of them
// answered up to a mark it echoes after them.
class HostLink {
public:
    bool Start(const std::vector<std::string>& argv, std::string& error);
    ~HostLink();
    // Runs commands and returns what the window printed for them.
    std::vector<std::string> Run(const std::vector<std::string>& commands);
    pid_t Process() const { return m_child.Id(); }

private:
    Child m_child;
    int m_marks = 0;
};

class LiveSession {
public:
    // Starts the server, the relay and the projection window; null with a reason when something
    // cannot start.
    static std::unique_ptr<LiveSession> Open(const SessionOptions& options, std::string& error);
    ~LiveSession();

    // Runs commands of the projection window's and returns what it printed for them.
    std::vector<std::string> Run(const std::vector<std::string>& commands);
    // The X server's own display, for the measuring connection (not through the relay).
    std::string ServerDisplay() const { return m_server.Name(); }
    const Relay& Wire() const { return *m_relay; }
    pid_t HostProcess() const { return m_host->Process(); }

private:
    LiveSession() = default;

    VirtualServer m_server;
    std::unique_ptr<Relay> m_relay;
    std::unique_ptr<HostLink> m_host;
};

} // namespace livebench
