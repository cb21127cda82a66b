// The host as a whole, in a folder of its own with no plug-ins: its settings store when the file
// is bad or the disk is full, and its sessions at the prompt and in a script.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/Host.h"
#include "host/Session.h"
#include "platform/automation/Automation.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Automation::Instance().Reset();
        m_start = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "refhost.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
        fs::create_directories(m_home / "PLUGINS");
        m_options.home = m_home.string();
    }
    void TearDown() override
    {
        fs::current_path(m_start);
        fs::remove_all(m_home);
        platform::Automation::Instance().Reset();
    }

    // Asks the host to store a setting, as a plug-in does.
    static void writeRegistry(const char* name, const char* value)
    {
        CMapStringToString request;
        request["Function"] = "WriteRegistry";
        request["Name"] = name;
        request[name] = value;
        refhost::Host::Callback(&request);
    }

    // Writes of the settings fail as on a full disk while `full` holds.
    void fillTheDiskWhen(const bool& full)
    {
        m_options.settingsWrite = [&full](int fd, const void* data, size_t size) -> ssize_t {
            if (full) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, data, size);
        };
    }

    fs::path m_start, m_home;
    refhost::Options m_options;
    std::ostringstream m_out, m_err;
};

TEST_F(HostTest, ASettingsFileWithABadLineStopsTheStartAndIsNeverWritten)
{
    const std::string bytes = "Allyledger\\DefLen=12\nthis line is no setting\nGrowthmark\\row=25\n";
    std::ofstream(m_home / "refhost.settings", std::ios::binary) << bytes;
    {
        refhost::Host host(m_out, m_err);
        const auto problem = host.Start(m_options);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find("refhost.settings:2: "), std::string::npos) << *problem;
        host.Stop();
    }
    EXPECT_EQ(readFile(m_home / "refhost.settings"), bytes);
}

TEST_F(HostTest, AFullDiskIsReportedOnceAndTheSettingsAreSavedWhenThereIsRoomAgain)
{
    bool full = false;
    fillTheDiskWhen(full);
    refhost::Host host(m_out, m_err);
    ASSERT_FALSE(host.Start(m_options));
    writeRegistry("Allyledger\\DefLen", "10");
    full = true;
    writeRegistry("Allyledger\\ExpThr", "5");
    writeRegistry("Allyledger\\ShowAll", "1");
    EXPECT_EQ(m_err.str(),
              "refhost: cannot save the settings in refhost.settings: No space left on device; they are kept, and saved "
              "at the next change or when refhost closes\n");
    // A backslash in a name is written doubled.
    EXPECT_EQ(readFile(m_home / "refhost.settings"), "Allyledger\\\\DefLen=10\n");
    EXPECT_FALSE(fs::exists(m_home / "refhost.settings.new"));

    full = false;
    writeRegistry("Allyledger\\InfNum", "2");
    EXPECT_EQ(m_out.str(), "host: the settings are saved in refhost.settings again\n");
    EXPECT_EQ(readFile(m_home / "refhost.settings"),
              "Allyledger\\\\DefLen=10\nAllyledger\\\\ExpThr=5\nAllyledger\\\\InfNum=2\nAllyledger\\\\ShowAll=1\n");

    full = true;
    m_err.str("");
    host.Stop();
    EXPECT_EQ(m_err.str(), "refhost: closing without saving the settings in refhost.settings: No space left on device\n");
}

// Bad words in commands: in a script the first ends the session with status 1, and says that
// it does; at a terminal each is reported with its line and the session goes on.
TEST_F(HostTest, ABadCommandEndsAScriptButNotASessionAtThePrompt)
{
    std::ofstream(m_home / "games.txt") << "game Nova Reds 10\nrace Reds Krell\nfromto Krell Reds\n";
    const std::string lines = "load-games games.txt\n"
                              "report-loaded abc\n"
                              "select-fromto 2\n"
                              "queue click x\n"
                              "echo \"unclosed\n"
                              "echo still here\n";
    const std::string errors = "refhost: in:2: 'abc' is not a turn (a whole number)\n"
                               "refhost: in:3: '2' is out of range for a row of the From/To list (1 to 1)\n"
                               "refhost: in:4: 'x' is not a control id (a whole number)\n"
                               "refhost: in:5: a quote is not closed\n";
    for (const bool interactive : {false, true}) {
        std::ostringstream out, err;
        refhost::Host host(out, err);
        ASSERT_FALSE(host.Start(m_options));
        refhost::Session session(host);
        session.SetBaseFolder(m_home.string());
        refhost::AddCoreCommands(session);
        refhost::AddGameCommands(session);
        refhost::AddAutomationCommands(session);
        std::istringstream in(lines);
        const int status = session.Run(in, "in", interactive);
        host.Stop();
        EXPECT_EQ(status, interactive ? 0 : 1);
        // The error that ends a session says so.
        EXPECT_EQ(err.str(), interactive ? errors
                                         : errors.substr(0, errors.find('\n') + 1) +
                                               "refhost: this error ends the session: a script, or commands piped or "
                                               "redirected to refhost, stop at their first error (typed at a terminal, "
                                               "the session would go on)\n");
        EXPECT_EQ(out.str().find("still here") != std::string::npos, interactive);
    }
}

} // namespace

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// A plug-in folder that cannot be listed stops the start with its path and the real reason.
TEST_F(HostTest, APluginFolderThatCannotBeListedIsToldWithItsReason)
{
    std::ofstream(m_home / "a-file") << "plain text";
    fs::create_directory_symlink("loop", m_home / "loop");
    struct Case {
        fs::path folder;
        std::string problem;
    } cases[] = {
        {m_home / "a-file", "is not a folder"},
        {m_home / "missing", "does not exist"},
        {m_home / "loop", "cannot be used: Too many levels of symbolic links"},
        {m_home / "a-file" / "below", "cannot be used: Not a directory"},
    };
    for (const auto& c : cases) {
        refhost::Host host(m_out, m_err);
        m_options.pluginFolder = c.folder.string();
        const auto problem = host.Start(m_options);
        ASSERT_TRUE(problem) << c.folder;
        EXPECT_EQ(*problem, "plug-in folder '" + c.folder.string() + "' " + c.problem);
    }
}

// Files named like plug-ins that are none are told one by one, each with its reason, and the
// session goes on with the plug-ins that loaded. A file cut short is refused before the loader
// maps it, which would fault on the pages past its end.
TEST_F(HostTest, FilesThatAreNoWholePluginAreToldAndTheOthersLoad)
{
    const fs::path plugins = m_home / "plugins";
    fs::create_directories(plugins / "libFolder.so");
    const std::string library = readFile(fs::path(PLUGIN_DIR) / "libAllyledger.so");
    ASSERT_GT(library.size(), 65536u);
    std::ofstream(plugins / "libCut.so", std::ios::binary) << library.substr(0, 65536);
    std::ofstream(plugins / "libHeader.so", std::ios::binary) << library.substr(0, 64);
    std::ofstream(plugins / "libJunk.so", std::ios::binary) << "no library at all";
    std::ofstream(plugins / "libEmpty.so", std::ios::binary);
    fs::create_symlink("nowhere", plugins / "libGone.so");
    fs::create_symlink(fs::path(PLUGIN_DIR) / "libGrowthmark.so", plugins / "libGrowthmark.so");
    m_options.pluginFolder = plugins.string();
    {
        refhost::Host host(m_out, m_err);
        ASSERT_FALSE(host.Start(m_options));
        ASSERT_EQ(host.Plugins().size(), 1u);
        EXPECT_EQ(host.Plugins()[0]->Name(), "Growthmark");
        host.Stop();
    }
    const std::string p = "refhost: " + plugins.string() + "/";
    const std::vector<std::string> lines = linesOf(m_err.str());
    ASSERT_EQ(lines.size(), 6u) << m_err.str();
    EXPECT_EQ(lines[0].rfind(p + "libCut.so: not a plug-in: it is cut short: its program headers need ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" bytes, the file has 65536"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], p + "libEmpty.so: not a plug-in: it is not a shared library: it has no ELF header");
    EXPECT_EQ(lines[2], p + "libFolder.so: not a plug-in: it is a folder, not a file");
    EXPECT_EQ(lines[3], p + "libGone.so: not a plug-in: it cannot be looked at: No such file or directory");
    EXPECT_EQ(lines[4].rfind(p + "libHeader.so: not a plug-in: it is cut short: its program headers need ", 0), 0u)
        << lines[4];
    EXPECT_EQ(lines[5], p + "libJunk.so: not a plug-in: it is not a shared library: it has no ELF header");
}

// A file of the home's PLUGINS that is no plug-in is named by its whole path, also when the home
// was named from the folder refhost started in: refhost has entered the home by the time it tells.
TEST_F(HostTest, AFileOfTheHomesPluginsIsNamedByItsWholePath)
{
    std::ofstream(m_home / "PLUGINS" / "libJunk.so", std::ios::binary) << "no library at all";
    fs::current_path(m_home.parent_path());
    m_options.home = m_home.filename().string();
    {
        refhost::Host host(m_out, m_err);
        ASSERT_FALSE(host.Start(m_options));
        host.Stop();
    }
    EXPECT_EQ(m_err.str(), "refhost: " + (fs::canonical(m_home) / "PLUGINS" / "libJunk.so").string() +
                               ": not a plug-in: it is not a shared library: it has no ELF header\n");
}

// A folder the user may not read, or may list but not enter, as a user without privileges meets
// it (a test run by root takes such a user's place in a child process).
TEST_F(HostTest, FoldersTheUserMayNotReadAreToldAsSuch)
{
    const fs::path locked = m_home / "locked";
    const fs::path listOnly = m_home / "list-only";
    fs::create_directories(locked);
    fs::create_directories(listOnly);
    std::ofstream(listOnly / "libHidden.so") << "x";
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(::chmod(listOnly.c_str(), 0444), 0);
    // The child writes the settings store there as it closes.
    ASSERT_EQ(::chmod(m_home.c_str(), 0777), 0);

    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        std::string report;
        try {
            for (const fs::path& folder : {locked, listOnly}) {
                std::ostringstream out, err;
                refhost::Host host(out, err);
                m_options.pluginFolder = folder.string();
                const auto problem = host.Start(m_options);
                report += (problem ? *problem : std::string("started")) + "\n" + err.str();
                host.Stop();
            }
        } catch (const std::exception& error) {
            report += std::string("exception: ") + error.what() + "\n";
        }
        const ssize_t written = ::write(channel[1], report.data(), report.size());
        ::_exit(written == ssize_t(report.size()) ? 0 : 4);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, size_t(got));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(locked.c_str(), 0755);
    ::chmod(listOnly.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(report, "plug-in folder '" + locked.string() + "' cannot be read: Permission denied\n" +
                          "started\nrefhost: " + listOnly.string() +
                          "/libHidden.so: not a plug-in: it cannot be looked at: Permission denied\n");
}

// When the settings cannot be saved as refhost closes, it says so once, however many settings
// the plug-ins write while they close.
TEST_F(HostTest, ClosingWithoutSavingTheSettingsIsToldOnce)
{
    bool full = false;
    fillTheDiskWhen(full);
    m_options.pluginFolder = PLUGIN_DIR;
    refhost::Host host(m_out, m_err);
    ASSERT_FALSE(host.Start(m_options));
    ASSERT_EQ(host.Plugins().size(), 2u);
    full = true;
    host.Stop();
    EXPECT_EQ(m_err.str(), "refhost: closing without saving the settings in refhost.settings: No space left on device\n");
}
