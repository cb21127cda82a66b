/*
 * Checks how refhost's command line becomes a ProgramOptions and what the helpers built on it
 * return. The tests cover each option form: a separate value, a "=value", a unique prefix, and
 * "--" ending the options. They also cover the help, version and refusal outcomes with their exact
 * messages, the scale range, the default home made from an XDG data home and a home folder, forced
 * accessibility, and the display chosen from the parsed options and the environment values passed
 * in. Each test runs a table of cases through the same calls and labels any failure with the words
 * given.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/ProgramOptions.h"
#include "platform/access/AccessibleDisplay.h"

namespace {

using refhost::ProgramOptions;
using Action = ProgramOptions::Action;

// The parser gets a program name as its first word, as a real command line has, so the cases list
// only the words after it.
std::vector<std::string> argumentsOf(std::vector<std::string> words)
{
    words.insert(words.begin(), "refhost");
    return words;
}

// The --display cases show that the word after --display is taken as its value only when it looks
// like a display name. ":1" and "host:1.0" are taken. "s.script", "--trace" and "./x:1" are not,
// so they go on as a script or an option. "--tr" and "--disp=:3" show that prefixes work with both
// value forms, and after "--" even "--trace" is the script.
TEST(ProgramOptions, OptionsInEveryFormTheyAreWrittenIn)
{
    // One row per command line: the words, then the home, plugin folder, trace flag, display and
    // script expected from them.
    const struct {
        std::vector<std::string> words;
        std::string home, plugins;
        bool trace;
        // std::nullopt means --display was never given, while "" means it was given without a
        // name, as in {"--display"} or {"--display="}.
        std::optional<std::string> display;
        std::string script;
    } cases[] = {
        {{}, "", "", false, std::nullopt, ""},
        {{"--home", "h", "--plugins", "p", "--trace", "s.script"}, "h", "p", true, std::nullopt, "s.script"},
        {{"--home=h", "--plugins=p"}, "h", "p", false, std::nullopt, ""},
        {{"s.script", "--trace", "--home", "h"}, "h", "", true, std::nullopt, "s.script"},
        {{"--display"}, "", "", false, "", ""},
        {{"--display="}, "", "", false, "", ""},
        {{"--display=:1"}, "", "", false, ":1", ""},
        {{"--display", ":1"}, "", "", false, ":1", ""},
        {{"--display", "host:1.0", "s.script"}, "", "", false, "host:1.0", "s.script"},
        {{"--display", "s.script"}, "", "", false, "", "s.script"},
        {{"--display", "--trace"}, "", "", true, "", ""},
        {{"s.script", "--display", ":2", "--trace"}, "", "", true, ":2", "s.script"},
        {{"--display", "./x:1"}, "", "", false, "", "./x:1"},
        {{"--tr", "--disp=:3"}, "", "", true, ":3", ""},
        {{"--", "--trace"}, "", "", false, std::nullopt, "--trace"},
    };
    for (const auto& c : cases) {
        // The words joined for failure messages, each followed by a space, so {"--home", "h"}
        // shows as "--home h ".
        std::string shown;
        for (const auto& word : c.words)
            shown += word + ' ';
        const ProgramOptions parsed = refhost::ParseProgramOptions(argumentsOf(c.words));
        // The parser's problem text is printed too, so an unexpected refusal says why.
        EXPECT_EQ(parsed.action, Action::Run) << shown << parsed.problem;
        EXPECT_EQ(parsed.host.home, c.home) << shown;
        EXPECT_EQ(parsed.host.pluginFolder, c.plugins) << shown;
        EXPECT_EQ(parsed.host.trace, c.trace) << shown;
        EXPECT_EQ(parsed.display, c.display) << shown;
        EXPECT_EQ(parsed.script, c.script) << shown;
    }
}

// --help wins even after a script, "--vers" is a unique prefix of --version, and "--h" is refused
// because it fits both --home and --help. "--x=5" is reported without its value, and a single-dash
// word other than -h is unknown.
TEST(ProgramOptions, HelpVersionAndTheMistakesAreNamed)
{
    const struct {
        std::vector<std::string> words;
        Action action;
        std::string problem;
    } cases[] = {
        {{"--help"}, Action::ShowHelp, ""},
        {{"-h"}, Action::ShowHelp, ""},
        {{"s.script", "--help"}, Action::ShowHelp, ""},
        {{"--version"}, Action::ShowVersion, ""},
        {{"--vers"}, Action::ShowVersion, ""},
        {{"--x"}, Action::Refuse, "unknown option --x"},
        {{"--x=5"}, Action::Refuse, "unknown option --x"},
        {{"s.script", "--no-such"}, Action::Refuse, "unknown option --no-such"},
        {{"-q"}, Action::Refuse, "unknown option -q"},
        {{"--h"}, Action::Refuse, "option --h is ambiguous (--home, --help)"},
        {{"--trace=on"}, Action::Refuse, "option --trace takes no value"},
        {{"--home"}, Action::Refuse, "option --home needs a value (--home DIR)"},
        {{"a.script", "b.script"}, Action::Refuse, "one script at most: 'a.script' and 'b.script' were given"},
        {{"--scale"}, Action::Refuse, "option --scale needs a value (--scale F)"},
        {{"--scale", "0.5"}, Action::Refuse, "option --scale takes a number from 1 to 3, not '0.5'"},
        {{"--scale=3.5"}, Action::Refuse, "option --scale takes a number from 1 to 3, not '3.5'"},
        {{"--scale=2x"}, Action::Refuse, "option --scale takes a number from 1 to 3, not '2x'"},
    };
    // Each row has at least one word, so words[0] is always in range for the failure label.
    for (const auto& c : cases) {
        const ProgramOptions parsed = refhost::ParseProgramOptions(argumentsOf(c.words));
        EXPECT_EQ(parsed.action, c.action) << c.words[0];
        EXPECT_EQ(parsed.problem, c.problem) << c.words[0];
    }
    // rfind with position 0 tests "starts with": the help text must begin with the usage text and
    // a line break.
    EXPECT_EQ(refhost::HelpText().rfind(refhost::UsageText() + "\n", 0), 0u);
    EXPECT_EQ(refhost::VersionText().rfind("refhost ", 0), 0u);
}

// Without --scale the scale stays unset. Both ends, 1 and 3, are accepted, as are decimals like
// 1.25, and --scale may come before or after the script.
TEST(ProgramOptions, TheScaleIsANumberFromOneToThree)
{
    const struct {
        std::vector<std::string> words;
        std::optional<double> scale;
    } cases[] = {
        {{"s.script"}, std::nullopt},
        {{"--scale", "2", "s.script"}, 2.0},
        {{"--scale=1.25"}, 1.25},
        {{"s.script", "--scale", "1.5"}, 1.5},
        {{"--scale", "3"}, 3.0},
        {{"--scale", "1"}, 1.0},
    };
    for (const auto& c : cases) {
        const ProgramOptions parsed = refhost::ParseProgramOptions(argumentsOf(c.words));
        EXPECT_EQ(parsed.action, Action::Run) << c.words[0];
        EXPECT_EQ(parsed.scale, c.scale) << c.words[0];
    }
}

// An absolute XDG data home gives "<it>/refhost", even with the home unset. An unset, empty or
// relative one falls back to "<home>/.local/share/refhost", and with no usable home either there
// is no folder at all.
TEST(ProgramOptions, TheDefaultHomeIsTheXdgDataHomesRefhostFolder)
{
    const struct {
        const char* xdgDataHome;
        const char* home;
        std::optional<std::string> folder;
    } cases[] = {
        {"/data", "/home/u", "/data/refhost"},
        {nullptr, "/home/u", "/home/u/.local/share/refhost"},
        {"", "/home/u", "/home/u/.local/share/refhost"},
        {"relative/data", "/home/u", "/home/u/.local/share/refhost"},
        {"/data", nullptr, "/data/refhost"},
        {nullptr, "", std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    // Null pointers are printed as "(unset)" because streaming a null char pointer is undefined.
    for (const auto& c : cases)
        EXPECT_EQ(refhost::DefaultHome(c.xdgDataHome, c.home), c.folder)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

} // namespace

namespace {

// Screen readers are served when the option or the environment asks, whatever the desktop
// says; the environment can also keep refhost off the accessibility bus altogether.
TEST(ProgramOptions, AccessibilityIsForcedByTheOptionOrTheEnvironment)
{
    // --display alone leaves accessibility off, which shows the flag comes only from
    // --accessibility.
    EXPECT_FALSE(refhost::ParseProgramOptions(argumentsOf({"--display"})).accessibility);
    // --accessibility right after --display is not taken as the display's name, and the script
    // after it is still found.
    const ProgramOptions forced = refhost::ParseProgramOptions(argumentsOf({"--display", "--accessibility", "s.script"}));
    EXPECT_EQ(forced.action, Action::Run);
    EXPECT_TRUE(forced.accessibility);
    EXPECT_EQ(forced.script, "s.script");
    using platform::access::AccessMode;
    // Null and empty count as Auto, "1", "on" and "yes" turn it on, "0" and "off" turn it off, and
    // "auto" is Auto.
    const std::pair<const char*, AccessMode> values[] = {
        {nullptr, AccessMode::Auto}, {"", AccessMode::Auto}, {"1", AccessMode::On},   {"on", AccessMode::On},
        {"yes", AccessMode::On},     {"0", AccessMode::Off}, {"off", AccessMode::Off}, {"auto", AccessMode::Auto},
    };
    for (const auto& [value, mode] : values)
        EXPECT_EQ(platform::access::AccessModeFrom(value), mode) << (value ? value : "(unset)");
}

} // namespace

// The display the windows show on, chosen as GTK and Qt choose, with --backend and
// REFHOST_BACKEND choosing by hand.
TEST(ProgramOptions, DisplayChosenAsTheToolkitsChooseOrByHand)
{
    using Kind = refhost::DisplayChoice::Kind;
    // Each row gives the words, the backend variable, the Wayland and X display values, and the
    // kind, name and presence of a problem that ChooseDisplay should give. A null pointer stands
    // for an unset value.
    const struct {
        std::vector<std::string> words;
        const char* backendVariable;
        const char* wayland;
        const char* x11;
        Kind kind;
        std::string name;
        // Only whether a problem is reported is checked, not its wording.
        bool problem;
    } cases[] = {
        {{}, nullptr, "wayland-1", ":0", Kind::None, "", false},                  // no option: headless
        {{}, "wayland", "wayland-1", ":0", Kind::None, "", false},                // the variable alone shows nothing
        {{"--display"}, nullptr, "wayland-1", ":0", Kind::Wayland, "", false},    // both offered: Wayland
        {{"--display"}, nullptr, nullptr, ":0", Kind::X11, "", false},
        {{"--display"}, nullptr, "", ":0", Kind::X11, "", false},                  // an empty variable is unset
        {{"--display"}, nullptr, nullptr, nullptr, Kind::None, "", true},         // DISPLAY is unset
        {{"--display=:3"}, nullptr, "wayland-1", ":0", Kind::X11, ":3", false},   // a named display is X
        {{"--display"}, "x11", "wayland-1", ":0", Kind::X11, "", false},
        {{"--backend", "x11"}, nullptr, "wayland-1", ":0", Kind::X11, "", false},
        {{"--backend=wayland"}, nullptr, nullptr, ":0", Kind::Wayland, "", false},
        {{"--backend=wayland"}, "x11", nullptr, ":0", Kind::Wayland, "", false}, // the option over the variable
        {{"--display=:3", "--backend=wayland"}, nullptr, "wayland-1", ":0", Kind::None, "", true},
        {{"--display"}, "mir", "wayland-1", ":0", Kind::None, "", true},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& word : c.words)
            shown += word + ' ';
        const ProgramOptions parsed = refhost::ParseProgramOptions(argumentsOf(c.words));
        // ChooseDisplay is only meaningful for a command line that parses to Run, so a refusal
        // here stops the test.
        ASSERT_EQ(parsed.action, Action::Run) << shown;
        const refhost::DisplayChoice choice = refhost::ChooseDisplay(parsed, c.backendVariable, c.wayland, c.x11);
        EXPECT_EQ(choice.kind, c.kind) << shown;
        EXPECT_EQ(choice.name, c.name) << shown;
        EXPECT_EQ(!choice.problem.empty(), c.problem) << shown << choice.problem;
    }
    // A bad --backend value is refused by the parser itself, while the same value in the variable
    // shows up only as a ChooseDisplay problem.
    const ProgramOptions refused = refhost::ParseProgramOptions(argumentsOf({"--backend=mir"}));
    EXPECT_EQ(refused.action, Action::Refuse);
    EXPECT_EQ(refused.problem, "option --backend takes x11 or wayland, not 'mir'");
}
