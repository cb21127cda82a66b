// refhost's own command line: the options, the script, and where the host's folders are when
// the command line does not say.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Host.h"

namespace refhost {

struct ProgramOptions {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    std::string problem;                 // with Refuse: what was wrong, for standard error
    Options host;                        // --home, --plugins, --trace
    std::optional<std::string> display;  // --display: the X display's name; empty for the desktop's display
    std::optional<std::string> backend;  // --backend: "x11" or "wayland", chosen by hand
    bool accessibility = false;          // --accessibility: join the accessibility bus whatever the desktop says
    std::optional<double> scale;         // --scale: device pixels a logical pixel, 1 to 3
    std::string script;                  // empty: commands from standard input
};

// Reads refhost's arguments (argv[0] is the program). Options may come before or after the
// script; "--" ends them. A word after a bare --display is its value when it has the form of an
// X display name, [HOST]:N[.S]; any other word is the script.
ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments);

std::string UsageText();     // one line, "usage: refhost ..."
std::string HelpText();      // the usage, a line per option, and what refhost does without them
std::string VersionText();   // "refhost VERSION"

// The home folder when --home is not given: $XDG_DATA_HOME/refhost when that variable holds an
// absolute path, else HOME/.local/share/refhost; none without either.
std::optional<std::string> DefaultHome(const char* xdgDataHome, const char* home);
// The same from the environment, with the account's home folder when HOME is not set.
std::optional<std::string> DefaultHomeOfThisUser();

// Which display the windows show on, from --display and --backend and the environment
// (REFHOST_BACKEND, WAYLAND_DISPLAY, DISPLAY), as GTK and Qt choose: without either option, none
// (headless); with a named X display, X11; with a bare --display, Wayland when WAYLAND_DISPLAY is
// set, else X11; --backend or REFHOST_BACKEND chooses by hand. A problem, for standard error,
// when the choice cannot be had.
struct DisplayChoice {
    enum class Kind { None, X11, Wayland };
    Kind kind = Kind::None;
    std::string name;    // X11: the display's name, empty for $DISPLAY; Wayland: empty for $WAYLAND_DISPLAY
    std::string problem; // set when the display cannot be chosen
};
DisplayChoice ChooseDisplay(const ProgramOptions& options, const char* backendVariable, const char* waylandDisplay,
                            const char* x11Display);

// Fills in what the command line left out: the default home, and the installed plug-in folder
// that is searched after the home's own. A problem when refhost has no home folder at all.
std::optional<std::string> CompleteProgramOptions(ProgramOptions& options);

// The plug-in folder of an installed refhost, found from where the running program lies; the
// home's own PLUGINS folder is searched before it.
std::string InstalledPluginFolder();

} // namespace refhost
