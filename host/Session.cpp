#include "Session.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "Host.h"
#include "Words.h"
#include "World.h"
#include "platform/win/Display.h"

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
    auto problem = parse(text, command);
    if (!problem) {
        problem = Execute(command);
        // Queued input waits for the dialog that the next command opens.
        if (command.name != "queue")
            m_host.Idle();
        // A queued look that failed inside the command's dialog fails the command.
        if (auto late = m_host.TakeLateProblem(); late && !problem)
            problem = late;
    }
    return problem;
}

int Session::RunLive(platform::DisplayBackend& display, int input, bool interactive)
{
    std::string pending;
    int number = 0;
    bool ended = false;
    if (interactive)
        m_host.Out() << "refhost> " << std::flush;
    while (!m_quit && !ended) {
        display.Update();
        pollfd waits[2] = {{input, POLLIN, 0}, {display.WaitDescriptor(), POLLIN, 0}};
        // Timers follow the real clock: the loop wakes for the next one that comes due.
        if (poll(waits, 2, display.MillisecondsToNextTimer()) < 0 && errno != EINTR)
            break;
        if (display.TakeInput())
            m_host.Idle();
        if (!(waits[0].revents & (POLLIN | POLLHUP)))
            continue;
        char chunk[4096];
        const ssize_t got = read(input, chunk, sizeof chunk);
        if (got <= 0) {
            ended = true;
            pending += '\n';
        } else {
            pending.append(chunk, std::size_t(got));
        }
        for (std::size_t end; !m_quit && (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (++number == 1)
                DropByteOrderMark(line);
            if (auto problem = RunLine(line, number); problem && ReportError("stdin", number, *problem, interactive))
                return 1;
            m_host.Out() << (ended || m_quit || !interactive ? "" : "refhost> ") << std::flush;
        }
    }
    return 0;
}

int Session::Run(std::istream& in, const std::string& source, bool interactive)
{
    std::string line;
    for (int number = 1; !m_quit; ++number) {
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
    return 0;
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
