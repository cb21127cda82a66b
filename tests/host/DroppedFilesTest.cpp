// Files a file manager drops on the main frame: one game data file opens as File > Open opens
// it; several items, a URI that is no file of this computer, or a file that cannot be read are
// told in a message box and change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/Host.h"
#include "host/RecentFiles.h"
#include "platform/automation/Automation.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/win/DropFiles.h"

namespace {

namespace fs = std::filesystem;

class DroppedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Automation::Instance().Reset();
        m_start = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "refhost.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
        fs::create_directories(m_home / "PLUGINS");
        std::ofstream(m_home / "solo.txt") << "game Solo Reds 3\nrace Reds Krell\n";
    }
    void TearDown() override
    {
        fs::current_path(m_start);
        fs::remove_all(m_home);
        platform::Automation::Instance().Reset();
    }

    fs::path m_start, m_home;
    std::ostringstream m_out, m_err;
};

TEST_F(DroppedFilesTest, OneLocalFileOpensAndAnythingElseIsToldWhy)
{
    const std::string solo = (m_home / "solo.txt").string();
    struct Case {
        const char* name;
        std::vector<std::string> items;
        const char* told; // what the message box says, or null when the file opens
    } cases[] = {
        {"two files", {solo, solo}, "2 items were dropped; drop one game data file at a time."},
        {"a URI of another computer", {"https://example.org/games.txt"}, "https://example.org/games.txt is not a file of this computer"},
        {"a file that is not there", {(m_home / "gone.txt").string()}, "gone.txt"},
        {"one game data file", {solo}, nullptr},
    };
    refhost::Host host(m_out, m_err);
    refhost::Options options;
    options.home = m_home.string();
    ASSERT_FALSE(host.Start(options));
    CRect area;
    ::GetWindowRect(host.MainFrame()->m_hWndMDIClient, &area);
    auto& automation = platform::Automation::Instance();
    for (const Case& c : cases) {
        automation.ClearLog();
        ASSERT_TRUE(platform::DropFilesFromOutside(area.CenterPoint(), c.items)) << c.name;
        host.Idle();
        EXPECT_EQ(automation.LogContains("message box"), c.told != nullptr) << c.name;
        if (c.told) {
            EXPECT_TRUE(automation.LogContains(c.told)) << c.name;
            EXPECT_TRUE(host.GetWorld().Games().empty()) << c.name;
        }
    }
    ASSERT_EQ(host.GetWorld().Games().size(), 1u);
    EXPECT_EQ(refhost::ReadRecentFiles(host.Settings()), std::vector<std::string>{fs::weakly_canonical(solo).string()});
    host.Stop();
}

} // namespace
