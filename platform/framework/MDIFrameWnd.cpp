/*
 * The top-level MDI frame owns an MdiClient, made when the frame makes its client area, and sends
 * WM_MDI messages to its handle. Commands go first to the active child, then to the Window-menu
 * handling, then to the frame's own handlers. Ctrl+F6 and Ctrl+F4 in the active child are caught
 * before translation to cycle and close children. Focus given to the frame is passed on to the
 * active child.
 */
#include "MDIFrameWnd.h"

#include <functional>
#include <utility>

#include "MDIChildWnd.h"
#include "../win/CmdUI.h"
#include "../win/Menu.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) { return CreateClient(lpcs, nullptr); }

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu)
{
    if (!m_wndMDIClient.CreateFor(this))
        return FALSE;
    // The handle is kept for the children and for the MDI methods below to send to.
    m_hWndMDIClient = m_wndMDIClient.m_hWnd;
    if (pWindowMenu)
        m_wndMDIClient.SetWindowMenu(pWindowMenu->GetSafeHmenu());
    return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    BOOL maximised = FALSE;
    // Without a client the result is null and the maximised flag stays FALSE.
    HWND active = m_hWndMDIClient
                      ? reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)))
                      : nullptr;
    if (pbMaximized)
        *pbMaximized = maximised;
    // Null also when the active window is not a permanent CMDIChildWnd object.
    return dynamic_cast<CMDIChildWnd*>(FromHandlePermanent(active));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate ? pWndActivate->m_hWnd : nullptr), 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd ? pWnd->m_hWnd : nullptr), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd ? pWnd->m_hWnd : nullptr), 0);
}

void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }

// An lParam of 1 steps to the previous child instead of the next.
void CMDIFrameWnd::MDIPrev() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1); }

void CMDIFrameWnd::MDICascade() { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }

void CMDIFrameWnd::MDITile(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, WPARAM(nType), 0); }

void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

// A null frame menu leaves the bar as it is; the menu that was there is returned.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    HMENU old = ::GetMenu(m_hWnd);
    if (pFrameMenu)
        ::SetMenu(m_hWnd, pFrameMenu->GetSafeHmenu());
    ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->GetSafeHmenu() : nullptr));
    return CMenu::FromHandle(old);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The active child gets the first chance, so its view and document can handle a command before
    // the frame does.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (OnWindowCommand(nID, nCode, pExtra))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnWindowCommand(UINT nID, int nCode, void* pExtra)
{
    // Only commands and their update requests are handled; other codes fall through to the base
    // class.
    if (nCode != CN_COMMAND && nCode != int(CN_UPDATE_COMMAND_UI))
        return FALSE;
    auto* update = nCode == int(CN_UPDATE_COMMAND_UI) ? static_cast<CCmdUI*>(pExtra) : nullptr;
    // An id from the Window menu's child list: its update shows a check for the active child, and
    // the command restores an iconic child before activating it.
    if (HWND child = m_wndMDIClient.ChildOfCommand(nID)) {
        if (update) {
            update->Enable(TRUE);
            update->SetCheck(child == m_wndMDIClient.ActiveChild());
            return TRUE;
        }
        if (::IsIconic(child))
            ::ShowWindow(child, SW_RESTORE);
        ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        return TRUE;
    }
    // Each arrangement is enabled only while there is an active child.
    const std::pair<UINT, std::function<void()>> arrangements[] = {
        {ID_WINDOW_CASCADE, [this] { MDICascade(); }},
        {ID_WINDOW_TILE_HORZ, [this] { MDITile(MDITILE_HORIZONTAL); }},
        {ID_WINDOW_TILE_VERT, [this] { MDITile(MDITILE_VERTICAL); }},
        {ID_WINDOW_ARRANGE, [this] { MDIIconArrange(); }},
    };
    for (const auto& [id, arrange] : arrangements) {
        if (id != nID)
            continue;
        // Arranging asks for a document window to arrange.
        if (update)
            update->Enable(m_wndMDIClient.ActiveChild() != nullptr);
        else
            arrange();
        return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    HWND active = m_wndMDIClient.ActiveChild();
    // Only Ctrl without Alt, for a key down in the active child or any of its descendants.
    if (pMsg && pMsg->message == WM_KEYDOWN && active && (pMsg->hwnd == active || ::IsChild(active, pMsg->hwnd)) &&
        ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0) {
        if (pMsg->wParam == VK_F6) {
            ::SendMessage(m_hWndMDIClient, WM_MDINEXT, reinterpret_cast<WPARAM>(active), ::GetKeyState(VK_SHIFT) < 0);
            return TRUE;
        }
        if (pMsg->wParam == VK_F4) {
            ::PostMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
            return TRUE;
        }
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL) { UpdateCaption(m_strTitle); }

void CMDIFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // Focus goes to the active child when there is one.
    if (CMDIChildWnd* child = MDIGetActive())
        child->SetFocus();
    else
        CFrameWnd::OnSetFocus(pOldWnd);
}

void CMDIFrameWnd::OnNcDestroy()
{
    // Cleared so that nothing is sent to the destroyed client afterwards.
    m_hWndMDIClient = nullptr;
    CFrameWnd::OnNcDestroy();
}
