// CMenu: the C++ object around a menu handle, as the framework's programs use it.
//
//     CMenu bar, file;
//     bar.CreateMenu();
//     file.CreatePopupMenu();
//     file.AppendMenu(MF_STRING, ID_FILE_OPEN, "&Open game data...\tCtrl+O");
//     file.AppendMenu(MF_SEPARATOR);
//     file.AppendMenu(MF_STRING, ID_APP_EXIT, "E&xit");
//     bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
//     frame->SetMenu(&bar);
//     bar.Detach();                      // the frame's menu bar now; it goes with the window
//
// A context menu is a popup shown with TrackPopupMenu; the owner gets WM_INITMENUPOPUP as it
// opens (CFrameWnd answers it through the command-UI route) and WM_COMMAND for the item chosen,
// or with TPM_RETURNCMD the id is the result.
//
// A CMenu destroys the menu it holds when it is destroyed; Detach hands the menu over. FromHandle
// gives a menu's own object, or a temporary one kept until the menu is destroyed.
#pragma once

#include "../core/String.h"
#include "../core/Object.h"
#include "WinApi.h"

class CWnd;

class PLATFORM_API CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU menu);
    BOOL Attach(HMENU menu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR idOrSubmenu = 0, LPCTSTR text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu = 0, LPCTSTR text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu = 0, LPCTSTR text = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags);
    UINT EnableMenuItem(UINT item, UINT enable);
    UINT CheckMenuItem(UINT item, UINT check);
    UINT GetMenuState(UINT item, UINT flags) const;
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    CMenu* GetSubMenu(int position) const;
    int GetMenuString(UINT item, LPTSTR buffer, int bufferSize, UINT flags) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
};

namespace platform {

// Forgets the temporary CMenu that FromHandle made for a menu being destroyed.
void ForgetTemporaryMenu(HMENU menu);
// Destroys every accelerator table (the window system's reset).
void ResetAccelerators();

} // namespace platform
