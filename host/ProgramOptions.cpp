/*
 * Parses refhost's command line with getopt_long into ProgramOptions, reporting each problem as a
 * Refuse result with its own message, since opterr is turned off. ParseProgramOptions comes first;
 * CompleteProgramOptions then supplies the home folder from the environment or the account, and
 * the installed plug-in folder from the running program's path. ChooseDisplay separately weighs
 * the display options against the environment to pick X11, Wayland or none.
 */
#include "ProgramOptions.h"

#include <getopt.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

// Given by the build: the project's version, and the way from the installed program's folder to
// the installed plug-in folder.
#ifndef REFHOST_VERSION
#define REFHOST_VERSION "unknown"
#endif
#ifndef REFHOST_PLUGINS_FROM_BIN
// Taken from the running program's folder: for a program at /usr/bin/refhost,
// InstalledPluginFolder turns this default into /usr/lib/refhost/plugins.
#define REFHOST_PLUGINS_FROM_BIN "../lib/refhost/plugins"
#endif

namespace refhost {

namespace {

// Long options without a short form have codes beyond every character.
enum : int { kHome = 256, kPlugins, kTrace, kDisplay, kVersion, kAccessibility, kScale, kBackend, kHelp = 'h' };

// The table getopt_long scans, also walked by nameOf and optionsStartingWith up to the closing
// entry with a null name; each option's val is the code the parse loop switches on.
const option kOptions[] = {
    {"home", required_argument, nullptr, kHome},
    {"plugins", required_argument, nullptr, kPlugins},
    {"trace", no_argument, nullptr, kTrace},
    {"display", optional_argument, nullptr, kDisplay},
    {"backend", required_argument, nullptr, kBackend},
    {"accessibility", no_argument, nullptr, kAccessibility},
    {"scale", required_argument, nullptr, kScale},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// A code back in the user's words: the table's long name when any entry has that code, else the
// bare character. kScale gives "--scale", and 'h' gives "--help" because the help entry carries
// 'h'.
std::string nameOf(int code)
{
    for (const option* o = kOptions; o->name; ++o)
        if (o->val == code)
            return std::string("--") + o->name;
    return std::string("-") + char(code);
}

// [HOST]:N[.S], the form Xlib reads a display name in.
bool looksLikeDisplayName(const std::string& word)
{
    // The whole word must match: ":1" and "host:1.0" do, while "script.txt" (no colon) and "./a:1"
    // (a slash) do not.
    static const std::regex form(R"([^/\s]*:[0-9]+(\.[0-9]+)?)");
    return std::regex_match(word, form);
}

// The long options that a word abbreviates, as getopt_long accepts abbreviations.
std::vector<std::string> optionsStartingWith(const std::string& word)
{
    std::vector<std::string> names;
    // The text between "--" and any "=": "--dis=:1" gives "dis"; without "=", find returns npos,
    // npos - 2 is huge and substr takes the rest of the word. "--h" matches both --home and
    // --help.
    const std::string prefix = word.substr(2, word.find('=') - 2);
    for (const option* o = kOptions; o->name; ++o)
        if (std::string(o->name).rfind(prefix, 0) == 0)
            names.push_back(std::string("--") + o->name);
    return names;
}

// The scale of --scale: a decimal number from 1 to 3.
std::optional<double> scaleOf(const std::string& word)
{
    // Only digits with an optional fraction pass, so "-2", "1e0", ".5" and "2." are refused before
    // stod sees them; "1.25" is kept, and "3.5" fails the range check.
    static const std::regex form(R"([0-9]+(\.[0-9]+)?)");
    if (!std::regex_match(word, form))
        return std::nullopt;
    const double value = std::stod(word);
    return value >= 1.0 && value <= 3.0 ? std::optional<double>(value) : std::nullopt;
}

ProgramOptions refuse(std::string problem)
{
    ProgramOptions refused;
    refused.action = ProgramOptions::Action::Refuse;
    refused.problem = std::move(problem);
    return refused;
}

} // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments)
{
    // getopt_long reorders the array it is given; it gets copies of the words.
    std::vector<std::string> words = arguments.empty() ? std::vector<std::string>{"refhost"} : arguments;
    // argv points into the strings of words, which must stay unchanged while getopt_long runs; the
    // closing null matches the argv that main receives.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = int(words.size());

    ProgramOptions parsed;
    std::vector<std::string> scripts;
    optind = 0;  // a fresh scan, also when called again
    opterr = 0;  // the problems are told here, in refhost's words
    for (;;) {
        // The leading ':' makes a missing required value come back as ':' instead of '?', for the
        // case below; -h is the only short option.
        const int code = getopt_long(argc, argv.data(), ":h", kOptions, nullptr);
        if (code == -1)
            break;
        switch (code) {
        case kHome: parsed.host.home = optarg; break;
        case kPlugins: parsed.host.pluginFolder = optarg; break;
        case kTrace: parsed.host.trace = true; break;
        // Only "--display=NAME" fills optarg. A separate next word is taken by hand when it has a
        // display name's form, so "--display :1 run.txt" names :1 and keeps run.txt as the script,
        // while "--display run.txt" leaves the name empty, meaning the desktop's display.
        case kDisplay:
            if (optarg)
                parsed.display = optarg;
            else if (optind < argc && looksLikeDisplayName(argv[optind]))
                parsed.display = argv[optind++];
            else
                parsed.display = "";
            break;
        case kAccessibility: parsed.accessibility = true; break;
        case kBackend:
            if (std::string(optarg) != "x11" && std::string(optarg) != "wayland")
                return refuse("option --backend takes x11 or wayland, not '" + std::string(optarg) + "'");
            parsed.backend = optarg;
            break;
        case kScale:
            parsed.scale = scaleOf(optarg);
            if (!parsed.scale)
                return refuse("option --scale takes a number from 1 to 3, not '" + std::string(optarg) + "'");
            break;
        case kHelp: parsed.action = ProgramOptions::Action::ShowHelp; break;
        case kVersion: parsed.action = ProgramOptions::Action::ShowVersion; break;
        // The hint names the placeholder: F for --scale, x11|wayland for --backend, DIR for the
        // rest; "--home" as the last word gives "option --home needs a value (--home DIR)".
        case ':':
            return refuse("option " + nameOf(optopt) + " needs a value (" + nameOf(optopt) +
                          (optopt == kScale ? " F)" : optopt == kBackend ? " x11|wayland)" : " DIR)"));
        default: {
            // A long option given a value that it does not take comes back with its own code.
            if (optopt >= kHome)
                return refuse("option " + nameOf(optopt) + " takes no value");
            if (optopt != 0)
                return refuse(std::string("unknown option -") + char(optopt));
            // An unknown or ambiguous long option leaves optopt 0, and the word just scanned is
            // reported without any "=value"; "--h" gives "option --h is ambiguous (--home,
            // --help)".
            const std::string word = argv[optind - 1];
            const auto candidates = optionsStartingWith(word);
            if (candidates.size() > 1) {
                std::string list;
                for (const std::string& name : candidates)
                    list += (list.empty() ? "" : ", ") + name;
                return refuse("option " + word.substr(0, word.find('=')) + " is ambiguous (" + list + ")");
            }
            return refuse("unknown option " + word.substr(0, word.find('=')));
        }
        }
    }
    // The words left after the scan are the non-option words, which getopt_long has moved past the
    // options, including any after "--".
    for (int i = optind; i < argc; ++i)
        scripts.push_back(argv[i]);
    // Help and version return before the script count is checked, so extra words do not stop them;
    // a bad option met earlier in the scan still refuses.
    if (parsed.action != ProgramOptions::Action::Run)
        return parsed;
    if (scripts.size() > 1)
        return refuse("one script at most: '" + scripts[0] + "' and '" + scripts[1] + "' were given");
    if (!scripts.empty())
        parsed.script = scripts.front();
    return parsed;
}

std::string UsageText() { return "usage: refhost [--home DIR] [--plugins DIR] [--trace] [--display[=NAME]] [--backend x11|wayland] [--accessibility] [--scale F] [SCRIPT]"; }

std::string HelpText()
{
    return UsageText() +
           "\n\n"
           "Loads the plug-ins as the game's host does, serves their requests, and runs the commands of\n"
           "SCRIPT, or the commands typed at its prompt (help lists them, quit ends the session).\n"
           "\n"
           "  --home DIR        the host's folder, which refhost works in: PLUGINS/ (the pact file, and\n"
           "                    plug-ins of your own) and the settings store refhost.settings; created\n"
           "                    when missing; default $XDG_DATA_HOME/refhost, else\n"
           "                    ~/.local/share/refhost\n"
           "  --plugins DIR     load the plug-ins of DIR only; default the home's PLUGINS/, then the\n"
           "                    installed plug-in folder (a plug-in found in both loads from the home)\n"
           "  --trace           print the host protocol from the start: each entry point refhost calls\n"
           "                    and each request a plug-in sends, with the answer\n"
           "  --display[=NAME]  show the windows on the desktop, the prompt going on beside them: on\n"
           "                    the Wayland compositor of $WAYLAND_DISPLAY when it is set, else on\n"
           "                    the X display of $DISPLAY; with NAME, on that X display (:1,\n"
           "                    host:1.0; \"--display :1\" works too)\n"
           "  --backend x11|wayland\n"
           "                    show the windows on X or on Wayland whatever the desktop offers\n"
           "                    (REFHOST_BACKEND does the same); implies --display\n"
           "  --accessibility   let screen readers read and drive the windows even when the desktop\n"
           "                    does not ask for it; without --display, those of a session at the\n"
           "                    prompt (REFHOST_ACCESSIBILITY=1 does the same; =0 keeps refhost off\n"
           "                    the accessibility bus altogether)\n"
           "  --scale F         draw every window F times as large and as sharp (1 to 3, in quarters:\n"
           "                    1.25, 1.5, 2, ...); default the display's scale, else 1\n"
           "  -h, --help        print this help and exit\n"
           "  --version         print the version and exit\n"
           "\n"
           "An error in a script, or in commands piped or redirected to refhost, ends the session with\n"
           "status 1; typed at a terminal, it is reported and the session goes on. refhost ends with\n"
           "status 2 when it cannot start: a bad option, a missing script or plug-in folder, a\n"
           "settings file it cannot read, a display it cannot open; and with status 3 when the\n"
           "display (the X server or the Wayland compositor) goes away during the session.\n";
}

std::string VersionText() { return std::string("refhost ") + REFHOST_VERSION; }

// XDG_DATA_HOME=/data gives /data/refhost; an unset or relative one with HOME=/home/u gives
// /home/u/.local/share/refhost; both missing or empty gives nothing.
std::optional<std::string> DefaultHome(const char* xdgDataHome, const char* home)
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return (fs::path(xdgDataHome) / "refhost").string();
    if (home && home[0] != '\0')
        return (fs::path(home) / ".local" / "share" / "refhost").string();
    return std::nullopt;
}

std::optional<std::string> DefaultHomeOfThisUser()
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the password entry of the real user id; when that
    // lookup fails too, DefaultHome gets the empty or null value and may return nothing.
    if (!home || !*home)
        if (const passwd* account = getpwuid(getuid()))
            home = account->pw_dir;
    return DefaultHome(std::getenv("XDG_DATA_HOME"), home);
}

DisplayChoice ChooseDisplay(const ProgramOptions& options, const char* backendVariable, const char* waylandDisplay,
                            const char* x11Display)
{
    using Kind = DisplayChoice::Kind;
    const auto set = [](const char* value) { return value && *value; };
    DisplayChoice choice;
    std::string backend = options.backend.value_or(set(backendVariable) ? backendVariable : "");
    // With neither option the result is headless and without a problem, even when REFHOST_BACKEND
    // is set or invalid.
    if (!options.display && !options.backend)
        return choice;
    // ParseProgramOptions already refuses other --backend values, so the message names
    // REFHOST_BACKEND.
    if (!backend.empty() && backend != "x11" && backend != "wayland") {
        choice.problem = "REFHOST_BACKEND is '" + backend + "'; it takes x11 or wayland";
        return choice;
    }
    const std::string named = options.display.value_or("");
    if (backend.empty())
        backend = !named.empty() || !set(waylandDisplay) ? "x11" : "wayland";
    if (backend == "wayland") {
        // A display name only means something to X, so naming one with Wayland chosen by hand is a
        // problem rather than being dropped.
        if (!named.empty()) {
            choice.problem = "--display " + named + " names an X display, and the Wayland backend was chosen";
            return choice;
        }
        choice.kind = Kind::Wayland;
        return choice;
    }
    if (named.empty() && !set(x11Display)) {
        choice.problem = "cannot open the X display: DISPLAY is unset; name the display (--display=:0) or set DISPLAY";
        return choice;
    }
    choice.kind = Kind::X11;
    choice.name = named;
    return choice;
}

std::optional<std::string> CompleteProgramOptions(ProgramOptions& options)
{
    // Only an empty home is filled in; the installed plug-in folder is set on every call.
    if (options.host.home.empty()) {
        const auto home = DefaultHomeOfThisUser();
        if (!home)
            return "no home folder: give --home DIR, or set XDG_DATA_HOME or HOME";
        options.host.home = *home;
    }
    options.host.installedPluginFolder = InstalledPluginFolder();
    return std::nullopt;
}

std::string InstalledPluginFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (program.parent_path() / REFHOST_PLUGINS_FROM_BIN).lexically_normal().string();
}

} // namespace refhost
