// refhost: the reference host of the plug-ins.
//
//   refhost [--home DIR] [--plugins DIR] [--trace] [--display[=NAME]] [--backend x11|wayland] [--accessibility]
//           [--scale F] [SCRIPT]
//
// Runs in DIR (default: the XDG data home's refhost folder), loads every plug-in of the plug-in
// folder (default: PLUGINS in that folder, then the installed plug-in folder), then runs SCRIPT
// or reads commands typed at the prompt. ProgramOptions.h reads the command line; --help says
// what each option does.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "HomeFiles.h"
#include "Host.h"
#include "ProgramOptions.h"
#include "Session.h"
#include "Signals.h"
#include "platform/access/AccessibleDisplay.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WaylandDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/DeviceScale.h"
#include "platform/framework/WinApp.h"

namespace {

// The host's application object: the plug-ins' windows open in its main frame.
CWinApp hostApplication("refhost");

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv, argv + argc);
    refhost::ProgramOptions parsed = refhost::ParseProgramOptions(arguments);
    switch (parsed.action) {
    case refhost::ProgramOptions::Action::ShowHelp: std::cout << refhost::HelpText(); return 0;
    case refhost::ProgramOptions::Action::ShowVersion: std::cout << refhost::VersionText() << '\n'; return 0;
    case refhost::ProgramOptions::Action::Refuse:
        std::cerr << "refhost: " << parsed.problem << '\n' << refhost::UsageText() << '\n';
        return 2;
    case refhost::ProgramOptions::Action::Run: break;
    }
    refhost::Options& options = parsed.host;
    const refhost::DisplayChoice displayChoice =
        refhost::ChooseDisplay(parsed, std::getenv("REFHOST_BACKEND"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
    std::string script = parsed.script;
    const std::string scriptShown = script;  // the script as the user named it, for messages
    if (auto problem = refhost::CompleteProgramOptions(parsed)) {
        std::cerr << "refhost: " << *problem << '\n';
        return 2;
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
    // So does the scale: surfaces take it when they are made. Headless it is one unless asked;
    // on a display, the desktop's unless asked.
    std::optional<platform::DeviceScale> scale;
    if (parsed.scale)
        scale = platform::DeviceScale::FromFactor(*parsed.scale);
    platform::DeviceScale::SetScreen(scale.value_or(platform::DeviceScale()));
    std::unique_ptr<platform::X11Display> x11;
    std::unique_ptr<platform::WaylandDisplay> wayland;
    platform::DisplayBackend* display = nullptr;
    // Screen readers are served beside the display, from the same wait. Without a display they
    // are served when the user asks for it and the commands come from the prompt: the session
    // then waits for its input as on a display, without one.
    std::unique_ptr<platform::HeadlessDisplay> headless;
    std::unique_ptr<platform::access::AccessibleDisplay> accessible;
    const auto accessMode = parsed.accessibility ? platform::access::AccessMode::On
                                                 : platform::access::AccessModeFrom(std::getenv("REFHOST_ACCESSIBILITY"));
    if (!displayChoice.problem.empty()) {
        std::cerr << "refhost: " << displayChoice.problem << '\n';
        return 2;
    }
    if (displayChoice.kind != refhost::DisplayChoice::Kind::None) {
        std::string problem;
        if (displayChoice.kind == refhost::DisplayChoice::Kind::Wayland) {
            wayland = platform::WaylandDisplay::Open(displayChoice.name, &problem, scale);
            display = wayland.get();
        } else {
            x11 = platform::X11Display::Open(displayChoice.name, &problem, scale);
            display = x11.get();
        }
        if (!display) {
            std::cerr << "refhost: " << problem << '\n';
            return 2;
        }
        accessible = std::make_unique<platform::access::AccessibleDisplay>(*display, accessMode);
        platform::SetDisplayBackend(accessible.get());
    } else if (accessMode == platform::access::AccessMode::On && script.empty()) {
        headless = std::make_unique<platform::HeadlessDisplay>();
        accessible = std::make_unique<platform::access::AccessibleDisplay>(*headless, accessMode);
        if (accessible->Joined()) {
            platform::SetDisplayBackend(accessible.get());
        } else {
            std::cerr << "refhost: no accessibility bus to serve the windows on; the session runs headless as usual\n";
            accessible.reset();
            headless.reset();
        }
    }
    // A script's home files are in place before the plug-ins start and read them.
    auto placedHomeFiles = std::make_shared<std::set<int>>();
    if (!script.empty()) {
        refhost::PlacedHomeFiles placed = refhost::PlaceHomeFiles(script, options.home);
        if (placed.problem) {
            std::cerr << "refhost: " << scriptShown << ':' << *placed.problem << '\n';
            return 2;
        }
        *placedHomeFiles = std::move(placed.lines);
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
    refhost::AddViewCommands(session);
    refhost::AddMenuCommands(session);
    refhost::AddAutomationCommands(session);
    refhost::AddProjectionCommand(session);
    refhost::AddGridCommands(session);
    refhost::AddDisplayCommands(session, display, x11.get(), wayland.get());
    refhost::AddHomeFilesCommand(session, placedHomeFiles);
    refhost::Signals::Install();
    if (display)
        session.BeginLive(*accessible, STDIN_FILENO, isatty(STDIN_FILENO));
    // The main frame with its bars and whatever the script opens shows when the session first
    // waits (a dialog of the script's, or the prompt after it); from then on each command shows.
    int status = 0;
    if (!script.empty())
        status = session.Run(file, scriptShown, false);
    host.ShowEachCommand();
    placedHomeFiles->clear();
    if ((display && status == 0 && !session.Ending()) || headless)
        status = session.RunLive(*accessible, STDIN_FILENO, isatty(STDIN_FILENO));
    else if (script.empty())
        status = session.Run(std::cin, "stdin", isatty(STDIN_FILENO));
    // However the session ends, the plug-ins are told and the settings saved.
    if (display && display->Gone()) {
        std::cerr << "refhost: the " << (x11 ? "X display " + x11->Name() : "Wayland display " + wayland->Name())
                  << " went away; the session ends\n";
        status = refhost::Session::kDisplayLost;
    } else if (refhost::Signals::Received()) {
        std::cerr << "refhost: " << refhost::Signals::Description() << "; the session ends\n";
        status = refhost::Signals::Status();
    }
    host.Stop();
    platform::SetDisplayBackend(nullptr);
    return status;
}
