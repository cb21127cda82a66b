// The game data files opened last: their order, each file once, four at most, the labels of the
// File menu, and a listed file that is gone by the time it is picked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/Host.h"
#include "host/HostCommands.h"
#include "host/RecentFiles.h"
#include "platform/automation/Automation.h"
#include "platform/framework/MDIFrameWnd.h"

namespace {

namespace fs = std::filesystem;
using List = std::vector<std::string>;

// Each test gets a fresh temporary home with a PLUGINS folder and a cleared automation log. The
// working folder is put back in TearDown, so a test that moves it leaves the next one where it
// started.
class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Automation::Instance().Reset();
        m_start = fs::current_path();
        // mkdtemp replaces the XXXXXX in place, so afterwards the pattern holds the folder it
        // made. A null result fails SetUp.
        std::string pattern = (fs::temp_directory_path() / "refhost.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
        fs::create_directories(m_home / "PLUGINS");
    }
    void TearDown() override
    {
        fs::current_path(m_start);
        fs::remove_all(m_home);
        platform::Automation::Instance().Reset();
    }
    // Parent folders are made first, so names like "games/kept.txt" work. The default text is a
    // small game file the host can open.
    std::string MakeFile(const std::string& name, const std::string& text = "game Solo Reds 3\nrace Reds Krell\n")
    {
        fs::create_directories((m_home / name).parent_path());
        std::ofstream(m_home / name) << text;
        return (m_home / name).string();
    }
    // The File menu's items between its separators: the recent files as shown.
    static List Shown(refhost::Host& host)
    {
        // Submenu 0 of the main frame's menu is the File menu.
        HMENU file = ::GetSubMenu(::GetMenu(host.MainFrame()->GetSafeHwnd()), 0);
        List items;
        for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
            const UINT id = ::GetMenuItemID(file, i);
            // Only ids from kCommandFirstRecentFile up to, but not including,
            // kCommandFirstRecentFile + kRecentFileCount are recent files. Items outside that
            // range are skipped.
            if (id < refhost::kCommandFirstRecentFile || id >= refhost::kCommandFirstRecentFile + refhost::kRecentFileCount)
                continue;
            // Labels longer than 255 characters would be cut short here.
            char text[256] = {};
            ::GetMenuString(file, UINT(i), text, int(sizeof text), MF_BYPOSITION);
            items.push_back(text);
        }
        return items;
    }

    fs::path m_start, m_home;
    // The host's output and error streams, kept so nothing is written to the console.
    std::ostringstream m_out, m_err;
};

// Tracing "the oldest goes past four": opening "e" with {a, b, c, d} gives {e, a, b, c}, so d is
// dropped. A reopened file moves to the front instead of being repeated.
TEST_F(RecentFilesTest, TheNewestComesFirstEachFileOnceAndFourAtMost)
{
    const std::string a = MakeFile("a.txt"), b = MakeFile("b.txt");
    // The same file by another way of writing its path.
    const std::string aAgain = (m_home / "." / "sub" / ".." / "a.txt").string();
    // The "sub" folder must exist so that "sub/.." resolves to the same file as a. The list keeps
    // the newly written form and drops the old a.
    fs::create_directories(m_home / "sub");
    struct Case {
        const char* name;
        List before;
        std::string opened;
        List after;
    } cases[] = {
        {"into an empty list", {}, a, {a}},
        {"a new file goes first", {a}, b, {b, a}},
        {"an old file moves to the front", {a, b, "c", "d"}, b, {b, a, "c", "d"}},
        {"the oldest goes past four", {a, b, "c", "d"}, "e", {"e", a, b, "c"}},
        {"the same file written otherwise is one", {b, a}, aAgain, {aAgain, b}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refhost::WithOpened(c.before, c.opened), c.after) << c.name;
}

// Labels get an "&N" accelerator and only the file name, except where two names meet, as with
// nova.txt, where the whole path is shown. An "&" in a name is doubled so the menu shows it as
// written.
TEST_F(RecentFilesTest, LabelsAreNumberedAndShowTheWholePathOnlyWhereNamesMeet)
{
    EXPECT_EQ(refhost::RecentFileLabels({"/games/nova.txt", "/old/nova.txt", "/games/R&D.txt"}),
              (List{"&1 /games/nova.txt", "&2 /old/nova.txt", "&3 R&&D.txt"}));
}

TEST_F(RecentFilesTest, AGoneFileIsToldAndTakenOffWhenPickedAndTheOthersOpenAndStay)
{
    const std::string kept = MakeFile("games/kept.txt");
    const std::string gone = MakeFile("games/gone.txt");
    {
        refhost::Host host(m_out, m_err);
        refhost::Options options;
        options.home = m_home.string();
        // A false result from Start means the host started.
        ASSERT_FALSE(host.Start(options));
        // The list is written to the settings and the menu rebuilt before the file is removed, so
        // the menu still offers the gone file.
        refhost::WriteRecentFiles(host.Settings(), {gone, kept});
        refhost::ShowRecentFiles(host);
        EXPECT_EQ(Shown(host), (List{"&1 gone.txt", "&2 kept.txt"}));
        fs::remove(gone);

        EXPECT_TRUE(host.RunCommand(refhost::kCommandFirstRecentFile));
        // Idle lets the work queued by the command run before the log and the list are checked.
        host.Idle();
        EXPECT_TRUE(platform::Automation::Instance().LogContains(gone + " is not there any more"));
        EXPECT_EQ(refhost::ReadRecentFiles(host.Settings()), List{kept});
        EXPECT_EQ(Shown(host), List{"&1 kept.txt"});
        // Picking the gone file opens no game.
        EXPECT_TRUE(host.GetWorld().Games().empty());

        // kept is now the first item. Opening it adds a game and leaves the list as it was, since
        // kept was already first.
        EXPECT_TRUE(host.RunCommand(refhost::kCommandFirstRecentFile));
        host.Idle();
        ASSERT_EQ(host.GetWorld().Games().size(), 1u);
        EXPECT_EQ(refhost::ReadRecentFiles(host.Settings()), List{kept});
        // Stop runs inside the block so the settings are written before the file is read below.
        host.Stop();
    }
    // Kept in the settings for the next session.
    std::ifstream settings(m_home / "refhost.settings");
    std::stringstream text;
    text << settings.rdbuf();
    // The key's backslash appears doubled in the file text.
    EXPECT_NE(text.str().find("Recent File List\\\\File1=" + kept + "\n"), std::string::npos) << text.str();
}

} // namespace
