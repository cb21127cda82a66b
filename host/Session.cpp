#include "Session.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "Host.h"
#include "Signals.h"
#include "Words.h"
#include "World.h"
#include "platform/win/Display.h"
#include "platform/win/Pump.h"
#include "platform/win/WinApi.h"

namespace refhost {

namespace {

constexpr const char* kEndingMessage =
    "this error ends the session: a script, or commands piped or redirected to refhost, stop at their first error "
    "(typed at a terminal, the session would go on)";

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The command of a line, or an error text when the line cannot be split into words.
std::optional<std::string> parse(const std::string& line, CommandLine& command)
{
    Words split = SplitWords(line);
    if (!split.problem.empty())
        return split.problem;
    command.line = line;
    command.name = split.words.front();
    command.words.assign(split.words.begin() + 1, split.words.end());
    command.ends.assign(split.ends.begin() + 1, split.ends.end());
    command.rest = trim(line.substr(split.ends.front()));
    return std::nullopt;
}

// The commands that may run while another command waits for the person (a dialog is up): they
// only look at the windows and the store, or end the session.
bool RunsWhileWaiting(const std::string& name)
{
    static const char* const names[] = {"help", "quit", "echo", "windows", "screenshot", "screenshot-screen", "documents",
                                        "active-window", "table", "cell", "read-setting", "display-stats", "display-wait",
                                        "menu-bar", "status-bar", "window-rect"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

} // namespace

Session::Session(Host& host) : m_host(host)
{
    Add("help", {"help", "lists the commands", [this](const CommandLine&) {
                     PrintHelp();
                     return std::optional<std::string>();
                 }});
    Add("quit", {"quit", "ends the session", [this](const CommandLine&) {
                     m_quit = true;
                     return std::optional<std::string>();
                 }});
}

Session::~Session()
{
    if (m_endsLoops)
        platform::SetProgramEnding(nullptr);
}

bool Session::Ending() const
{
    return m_quit || m_failed || m_host.QuitRequested() || Signals::Received() != 0 || (m_live && m_live->Gone());
}

std::string Session::Resolve(const std::string& path) const
{
    const std::filesystem::path p(path);
    return p.is_absolute() || m_baseFolder.empty() ? path : (std::filesystem::path(m_baseFolder) / p).string();
}

void Session::Add(const std::string& name, Command command) { m_commands[name] = std::move(command); }

void Session::PrintHelp()
{
    for (const auto& [name, command] : m_commands)
        m_host.Out() << "  " << command.usage << "\n      " << command.help << '\n';
    m_host.Out() << "An error in a command typed at a terminal is reported and the session goes on; in a script, or in\n"
                    "commands piped or redirected to refhost, the first error ends the session (exit status 1).\n";
}

std::string CommandLine::TextAfterWords(std::size_t count) const
{
    if (count == 0)
        return rest;
    return count <= ends.size() ? trim(line.substr(ends[count - 1])) : std::string();
}

std::optional<std::string> Session::Execute(const CommandLine& command)
{
    auto hit = m_commands.find(command.name);
    if (hit == m_commands.end())
        return "unknown command '" + command.name + "' (try help)";
    // A command that fails in a way it did not foresee is one failed command, not the end of
    // the host: the plug-ins are still told that it closes.
    try {
        return hit->second.run(command);
    } catch (const std::exception& error) {
        return command.name + " failed: " + error.what();
    }
}

std::optional<std::string> Session::RunLine(const std::string& line, int number)
{
    const std::string text = trim(line);
    if (text.empty() || text[0] == '#')
        return std::nullopt;
    CommandLine command;
    command.number = number;
    if (auto problem = parse(text, command))
        return problem;
    // A line typed while an earlier command waits for the person (a dialog is up) runs inside
    // that wait: only what looks, or ends the session, may.
    // A menu or dialog that the person opened in the windows waits as one that a command opened.
    const bool nested = m_running > 0 || platform::ModalLoopDepth() > 0;
    if (nested && !RunsWhileWaiting(command.name) && m_commands.count(command.name))
        return "'" + command.name + "' waits for no dialog: answer the one that is up first (meanwhile help, quit and the "
                                    "commands that look at the windows run)";
    ++m_running;
    struct Done {
        int& running;
        ~Done() { --running; }
    } done{m_running};
    auto problem = Execute(command);
    // Queued input waits for the dialog that the next command opens; the loop that waits for
    // the person delivers the messages of a nested command.
    if (command.name != "queue" && !nested)
        m_host.Idle();
    // A queued look that failed inside the command's dialog fails the command.
    if (auto late = m_host.TakeLateProblem(); late && !problem)
        problem = late;
    return problem;
}

void Session::ReadPrompt(int input)
{
    char chunk[4096];
    // The display may call again for lines it had this keep (see WaitsForOtherProgram): the
    // input is read only when something is there.
    pollfd there{input, POLLIN, 0};
    if (input >= 0 && poll(&there, 1, 0) <= 0)
        input = -1;
    const ssize_t got = input < 0 ? -1 : read(input, chunk, sizeof chunk);
    if (input < 0 || (got < 0 && (errno == EINTR || errno == EAGAIN))) {
        // Nothing new: the lines already read run.
    } else if (got <= 0) {
        m_inputEnded = true;
        m_live->Watch(input, {});
        m_pending += '\n';
    } else {
        m_pending.append(chunk, std::size_t(got));
    }
    // Lines that arrive while a command runs without waiting for the person (a pause on the
    // display) wait for it to end; while a dialog waits for the person, they run inside its wait.
    // While the display waits for another program, they wait too, but a quit among them ends
    // that wait at once.
    if (m_live && m_live->WaitsForOtherProgram()) {
        if (QuitPending())
            PostQuitMessage(0);
        return;
    }
    if (m_running > 0 && platform::ModalLoopDepth() == 0)
        return;
    for (std::size_t end; !Ending() && (end = m_pending.find('\n')) != std::string::npos;) {
        std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        const int number = ++m_lineNumber;
        if (number == 1)
            DropByteOrderMark(line);
        if (auto problem = RunLine(line, number); problem && ReportError("stdin", number, *problem, m_interactive)) {
            m_failed = true;
            return;
        }
        m_host.Out() << (m_inputEnded || Ending() || !m_interactive ? "" : "refhost> ") << std::flush;
    }
}

bool Session::QuitPending() const
{
    std::istringstream lines(m_pending);
    std::string line;
    CommandLine command;
    while (std::getline(lines, line) && !lines.eof()) {
        line = trim(line);
        if (!line.empty() && line[0] != '#' && !parse(line, command) && command.name == "quit")
            return true;
    }
    return false;
}

void Session::BeginLive(platform::DisplayBackend& display, int input, bool interactive)
{
    if (m_live)
        return;
    m_live = &display;
    m_interactive = interactive;
    display.Watch(input, [this, input] { ReadPrompt(input); });
    display.Watch(Signals::Descriptor(), [&display] {
        Signals::Drain();
        // A wait for another program gives up on WM_QUIT alone.
        if (display.WaitsForOtherProgram())
            PostQuitMessage(0);
    });
    // Whatever ends the session (quit, an error, a signal, the frame closed, the display gone)
    // ends the menus, dialogs, message boxes and drags that wait for the person, at once; and
    // once it has ended, nothing waits for the person any more, the plug-ins' last words as the
    // host closes included (they are printed as every message box is).
    platform::SetProgramEnding([this] { return Ending(); });
    m_endsLoops = true;
}

int Session::RunLive(platform::DisplayBackend& display, int input, bool interactive)
{
    BeginLive(display, input, interactive);
    if (interactive)
        m_host.Out() << "refhost> " << std::flush;
    // Lines that came while a script ran come first.
    if (m_pending.find('\n') != std::string::npos)
        ReadPrompt(-1);
    while (!Ending() && !m_inputEnded) {
        if (!display.WaitForInput(-1))
            break;
        if (m_running == 0)
            m_host.Idle();
    }
    display.Watch(input, {});
    display.Watch(Signals::Descriptor(), {});
    m_live = nullptr;
    // A quit that gave up a wait for another program is spent.
    MSG spent;
    PeekMessage(&spent, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    return display.Gone() ? kDisplayLost : m_failed ? 1 : 0;
}

int Session::Run(std::istream& in, const std::string& source, bool interactive)
{
    std::string line;
    for (int number = 1; !Ending(); ++number) {
        if (interactive)
            m_host.Out() << "refhost> " << std::flush;
        if (!std::getline(in, line))
            break;
        if (number == 1)
            DropByteOrderMark(line);
        if (auto problem = RunLine(line, number); problem && ReportError(source, number, *problem, interactive))
            return 1;
        m_host.Out().flush();
    }
    // A line typed at the prompt while the script's dialog waited may have ended the session.
    return m_failed ? 1 : 0;
}

bool Session::ReportError(const std::string& source, int number, const std::string& problem, bool interactive)
{
    m_host.Out().flush();
    m_host.Err() << "refhost: " << source << ':' << number << ": " << problem << '\n';
    // Commands that nobody watches as they run would go on from a state the script did not
    // expect; a person at the terminal sees the error and types the next command.
    if (!interactive)
        m_host.Err() << "refhost: " << kEndingMessage << '\n';
    return !interactive;
}

} // namespace refhost
