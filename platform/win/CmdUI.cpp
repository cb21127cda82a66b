#include "CmdUI.h"

#include "Wnd.h"

void CCmdUI::Enable(BOOL on)
{
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) { m_nCheck = check; }

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    m_bEnableChanged = FALSE;
    const BOOL answered = target && target->OnCmdMsg(m_nID, int(CN_UPDATE_COMMAND_UI), this, nullptr);
    if ((!answered || !m_bEnableChanged) && disableIfNoHandler)
        Enable(FALSE);
}

namespace platform {

BOOL IsCommandEnabled(CCmdTarget* target, UINT id)
{
    CCmdUI state(id);
    state.DoUpdate(target, TRUE);
    return state.m_bEnabled;
}

} // namespace platform
