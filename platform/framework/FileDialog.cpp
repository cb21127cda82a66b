/*
 * Builds a modal Open or Save As dialog from a template made in code and drives it through the
 * file system. The constructor splits the bar-separated filter string into Filter entries.
 * OnInitDialog fills the type combo, sets the initial name and enters the start folder. Enter
 * lists and sorts a folder into m_entries, and Fill shows the entries that pass the current
 * patterns. List clicks, OnOK and the type combo lead to Take, Enter or Fill, and Take ends the
 * dialog with m_path set, which the Get accessors then split into parts.
 */
#include "FileDialog.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "../core/Codepage.h"
#include "ComboBox.h"
#include "ListBox.h"
#include "MessageBox.h"

namespace fs = std::filesystem;

namespace {

// Open and Save As differ only in the caption and in the label of the IDOK button; the control ids
// are the ones the header gives programs.
platform::DialogTemplate FileDialogTemplate(BOOL open)
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    platform::DialogTemplate t;
    t.caption = open ? "Open" : "Save As";
    t.cx = 280;
    t.cy = 170;
    t.style = DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.items = {
        {"Static", "Look in:", platform::kNoControlId, 7, 8, 40, 8, child},
        {"Static", "", kFileDialogFolder, 50, 8, 223, 8, child | SS_NOPREFIX},
        {"ListBox", "", kFileDialogList, 7, 22, 266, 98, child | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY},
        {"Static", "File &name:", platform::kNoControlId, 7, 130, 50, 8, child},
        {"Edit", "", kFileDialogName, 62, 128, 150, 12, child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"Static", "Files of &type:", platform::kNoControlId, 7, 149, 52, 8, child},
        {"ComboBox", "", kFileDialogFilter, 62, 147, 150, 60, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {"Button", open ? "&Open" : "&Save", IDOK, 223, 127, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", "Cancel", IDCANCEL, 223, 146, 50, 14, child | WS_TABSTOP},
    };
    return t;
}

// "Text|pattern;pattern|Text|pattern||" into its pairs.
std::vector<std::pair<std::string, std::vector<std::string>>> ParseFilter(const char* filter)
{
    std::vector<std::string> parts;
    std::string text = filter ? filter : "";
    std::size_t start = 0;
    // Each bar splits, and empty fields are kept; "Text|*.txt|All|*.*||" gives "Text", "*.txt",
    // "All", "*.*" and "", and nothing follows the last bar, so no trailing part is added.
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    if (start < text.size())
        parts.push_back(text.substr(start));
    std::vector<std::pair<std::string, std::vector<std::string>>> filters;
    // Parts are taken two at a time, so the lone "" above has no partner and is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // An empty description ends the list, so pairs after a double bar are ignored.
        if (parts[i].empty())
            break;
        std::vector<std::string> patterns;
        std::size_t from = 0;
        const std::string& list = parts[i + 1];
        // "*.txt;*.log" gives two patterns, and an empty list still yields one empty pattern.
        for (std::size_t semi = list.find(';'); semi != std::string::npos; semi = list.find(';', from)) {
            patterns.push_back(list.substr(from, semi - from));
            from = semi + 1;
        }
        patterns.push_back(list.substr(from));
        filters.emplace_back(parts[i], patterns);
    }
    return filters;
}

// A name holding * or ? is applied as a filter instead of being taken as a file.
bool IsPattern(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// "*.*" means every file, as it always has, with or without a dot in the name.
bool MatchesPattern(const std::string& pattern, const std::string& name)
{
    // FNM_CASEFOLD ignores case, so *.TXT lets a.txt through.
    return pattern == "*.*" || pattern == "*" || ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// Disk names are UTF-8; OnOK converts typed text back the other way.
std::string Shown(const std::string& diskName) { return platform::Utf8ToCp1251(diskName); }

} // namespace

// A filter that yields no pairs (null, empty, or starting with an empty description) falls back to
// one all-files entry, so m_filters is never empty, which the clamp in Matches depends on.
CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter, CWnd* parent)
    : CDialog(FileDialogTemplate(openFileDialog), parent), m_open(openFileDialog), m_defaultExt(defaultExt ? defaultExt : ""),
      m_initialName(fileName ? fileName : "")
{
    // Only the flags come from here; the caller sets the folder and title on m_ofn before DoModal.
    m_ofn.Flags = flags;
    for (auto& [text, patterns] : ParseFilter(filter))
        m_filters.push_back({text, patterns});
    if (m_filters.empty())
        m_filters.push_back({"All files (*.*)", {"*.*"}});
}

INT_PTR CFileDialog::DoModal()
{
    // Clearing it makes the accessors return empty after a cancelled run, even when an earlier run
    // picked a file.
    m_path.clear();
    return CDialog::DoModal();
}

BOOL CFileDialog::OnInitDialog()
{
    BindCommand(kFileDialogList, LBN_SELCHANGE, &CFileDialog::OnListChange);
    BindCommand(kFileDialogList, LBN_DBLCLK, &CFileDialog::OnListDoubleClick);
    BindCommand(kFileDialogFilter, CBN_SELCHANGE, &CFileDialog::OnFilterChange);
    if (m_ofn.lpstrTitle)
        SetWindowText(m_ofn.lpstrTitle);
    auto* types = static_cast<CComboBox*>(GetDlgItem(kFileDialogFilter));
    for (const Filter& filter : m_filters)
        types->AddString(filter.text.c_str());
    types->SetCurSel(0);
    SetDlgItemText(kFileDialogName, Shown(m_initialName).c_str());
    std::error_code error;
    // A null initial folder means the process's current folder; when that cannot be listed, the
    // root is listed instead.
    const std::string start = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : fs::current_path(error).string();
    if (!Enter(start))
        Enter(fs::path("/").string());
    CDialog::OnInitDialog();
    // The name field has the focus, so that a path can be typed at once.
    GotoDlgCtrl(GetDlgItem(kFileDialogName));
    // FALSE because the focus was placed explicitly just above.
    return FALSE;
}

BOOL CFileDialog::Enter(const std::string& folder)
{
    std::error_code error;
    // Every failure returns FALSE before m_folder or m_entries are touched, so the folder shown
    // stays as it was.
    const fs::path canonical = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error || !fs::is_directory(canonical, error))
        return FALSE;
    // skip_permission_denied makes an unreadable folder list as empty instead of failing.
    fs::directory_iterator listing(canonical, fs::directory_options::skip_permission_denied, error);
    if (error)
        return FALSE;
    std::vector<Entry> entries;
    // An error while advancing ends the listing with the entries read so far, without reporting
    // it.
    for (; listing != fs::directory_iterator(); listing.increment(error)) {
        if (error)
            break;
        const std::string name = listing->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code kindError;
        // When the kind cannot be read, is_directory gives false and the entry counts as a file.
        entries.push_back({name, listing->is_directory(kindError)});
    }
    // Folders come before files, each group in byte order of its UTF-8 name, so "B" sorts before
    // "a".
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.folder != b.folder ? a.folder : a.name < b.name;
    });
    m_folder = canonical.string();
    m_entries = std::move(entries);
    SetDlgItemText(kFileDialogFolder, Shown(m_folder).c_str());
    Fill();
    return TRUE;
}

BOOL CFileDialog::Matches(const std::string& name) const
{
    auto* types = static_cast<CComboBox*>(GetDlgItem(kFileDialogFilter));
    // GetCurSel's -1 (nothing selected) is clamped to the first filter; a typed pattern wins over
    // the combo.
    const int type = types ? types->GetCurSel() : 0;
    const std::vector<std::string>& patterns =
        !m_typedPatterns.empty() ? m_typedPatterns : m_filters[std::size_t(std::clamp(type, 0, int(m_filters.size()) - 1))].patterns;
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return MatchesPattern(p, name); });
}

void CFileDialog::Fill()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kFileDialogList));
    list->ResetContent();
    // The folder above comes first, then the subfolders in brackets, then the files; an item's
    // data is its place in the entries, or -1 for the folder above.
    if (fs::path(m_folder).has_relative_path())
        list->SetItemData(list->AddString("[..]"), DWORD_PTR(-1));
    // Folders are always listed and only files go through Matches; an item's data indexes
    // m_entries, so the list must be refilled whenever the entries are replaced, as Enter does.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (!entry.folder && !Matches(entry.name))
            continue;
        const std::string text = entry.folder ? "[" + Shown(entry.name) + "]" : Shown(entry.name);
        list->SetItemData(list->AddString(text.c_str()), DWORD_PTR(i));
    }
}

void CFileDialog::OnListChange()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kFileDialogList));
    const int index = list->GetCurSel();
    // The data is read back as signed, so the "[..]" row's -1 stays below zero; picking a folder
    // row leaves the name field alone.
    const auto entry = index >= 0 ? std::ptrdiff_t(list->GetItemData(index)) : -1;
    if (entry >= 0 && !m_entries[std::size_t(entry)].folder)
        SetDlgItemText(kFileDialogName, Shown(m_entries[std::size_t(entry)].name).c_str());
}

void CFileDialog::OnListDoubleClick()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kFileDialogList));
    const int index = list->GetCurSel();
    if (index < 0)
        return;
    const auto entry = std::ptrdiff_t(list->GetItemData(index));
    // The "[..]" row enters the parent of the folder shown: "/home/a" goes to "/home".
    if (entry < 0) {
        Enter(fs::path(m_folder).parent_path().string());
        return;
    }
    Take(m_entries[std::size_t(entry)].name);
}

void CFileDialog::OnFilterChange()
{
    // Choosing a type drops a typed pattern, so the combo's patterns apply again.
    m_typedPatterns.clear();
    Fill();
}

void CFileDialog::OnOK()
{
    CString typed;
    GetDlgItemText(kFileDialogName, typed);
    std::string name = platform::Cp1251ToUtf8(typed.view());
    // With an empty field, Enter on a folder in the list enters it.
    if (name.empty()) {
        auto* list = static_cast<CListBox*>(GetDlgItem(kFileDialogList));
        const int index = list->GetCurSel();
        // Only while the list has the focus; otherwise Enter on an empty field does nothing.
        if (index >= 0 && ::GetFocus() == list->GetSafeHwnd())
            OnListDoubleClick();
        return;
    }
    Take(name);
}

void CFileDialog::Take(const std::string& typed)
{
    const fs::path given(typed);
    // A relative name resolves against the folder shown, not the process's current folder.
    const fs::path path = given.is_absolute() ? given : fs::path(m_folder) / given;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        // The name field is cleared only when the folder could be listed.
        if (Enter(path.string()))
            SetDlgItemText(kFileDialogName, "");
        return;
    }
    if (IsPattern(given.filename().string())) {
        if (given.has_parent_path() && !Enter((given.is_absolute() ? given : fs::path(m_folder) / given).parent_path().string()))
            return;
        m_typedPatterns = {given.filename().string()};
        Fill();
        return;
    }
    fs::path chosen = path;
    // With default "txt", a typed "notes" becomes notes.txt only when notes does not exist and
    // notes.txt does.
    if (!fs::exists(chosen, error) && !m_defaultExt.empty() && !chosen.has_extension() && fs::exists(chosen.string() + "." + m_defaultExt, error))
        chosen += "." + m_defaultExt;
    const bool exists = fs::is_regular_file(chosen, error);
    const bool folderThere = fs::is_directory(chosen.parent_path(), error);
    // A missing folder fails in both modes; a missing file fails only for Open with
    // OFN_FILEMUSTEXIST, so Save As accepts a new name in an existing folder.
    if ((m_open && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) || !folderThere) {
        const std::string text = Shown(chosen.string()) + "\n" + (folderThere ? "File not found." : "Path not found.") +
                                 "\nPlease verify the correct " + (folderThere ? "file name" : "path") + " was given.";
        CString caption;
        GetWindowText(caption);
        // The warning takes the dialog's own caption as its title.
        platform::ShowMessageBox(m_hWnd, text.c_str(), caption.str().c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    // When canonicalising fails and gives an empty string, the joined path is kept as it is.
    m_path = fs::weakly_canonical(chosen, error).string();
    if (m_path.empty())
        m_path = chosen.string();
    EndDialog(IDOK);
}

CString CFileDialog::GetPathName() const { return CString(m_path.c_str()); }
CString CFileDialog::GetFileName() const { return CString(fs::path(m_path).filename().string().c_str()); }

CString CFileDialog::GetFileExt() const
{
    const std::string extension = fs::path(m_path).extension().string();
    // The leading dot is dropped: "/a/b.txt" gives "txt", and a name without an extension gives
    // "".
    return CString(extension.empty() ? "" : extension.substr(1).c_str());
}

CString CFileDialog::GetFolderPath() const { return CString(fs::path(m_path).parent_path().string().c_str()); }
