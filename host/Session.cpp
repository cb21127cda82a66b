#include "Session.h"

#include <filesystem>
#include <iostream>
#include <sstream>

#include "Host.h"
#include "Words.h"
#include "World.h"

namespace refhost {

namespace {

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

int Session::Run(std::istream& in, const std::string& source, bool interactive)
{
    int status = 0;
    std::string line;
    for (int number = 1; !m_quit; ++number) {
        if (interactive)
            m_host.Out() << "refhost> " << std::flush;
        if (!std::getline(in, line))
            break;
        if (number == 1)
            DropByteOrderMark(line);
        const std::string text = trim(line);
        if (text.empty() || text[0] == '#')
            continue;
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
        if (problem) {
            m_host.Out().flush();
            m_host.Err() << "refhost: " << source << ':' << number << ": " << *problem << '\n';
            if (!interactive)
                return 1;
            status = 1;
        }
        m_host.Out().flush();
    }
    return interactive ? 0 : status;
}

} // namespace refhost
