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
};

// A child process, its input and output on pipes when asked.
class Child {
public:
    bool Start(const std::vector<std::string>& argv, const std::string& folder, bool piped, std::string& error);
    ~Child();
    pid_t Id() const { return m_pid; }
    int Input() const { return m_in; }
    int Output() const { return m_out; }
    // Asks it to end, and waits.
    void Stop();

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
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
    bool ReadLineWithin(std::string& line, std::chrono::milliseconds wait);

    Child m_child;
    std::string m_pending;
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
    const std::string& ServerDisplay() const { return m_serverDisplay; }
    const Relay& Wire() const { return *m_relay; }
    pid_t HostProcess() const { return m_host->Process(); }

private:
    LiveSession() = default;

    Child m_server;
    std::unique_ptr<Relay> m_relay;
    std::unique_ptr<HostLink> m_host;
    std::string m_serverDisplay;
};

} // namespace livebench
