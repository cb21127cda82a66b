// The host as a whole, in a folder of its own with no plug-ins: its settings store when the file
// is bad or the disk is full, and its sessions at the prompt and in a script.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    m_options.settingsWrite = [&full](int fd, const void* data, size_t size) -> ssize_t {
        if (full) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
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
