/*
 * Starts and links the processes the live benchmark measures: a generic child process, an Xvfb
 * server on a free display number, and the benchmark program itself run with --serve as the
 * projection host. LiveSession::Open starts them in a fixed order: server, then a Relay listening
 * on a second free display and forwarding to the server, then the host, pointed at the relay's
 * display so all its X traffic crosses the relay and can be counted. HostLink talks to the host
 * over pipes: it writes command lines and reads reply lines until an echoed mark.
 */
#include "LiveSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace livebench {

namespace {

using namespace std::chrono_literals;

// A display number no server holds: no lock file and no socket.
int FreeDisplay(int from)
{
    // Tries 200 numbers from `from`, so FreeDisplay(140) checks 140 to 339; -1 when all are taken.
    for (int n = from; n < from + 200; ++n) {
        struct stat info;
        if (stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &info) != 0 &&
            stat(VirtualServer::SocketOf(n).c_str(), &info) != 0)
            return n;
    }
    return -1;
}

// True only when something accepts a connection on the Unix socket at path; used to tell when Xvfb
// is listening.
bool Answers(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy leaves the last byte as the zero from value-initialisation, so a truncated path
    // still ends.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool ok = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

} // namespace

// The pipes carry O_CLOEXEC, so the child's original pipe ends close at exec and only the dup2
// copies, which lack the flag, survive as stdin and stdout. Without pipes, all three standard
// streams go to /dev/null.
bool Child::Start(const std::vector<std::string>& argv, const std::string& folder, bool piped, std::string& error)
{
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    if (piped && (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)) {
        error = "cannot make pipes";
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        // A benchmark stopped half way leaves no server behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (piped) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
        } else {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (m_pid < 0) {
        error = "cannot start " + argv[0];
        return false;
    }
    // The parent closes the child's ends so that reading m_out reaches end of file once the child
    // exits.
    if (piped) {
        close(toChild[0]);
        close(fromChild[1]);
        m_in = toChild[1];
        m_out = fromChild[0];
    }
    return true;
}

// Escalates: closing the input gives up to 30 x 100 ms = 3 s, then SIGTERM gives up to 5 s, then
// SIGKILL with a blocking wait.
void Child::Stop()
{
    // A child that reads its input ends by itself when the input ends; it is given a moment.
    if (m_in >= 0) {
        close(m_in);
        for (int i = 0; i < 30 && m_pid > 0; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                m_pid = -1;
            else
                std::this_thread::sleep_for(100ms);
        }
    }
    m_in = -1;
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            std::this_thread::sleep_for(100ms);
        }
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    m_pid = -1;
    if (m_out >= 0)
        close(m_out);
    m_out = -1;
}

Child::~Child() { Stop(); }

std::string VirtualServer::SocketOf(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

std::string VirtualServer::Socket() const { return SocketOf(m_number); }

int VirtualServer::FreeNumber() const { return FreeDisplay(m_number + 1); }

bool VirtualServer::Start(const std::string& screen, bool sharedMemory, std::string& error)
{
    // Starts looking at display 140; the relay's display is searched from this number plus one.
    m_number = FreeDisplay(140);
    // -noreset: a measuring connection may be the server's first client, and a server that
    // resets when it leaves would refuse the next client for a moment.
    std::vector<std::string> xvfb = {"Xvfb", Name(), "-screen", "0", screen + "x24", "-nolisten", "tcp", "-noreset"};
    // With sharedMemory false, Xvfb is told to disable MIT-SHM, so pixels must cross the
    // connection.
    if (!sharedMemory) {
        xvfb.push_back("-extension");
        xvfb.push_back("MIT-SHM");
    }
    if (m_number < 0) {
        error = "no free display number";
        return false;
    }
    if (!m_child.Start(xvfb, "", false, error))
        return false;
    // Waits up to 100 x 50 ms = 5 s for the socket to accept.
    for (int i = 0; i < 100 && !Answers(Socket()); ++i)
        std::this_thread::sleep_for(50ms);
    if (!Answers(Socket())) {
        error = "Xvfb did not start (is it installed? bash scripts/deps.sh xvfb)";
        return false;
    }
    return true;
}

std::unique_ptr<LiveSession> LiveSession::Open(const SessionOptions& options, std::string& error)
{
    std::unique_ptr<LiveSession> session(new LiveSession);
    if (!session->m_server.Start("1024x768", options.sharedMemory, error))
        return nullptr;
    // On any failure Open returns nullptr, and the session's destructor stops whatever was already
    // started.
    const int relayed = session->m_server.FreeNumber();
    session->m_relay = std::make_unique<Relay>();
    if (relayed < 0 || !session->m_relay->Start(VirtualServer::SocketOf(relayed), session->m_server.Socket(), error,
                                                std::chrono::milliseconds(options.delayMilliseconds)))
        return nullptr;

    session->m_host = std::make_unique<HostLink>();
    if (!session->m_host->Start({options.program, "--serve", ":" + std::to_string(relayed), "--turns",
                                 std::to_string(options.turns)},
                                error))
        return nullptr;
    const std::vector<std::string> opened = session->Run({"table-area"});
    // rfind at position 0 is a prefix test: the last reply line must begin with "table area".
    if (opened.empty() || opened.back().rfind("table area", 0) != 0) {
        error = "the projection window did not open:";
        for (const std::string& line : opened)
            error += "\n  " + line;
        return nullptr;
    }
    return session;
}

LiveSession::~LiveSession()
{
    // The host goes first, so it can quit while the relay still carries its connection.
    m_host.reset();
    m_relay.reset();
}

std::vector<std::string> LiveSession::Run(const std::vector<std::string>& commands) { return m_host->Run(commands); }

bool HostLink::Start(const std::vector<std::string>& argv, std::string& error) { return m_child.Start(argv, "", true, error); }

HostLink::~HostLink()
{
    if (m_child.Input() >= 0) {
        // Asks the host to quit by itself; Stop then closes its input and waits before signalling.
        const char quit[] = "quit\n";
        (void)!write(m_child.Input(), quit, sizeof quit - 1);
    }
    m_child.Stop();
}

// Returns the first complete line from m_pending without its newline, keeping the rest for the
// next call. A timeout, end of file or read error returns false and leaves any partial line
// pending. A poll that times out or is interrupted loops, so the remaining wait is recomputed.
bool Child::ReadLine(std::string& line, std::chrono::milliseconds wait)
{
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const std::size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, int(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(m_out, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        m_pending.append(buffer, std::size_t(got));
    }
}

std::vector<std::string> HostLink::Run(const std::vector<std::string>& commands)
{
    // The mark grows with each call, so only this call's own echo ends the reply.
    const std::string mark = "mark " + std::to_string(++m_marks);
    std::string text;
    for (const std::string& command : commands)
        text += command + "\n";
    text += "echo " + mark + "\n";
    if (write(m_child.Input(), text.data(), text.size()) != ssize_t(text.size()))
        return {};
    std::vector<std::string> lines;
    std::string line;
    // Returns the lines before the mark; without a mark within 60 s of a line, it returns what it
    // has read so far.
    while (m_child.ReadLine(line, 60s)) {
        if (line == mark)
            return lines;
        lines.push_back(line);
    }
    return lines;
}

} // namespace livebench
