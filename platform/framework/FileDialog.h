// CFileDialog: the window system's Open dialog (and Save As), modal. The folder's subfolders and
// the files the type filter lets through are listed; a double click on a folder enters it, one
// on a file picks it. The name field takes a file name, a folder to enter, a full path or a
// pattern such as *.txt; Enter (or Open) reads it.
//
//     CFileDialog open(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST, "Game data (*.txt)|*.txt|All files (*.*)|*.*||");
//     if (open.DoModal() == IDOK)
//         Load(open.GetPathName());
//
// Names on the disk are UTF-8; the dialog shows them in the code page of the program's texts,
// and gives back the path as the disk has it.
#pragma once

#include <string>
#include <vector>

#include "Dialog.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

// The controls of the dialog, with the ids programs know them by.
inline constexpr int kFileDialogFolder = 1091;  // stc4: the folder looked in
inline constexpr int kFileDialogList = 1120;    // lst1: folders and files
inline constexpr int kFileDialogName = 1152;    // edt1: the file name
inline constexpr int kFileDialogFilter = 1136;  // cmb1: the file types

class PLATFORM_API CFileDialog : public CDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);

    // The dialog's settings before DoModal: the folder it opens in (the current folder when
    // null) and its title ("Open" or "Save As" when null).
    struct Settings {
        LPCTSTR lpstrInitialDir = nullptr;
        LPCTSTR lpstrTitle = nullptr;
        DWORD Flags = 0;
    } m_ofn;

    INT_PTR DoModal() override;
    // The file picked: its whole path, its name, its extension, and the folder it is in.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFolderPath() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    struct Entry {
        std::string name;  // as on the disk
        bool folder = false;
    };
    struct Filter {
        std::string text;
        std::vector<std::string> patterns;
    };

    void OnListChange();
    void OnListDoubleClick();
    void OnFilterChange();
    // Shows a folder's contents; FALSE when it cannot be listed (the folder shown stays).
    BOOL Enter(const std::string& folder);
    void Fill();
    BOOL Matches(const std::string& name) const;
    // Reads a name the user typed or picked: enters a folder, takes a pattern, or ends the dialog
    // with a file.
    void Take(const std::string& typed);

    BOOL m_open;
    std::string m_defaultExt;
    std::string m_initialName;
    std::vector<Filter> m_filters;
    std::vector<std::string> m_typedPatterns;  // a pattern typed in the name field, until the type changes
    std::string m_folder;
    std::vector<Entry> m_entries;
    std::string m_path;
};
