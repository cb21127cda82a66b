// refhost: the reference host of the plug-ins.
//
//   refhost [--home DIR] [--plugins DIR] [--trace] [--display [:N]] [SCRIPT]
//
// Runs in DIR (default: the current directory), loads every plug-in of the plug-in folder
// (default: PLUGINS in that directory), then runs SCRIPT or reads commands typed at the prompt.
// --trace traces the host protocol from the start, as the command "trace on" does later.
// --display shows the windows on an X display (DISPLAY, or the one named) and takes the mouse and
// keyboard there; after a script the session goes on at the prompt until quit.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <fstream>
#include <iostream>
#include <string>

#include "Host.h"
#include "Session.h"
#include "Signals.h"
#include "platform/display/X11Display.h"
#include "platform/framework/WinApp.h"

namespace {

// The host's application object: the plug-ins' windows open in its main frame.
CWinApp hostApplication("refhost");

int usage()
{
    std::cerr << "usage: refhost [--home DIR] [--plugins DIR] [--trace] [--display [:N]] [SCRIPT]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    refhost::Options options;
    std::optional<std::string> displayName;
    std::string script;
    std::string scriptShown;  // the script as the user named it, for messages
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--home" || arg == "--plugins") && i + 1 < argc)
            (arg == "--home" ? options.home : options.pluginFolder) = argv[++i];
        else if (arg == "--trace")
            options.trace = true;
        else if (arg == "--display")
            displayName = i + 1 < argc && argv[i + 1][0] == ':' ? argv[++i] : "";
        else if (arg == "--help" || arg == "-h" || (!arg.empty() && arg[0] == '-') || !script.empty())
            return usage();
        else
            script = scriptShown = arg;
    }
    // Paths on the command line are meant from where the user stands, not from the home folder.
    std::error_code error;
    const std::string startFolder = std::filesystem::current_path(error).string();
    if (!options.pluginFolder.empty())
        options.pluginFolder = std::filesystem::absolute(options.pluginFolder, error).string();
    if (!script.empty())
        script = std::filesystem::absolute(script, error).string();

    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "refhost: " << scriptShown << ": cannot open the script\n";
            return 2;
        }
    }
    // The display comes first, so that every window, the main frame's included, shows on it.
    std::unique_ptr<platform::X11Display> display;
    if (displayName) {
        std::string problem;
        display = platform::X11Display::Open(*displayName, &problem);
        if (!display) {
            std::cerr << "refhost: " << problem << '\n';
            return 2;
        }
        platform::SetDisplayBackend(display.get());
    }
    refhost::Host host(std::cout, std::cerr);
    if (auto problem = host.Start(options)) {
        std::cerr << "refhost: " << *problem << '\n';
        return 2;
    }
    refhost::Session session(host);
    session.SetBaseFolder(script.empty() ? startFolder : std::filesystem::path(script).parent_path().string());
    refhost::AddCoreCommands(session);
    refhost::AddGameCommands(session);
    refhost::AddPluginCommands(session);
    refhost::AddWindowCommands(session);
    refhost::AddAutomationCommands(session);
    refhost::AddProjectionCommand(session);
    refhost::AddGridCommands(session);
    refhost::AddDisplayCommands(session, display.get());
    refhost::Signals::Install();
    if (display)
        session.BeginLive(*display, STDIN_FILENO);
    int status = 0;
    if (!script.empty())
        status = session.Run(file, scriptShown, false);
    if (display && status == 0 && !session.Ending())
        status = session.RunLive(*display, STDIN_FILENO);
    else if (script.empty())
        status = session.Run(std::cin, "stdin", isatty(STDIN_FILENO));
    // However the session ends, the plug-ins are told and the settings saved.
    if (display && display->Gone()) {
        std::cerr << "refhost: the X display " << display->Name() << " went away; the session ends\n";
        status = refhost::Session::kDisplayLost;
    } else if (refhost::Signals::Received()) {
        std::cerr << "refhost: " << refhost::Signals::Description() << "; the session ends\n";
        status = refhost::Signals::Status();
    }
    host.Stop();
    platform::SetDisplayBackend(nullptr);
    return status;
}
