// CCmdUI: asks a command's handlers whether the command is enabled now, the way menus and
// toolbars are brought up to date. The question travels the command's usual route with the code
// CN_UPDATE_COMMAND_UI and this object as the extra argument; a handler answers with Enable.
// For a menu item (m_pMenu and m_nIndex set), Enable, SetCheck and SetText change the item.
#pragma once

#include "CmdTarget.h"

class CMenu;
class CWnd;

class PLATFORM_API CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetText(LPCTSTR text);
    // Asks the target; a command nobody answers for is disabled when `disableIfNoHandler` says so.
    void DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID;
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    // Set when a handler answered.
    BOOL m_bEnableChanged = FALSE;
    // The menu item being brought up to date: the menu, the item's position, the item count.
    CMenu* m_pMenu = nullptr;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CWnd* m_pOther = nullptr;
};

namespace platform {

// Whether a command routed from a target is enabled now.
PLATFORM_API BOOL IsCommandEnabled(CCmdTarget* target, UINT id);

} // namespace platform
