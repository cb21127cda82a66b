/*
 * Keeps the most recently opened game data files in the settings store under numbered keys and
 * shows them as numbered items in the File menu, just above Exit. RememberRecentFile turns a path
 * into one canonical spelling and moves it to the front with WithOpened. It writes the store back
 * only when the list changed, then rebuilds the menu through ShowRecentFiles. AddRecentFiles binds
 * one command per slot to OpenRecentFile, which reads the store again on each pick, so the menu's
 * item order must match the store's order. A picked file that no longer exists is taken out of the
 * store and the menu, and a warning box names it.
 */
#include "RecentFiles.h"

#include <algorithm>
#include <filesystem>

#include "Host.h"
#include "HostActions.h"
#include "HostCommands.h"
#include "SettingsStore.h"
#include "platform/core/Codepage.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/MessageBox.h"

namespace fs = std::filesystem;

namespace refhost {

namespace {

// "Recent File List\File1" to "...\File4", the newest first.
std::string KeyOf(std::size_t index) { return "Recent File List\\File" + std::to_string(index + 1); }

// Equal strings match at once; otherwise fs::equivalent compares the files on disk, and its
// error_code form makes a missing path count as a different file instead of throwing.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || fs::equivalent(a, b, error);
}

// The File menu: the menu of the bar that holds Exit.
HMENU FileMenu(Host& host)
{
    // With no main frame or no menu bar there is no File menu; GetMenuState returns UINT(-1) for
    // an id the menu lacks, so the first submenu that knows Exit wins.
    HMENU bar = host.MainFrame() ? ::GetMenu(host.MainFrame()->GetSafeHwnd()) : nullptr;
    for (int i = 0; bar && i < ::GetMenuItemCount(bar); ++i)
        if (HMENU menu = ::GetSubMenu(bar, i); menu && ::GetMenuState(menu, kCommandExit, MF_BYCOMMAND) != UINT(-1))
            return menu;
    return nullptr;
}

int PositionOf(HMENU menu, UINT id)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        if (::GetMenuItemID(menu, i) == id)
            return i;
    // -1 when the id is absent; IsSeparator turns negative positions down, so callers need no
    // check of their own.
    return -1;
}

bool IsSeparator(HMENU menu, int position)
{
    return position >= 0 && (::GetMenuState(menu, UINT(position), MF_BYPOSITION) & MF_SEPARATOR);
}

} // namespace

std::vector<std::string> WithOpened(std::vector<std::string> files, const std::string& path)
{
    // Every entry for the same file goes before the insert, so each file appears once: [a, b, c,
    // d] with c opened gives [c, a, b, d], and a new e gives [e, a, b, c] after the resize drops
    // d.
    std::erase_if(files, [&](const std::string& file) { return SameFile(file, path); });
    files.insert(files.begin(), path);
    if (files.size() > kRecentFileCount)
        files.resize(kRecentFileCount);
    return files;
}

std::vector<std::string> RecentFileLabels(const std::vector<std::string>& files)
{
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = fs::path(files[i]).filename().string();
        // A name that two entries share (games.txt in two folders) makes both of them show their
        // whole path.
        const bool shared = std::count_if(files.begin(), files.end(), [&](const std::string& other) {
                                return fs::path(other).filename().string() == name;
                            }) > 1;
        // The '&' before the digit makes it the item's access key; each '&' in the text is doubled
        // so the menu shows it rather than underlining the next letter.
        std::string label = "&" + std::to_string(i + 1) + " ";
        for (const char c : platform::Utf8ToCp1251(shared ? files[i] : name))
            label += c == '&' ? std::string("&&") : std::string(1, c);
        labels.push_back(label);
    }
    return labels;
}

std::vector<std::string> ReadRecentFiles(const SettingsStore& store)
{
    std::vector<std::string> files;
    // Slots are read in order and missing or empty values are skipped, so gaps close up: File1 and
    // File3 set give a two-entry list.
    for (std::size_t i = 0; i < kRecentFileCount; ++i)
        if (const auto file = store.Get(KeyOf(i)); file && !file->empty())
            files.push_back(*file);
    return files;
}

void WriteRecentFiles(SettingsStore& store, const std::vector<std::string>& files)
{
    // Slots past the list's length are removed, so a shorter list leaves no old entries in later
    // keys.
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        if (i < files.size())
            store.Set(KeyOf(i), files[i]);
        else
            store.Remove(KeyOf(i));
    }
}

void RememberRecentFile(Host& host, const std::string& path)
{
    std::error_code error;
    // Both calls report failure through the error_code and then give an empty path, in which case
    // the argument is kept as given.
    fs::path whole = fs::weakly_canonical(fs::absolute(path, error), error);
    if (whole.empty())
        whole = path;
    const std::vector<std::string> before = ReadRecentFiles(host.Settings());
    const std::vector<std::string> after = WithOpened(before, whole.string());
    // The settings file is saved only when the list changed, but the menu is rebuilt every time.
    if (after != before) {
        WriteRecentFiles(host.Settings(), after);
        host.SaveSettings();
    }
    ShowRecentFiles(host);
}

// The list goes between the File menu's other items and Exit, with a separator after it.
void ShowRecentFiles(Host& host)
{
    HMENU menu = FileMenu(host);
    if (!menu)
        return;
    // Old items are deleted by command id wherever they sit; then, when two separators stand
    // before Exit (the one added after the list and the one already there), the added one goes, so
    // repeated calls do not pile separators up.
    for (std::size_t i = 0; i < kRecentFileCount; ++i)
        ::DeleteMenu(menu, UINT(kCommandFirstRecentFile + i), MF_BYCOMMAND);
    if (const int exit = PositionOf(menu, kCommandExit); IsSeparator(menu, exit - 1) && IsSeparator(menu, exit - 2))
        ::DeleteMenu(menu, UINT(exit - 1), MF_BYPOSITION);
    const std::vector<std::string> labels = RecentFileLabels(ReadRecentFiles(host.Settings()));
    if (labels.empty())
        return;
    // Exit's position is looked up again because the deletions moved it; each item goes in just
    // before Exit, and the separator after the last one.
    UINT at = UINT(PositionOf(menu, kCommandExit));
    for (std::size_t i = 0; i < labels.size(); ++i)
        ::InsertMenu(menu, at++, MF_BYPOSITION | MF_STRING, kCommandFirstRecentFile + i, labels[i].c_str());
    ::InsertMenu(menu, at, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

void AddRecentFiles(Host& host)
{
    // Each command captures the slot index, not a path, so a pick opens whatever the store holds
    // in that slot at that moment.
    for (std::size_t i = 0; i < kRecentFileCount; ++i)
        host.SetCommand(UINT(kCommandFirstRecentFile + i), [&host, i] { OpenRecentFile(host, i); });
    ShowRecentFiles(host);
}

void OpenRecentFile(Host& host, std::size_t index)
{
    std::vector<std::string> files = ReadRecentFiles(host.Settings());
    // An index past the list, as when the store was shortened after the menu was built, does
    // nothing.
    if (index >= files.size())
        return;
    const std::string path = files[index];
    std::error_code error;
    // exists with an error_code returns false on an error, so a path that cannot be checked is
    // treated as gone.
    if (fs::exists(path, error)) {
        OpenGameDataFile(host, path);
        return;
    }
    files.erase(files.begin() + std::ptrdiff_t(index));
    WriteRecentFiles(host.Settings(), files);
    host.SaveSettings();
    ShowRecentFiles(host);
    const std::string text = "The game data file " + path + " is not there any more; it is taken off the list of recent files.";
    platform::ShowMessageBox(host.MainFrame()->GetSafeHwnd(), platform::Utf8ToCp1251(text).c_str(), "refhost",
                             MB_OK | MB_ICONWARNING);
}

} // namespace refhost
