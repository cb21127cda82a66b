/*
 * Asks a command target whether a command is enabled, and applies a handler's answer to a menu
 * item when one is attached.
 */
#include "CmdUI.h"

#include "Menu.h"
#include "Wnd.h"

void CCmdUI::Enable(BOOL on)
{
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
    if (m_pMenu)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void CCmdUI::SetCheck(int check)
{
    m_nCheck = check;
    if (m_pMenu)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(LPCTSTR text)
{
    if (!m_pMenu || !text)
        return;
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), m_nID, text);
}

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    // Cleared first, so that an earlier Enable call does not pass for this handler's answer.
    m_bEnableChanged = FALSE;
    const BOOL answered = target && target->OnCmdMsg(m_nID, int(CN_UPDATE_COMMAND_UI), this, nullptr);
    // Disabled when there is no target, when nobody handles the update, or when the handler did
    // not call Enable.
    if ((!answered || !m_bEnableChanged) && disableIfNoHandler)
        Enable(FALSE);
}

namespace platform {

BOOL IsCommandEnabled(CCmdTarget* target, UINT id)
{
    // With no menu attached, Enable only records the answer.
    CCmdUI state(id);
    state.DoUpdate(target, TRUE);
    return state.m_bEnabled;
}

} // namespace platform
