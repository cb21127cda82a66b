// The host's command language: one command a line, "#" starts a comment. A session reads a
// script file or the lines typed at the prompt.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DisplayBackend;
class DisplayBackend;
class WaylandDisplay;
class X11Display;
}

namespace refhost {

class Host;

struct CommandLine {
    std::string name;
    std::vector<std::string> words;  // the words after the command name
    std::string rest;                // everything after the command name, trimmed

    // The text after the first `count` words, trimmed, as it was typed.
    std::string TextAfterWords(std::size_t count) const;

    std::string line;
    std::vector<std::size_t> ends;   // where each word after the name ends in the line
    int number = 0;                  // the line's number in its script
};

struct Command {
    std::string usage;
    std::string help;
    // Returns an error text when the command could not be carried out.
    std::function<std::optional<std::string>(const CommandLine&)> run;
};

class Session {
public:
    explicit Session(Host& host);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Add(const std::string& name, Command command);
    // Runs the lines of `in`; `source` names them in errors. Lines typed at a terminal
    // (`interactive`) are answered at a prompt, and an error among them is reported and the
    // session goes on. Lines that nobody types as they run (a script, a pipe, a file) end the
    // session at their first error, which says so. Returns the exit status: 1 when an error
    // ended the session, else 0.
    int Run(std::istream& in, const std::string& source, bool interactive);
    // Runs the lines of standard input while the windows are live on a display: one wait serves
    // both, so the windows take the person's input between commands, and the prompt stays open
    // while a dialog or message box waits for the person (the commands that only look, and
    // quit, run then). Ends at the end of the input, on quit, when the main frame is closed, on
    // a signal, when the display goes, or as Run does at an error; the exit status as Run's,
    // kDisplayLost when the display went.
    int RunLive(platform::DisplayBackend& display, int input, bool interactive);
    // Starts taking the prompt's lines and signals from the display's wait, so that a script run
    // before RunLive already has them while its dialogs wait for the person.
    void BeginLive(platform::DisplayBackend& display, int input, bool interactive);
    // The session is to end: quit was given, the main frame was closed, a signal came, the live
    // display went away or an error ended the input.
    bool Ending() const;
    bool QuitRequested() const { return m_quit; }
    static constexpr int kDisplayLost = 3;

    Host& GetHost() { return m_host; }
    // Paths in commands are meant from this folder: the script's, or where refhost was started.
    void SetBaseFolder(const std::string& folder) { m_baseFolder = folder; }
    std::string Resolve(const std::string& path) const;

private:
    std::optional<std::string> Execute(const CommandLine& command);
    // Runs one line of a session; the problem when it failed.
    std::optional<std::string> RunLine(const std::string& line, int number);
    // Reads what arrived at the prompt of a live session and runs the lines it completes.
    void ReadPrompt(int input);
    // Whether a whole line kept for later is a quit.
    bool QuitPending() const;
    // Tells of a line's error; true when the error ends the session.
    bool ReportError(const std::string& source, int number, const std::string& problem, bool interactive);
    void PrintHelp();

    Host& m_host;
    std::map<std::string, Command> m_commands;
    bool m_quit = false;
    std::string m_baseFolder;
    int m_running = 0;        // commands under way; a line that arrives meanwhile is nested
    // The live prompt: what was read of a line so far, and the number of the last line.
    std::string m_pending;
    int m_lineNumber = 0;
    bool m_inputEnded = false;
    bool m_interactive = true;
    bool m_failed = false;    // an error ended the live input
    platform::DisplayBackend* m_live = nullptr;
    bool m_endsLoops = false; // the modal loops ask Ending whether to end
};

// Each area of the host adds its commands here.
void AddCoreCommands(Session& session);
void AddGameCommands(Session& session);
void AddPluginCommands(Session& session);
void AddWindowCommands(Session& session);
void AddViewCommands(Session& session);
void AddMenuCommands(Session& session);
void AddAutomationCommands(Session& session);
void AddProjectionCommand(Session& session);
void AddGridCommands(Session& session);
// The display's own commands; `display` is the one in use (null headless), one of `x11` and
// `wayland` the same display by its kind.
void AddDisplayCommands(Session& session, platform::DisplayBackend* display, platform::X11Display* x11,
                        platform::WaylandDisplay* wayland);

// "queue screenshot ..." and "queue windows": looks that run inside the next dialog or message box.
std::optional<std::string> QueueLook(Host& host, const CommandLine& command);

} // namespace refhost
