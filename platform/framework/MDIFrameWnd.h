// CMDIFrameWnd: the main frame of a multiple-document program (the host's). Its client area is
// an MDI client (MdiClient.h) in which the document frames (CMDIChildWnd) live; commands go to
// the active child first.
//
// The host makes it on the heap and names it as its application's main window:
//
//     auto* frame = new CMDIFrameWnd;
//     frame->Create(nullptr, "Host");          // or LoadFrame(id) with m_strTitle set
//     app.m_pMainWnd = frame;
//     frame->ShowWindow(SW_SHOW);
#pragma once

#include "FrameWnd.h"
#include "MdiClient.h"

class CMDIChildWnd;
class CMenu;

class PLATFORM_API CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // Makes the MDI client, with the Window menu it keeps listing the document windows in (null
    // for none; MDISetMenu gives one later).
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);

    // The active child; *pbMaximized tells whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    // MDITILE_VERTICAL (side by side) or MDITILE_HORIZONTAL (one above the other).
    void MDITile(int nType);
    void MDIIconArrange();
    // Puts the menu bar in place (when given) and makes pWindowMenu the Window menu.
    CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);

    CFrameWnd* GetActiveFrame() override;
    // The active child first, then the Window menu's commands (Cascade, Tile Horizontally, Tile
    // Vertically, Arrange Icons, a window of its list), then the frame's own way.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    // The keys of the document windows, while the focus is in one: Ctrl+F6 and Ctrl+Shift+F6 go
    // to the next and the previous one, Ctrl+F4 closes the active one.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    HWND m_hWndMDIClient = nullptr;

    // The client area object, for the framework's children.
    platform::MdiClient& MdiClientWindow() { return m_wndMDIClient; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnNcDestroy() override;

private:
    BOOL OnWindowCommand(UINT nID, int nCode, void* pExtra);

    platform::MdiClient m_wndMDIClient;
};
