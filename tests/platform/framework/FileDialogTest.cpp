// The Open dialog: what it lists under each file type, and what a typed or picked name leads to.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DialogTestSupport.h"

using namespace dialogtest;

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder holding games.txt, notes.dat, saves/old.txt and
// .hidden.txt. Steps queued on the driver run only once DoModal brings the dialog up, so the tests
// queue everything first and check the results after DoModal returns.
class FileDialogTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "open-dialog.XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so pattern holds the created folder's name
        // afterwards; if creation fails, the assertion ends SetUp before any file is written.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = fs::path(pattern);
        fs::create_directories(folder / "saves");
        // The dot-named .txt file lets the list checks show that it is left out even though it
        // matches *.txt.
        for (const char* name : {"games.txt", "notes.dat", "saves/old.txt", ".hidden.txt"})
            std::ofstream(folder / name) << "game Nova Reds 10\n";
        owner.Make();
    }
    void TearDown() override
    {
        // The folder is removed before the base fixture tears down, in the reverse order of SetUp.
        fs::remove_all(folder);
        DialogFixture::TearDown();
    }
    // The texts of the list, looked at while the dialog is up.
    void LookAtTheList(std::vector<std::string>& into)
    {
        // The lambda captures into by reference, so the caller's vector must outlive the DoModal
        // that runs this step.
        driver.Queue("look at the list", [this, &into] {
            into.clear();
            HWND list = ::GetDlgItem(::GetActiveWindow(), kFileDialogList);
            // The count is asked for on every pass, and only rows present while the step runs are
            // read.
            for (int i = 0; i < int(::SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
                char text[256] = {};
                ::SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
                into.push_back(text);
            }
        });
    }
    // The filter holds description/pattern pairs split by '|' and ends with "||"; the first pair,
    // *.txt, is the type shown at start.
    static constexpr const char* kFilter = "Game data (*.txt)|*.txt|All files (*.*)|*.*||";

    fs::path folder;
    NotificationSink owner;
};

TEST_F(FileDialogTest, TheListShowsTheFoldersAndTheFilesOfTheTypeChosen)
{
    CFileDialog open(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST, kFilter, &owner);
    const std::string start = folder.string();
    // lpstrInitialDir keeps only the pointer, so start must stay alive until DoModal returns.
    open.m_ofn.lpstrInitialDir = start.c_str();
    std::vector<std::string> txt, all, typed, inside;
    LookAtTheList(txt);
    // All files adds notes.dat. Then "*.dat" with OK keeps only notes.dat. Then "saves" with OK
    // enters the folder under that pattern, where old.txt does not match, leaving only "[..]".
    platform::ControlActions::PickComboItem(kFileDialogFilter, "All files (*.*)");
    LookAtTheList(all);
    driver.SetControlText(kFileDialogName, "*.dat");
    driver.ClickButton(IDOK);
    LookAtTheList(typed);
    driver.SetControlText(kFileDialogName, "saves");
    driver.ClickButton(IDOK);
    LookAtTheList(inside);
    driver.ClickButton(IDCANCEL);
    // Cancel ends the dialog with no path, which the last check confirms.
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(txt, (std::vector<std::string>{"[..]", "[saves]", "games.txt"}));
    EXPECT_EQ(all, (std::vector<std::string>{"[..]", "[saves]", "games.txt", "notes.dat"}));
    EXPECT_EQ(typed, (std::vector<std::string>{"[..]", "[saves]", "notes.dat"}));
    // A pattern typed holds until the type is changed; entering a folder keeps it.
    EXPECT_EQ(inside, (std::vector<std::string>{"[..]"}));
    EXPECT_EQ(open.GetPathName(), "");
}

TEST_F(FileDialogTest, ATypedOrPickedNameEndsTheDialogWithItsWholePath)
{
    // One row per way of naming a file; path is relative to the test folder, and an empty path
    // means nothing was chosen.
    const struct {
        const char* what;
        std::vector<std::string> typed;  // each followed by Enter
        INT_PTR result;
        std::string path;                // from the folder
        bool told;                       // a message box said that the file is not there
    } cases[] = {
        {"a name in the folder", {"games.txt"}, IDOK, "games.txt", false},
        {"a name without its extension", {"games"}, IDOK, "games.txt", false},
        {"a full path", {(fs::temp_directory_path() / "PLACEHOLDER").string()}, IDOK, "saves/old.txt", false},
        {"a folder, then a name in it", {"saves", "old.txt"}, IDOK, "saves/old.txt", false},
        {"a name that is not there", {"gone.txt"}, IDCANCEL, "", true},
        {"a path through a folder that is not there", {"nowhere/games.txt"}, IDCANCEL, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The driver and owner are reset for each case so that queued steps and logged messages
        // from earlier cases cannot leak into it.
        driver.Reset();
        owner.Make();
        CFileDialog open(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST, kFilter, &owner);
        const std::string start = folder.string();
        open.m_ofn.lpstrInitialDir = start.c_str();
        // The name is taken by value so that the "PLACEHOLDER" marker can be swapped for the real
        // absolute path of saves/old.txt.
        for (std::string typed : c.typed) {
            if (typed.find("PLACEHOLDER") != std::string::npos)
                typed = (folder / "saves" / "old.txt").string();
            driver.SetControlText(kFileDialogName, typed);
            // With OFN_FILEMUSTEXIST, a missing name or folder is expected to log "not found" and
            // end as IDCANCEL; "games" gains the default extension "txt".
            driver.Key(VK_RETURN);
        }
        EXPECT_EQ(open.DoModal(), c.result);
        // canonical resolves the temporary folder's path the same way the dialog's full path does.
        EXPECT_EQ(open.GetPathName().str(), c.path.empty() ? "" : (fs::canonical(folder) / c.path).string());
        EXPECT_EQ(driver.LogContains("not found"), c.told);
    }
}

TEST_F(FileDialogTest, ADoubleClickEntersAFolderAndPicksAFile)
{
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter, &owner);
    const std::string start = folder.string();
    open.m_ofn.lpstrInitialDir = start.c_str();
    std::string title;
    // This step is queued first, so the title is read before the clicks close the dialog.
    driver.Queue("read the title", [&title] {
        char text[64] = {};
        ::GetWindowText(::GetActiveWindow(), text, int(sizeof text));
        title = text;
    });
    // Row 1 is "[saves]", and in that folder row 1 is "old.txt": two double clicks on one place.
    driver.Queue("double-click row 1 twice", [] {
        HWND list = ::GetDlgItem(::GetActiveWindow(), kFileDialogList);
        const int height = int(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        // Row 0 is "[..]", so y = height + height / 2 is the middle of row 1; with height 16 that
        // is y = 24, and x = 10 lies inside the row.
        const CPoint at = platform::Automation::ToScreen(list, CPoint(10, height + height / 2));
        platform::Automation::Instance().DoubleClick(at);
        platform::Automation::Instance().DoubleClick(at);
    });
    EXPECT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(title, "Open");
    EXPECT_EQ(open.GetPathName().str(), (fs::canonical(folder) / "saves" / "old.txt").string());
    EXPECT_EQ(open.GetFileName(), "old.txt");
    EXPECT_EQ(open.GetFileExt(), "txt");
}

} // namespace
