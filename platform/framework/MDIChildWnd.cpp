/*
 * A document frame that lives inside the MDI client of a CMDIFrameWnd. Create makes it a hidden
 * child of that client and then shows and activates it through ActivateFrame, and the MDI methods
 * send the matching WM_MDI message to the parent client. Mouse presses, WM_CHILDACTIVATE and
 * WM_MDIACTIVATE keep the platform::MdiClient's active child and the view's activation in step
 * with this frame. Retitling, showing and destruction are reported to the client.
 */
#include "MDIChildWnd.h"

#include "Document.h"
#include "MDIFrameWnd.h"
#include "View.h"
#include "WinApp.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    // With no parent given, the main window is used, but only if it is an MDI frame; without a
    // frame that has a client window the child cannot be made.
    CMDIFrameWnd* mdiFrame = pParentWnd ? pParentWnd : dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!mdiFrame || !mdiFrame->m_hWndMDIClient) {
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    // CW_USEDEFAULT in rect.left takes the default for all four values; otherwise a rect of
    // (10,20,310,220) gives x 10, y 20, cx 300 and cy 200.
    const BOOL byDefault = rect.left == CW_USEDEFAULT;
    const int x = byDefault ? CW_USEDEFAULT : rect.left, y = byDefault ? CW_USEDEFAULT : rect.top;
    const int cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    // The child is made hidden and then shown, so that showing it makes it the active child.
    const DWORD style = (dwStyle | WS_CHILD) & ~DWORD(WS_VISIBLE | WS_MAXIMIZE);
    HWND client = mdiFrame->m_hWndMDIClient;
    // The client window is the parent, so PreCreateWindow can hand the placement to the MdiClient.
    if (!CreateEx(WS_EX_MDICHILD, lpszClassName, lpszWindowName, style, x, y, cx, cy, client, nullptr, pContext))
        return FALSE;
    // WS_MAXIMIZE was stripped before creating, so it is applied here by showing maximised.
    if (dwStyle & WS_VISIBLE)
        ActivateFrame((dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    return TRUE;
}

// The resource id is not used; a null parent lets Create fall back to the main window, while a
// parent that is not an MDI frame fails.
BOOL CMDIChildWnd::LoadFrame(UINT, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    auto* mdiFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    if (pParentWnd && !mdiFrame) {
        PostNcDestroy();
        return FALSE;
    }
    return Create(nullptr, m_strTitle, dwDefaultStyle, rectDefault, mdiFrame, pContext);
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
    cs.dwExStyle |= WS_EX_MDICHILD;
    // Placement is adjusted only when the parent handle maps to a permanent MdiClient object.
    if (auto* client = dynamic_cast<platform::MdiClient*>(FromHandlePermanent(cs.hwndParent)))
        client->PlaceNewChild(cs);
    return TRUE;
}

platform::MdiClient* CMDIChildWnd::Client() const
{
    // Null when the parent is not a permanent MdiClient, so every caller checks it.
    return dynamic_cast<platform::MdiClient*>(FromHandlePermanent(::GetParent(m_hWnd)));
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND client = ::GetParent(m_hWnd);
    // The frame is the grandparent: child, then client, then frame.
    return dynamic_cast<CMDIFrameWnd*>(FromHandlePermanent(client ? ::GetParent(client) : nullptr));
}

// The parent is the MDI client, which does the work of each of these four requests.
void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIActivate() { ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    // -1 keeps the current look: maximised when the active child is maximised or this one is
    // zoomed, restored when it is iconic.
    if (nCmdShow == -1) {
        BOOL maximised = FALSE;
        if (CMDIFrameWnd* frame = GetMDIFrame())
            frame->MDIGetActive(&maximised);
        if (maximised || IsZoomed())
            nCmdShow = SW_SHOWMAXIMIZED;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    CFrameWnd::ActivateFrame(nCmdShow);
    if (IsWindow(m_hWnd))
        MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* document = GetActiveDocument();
    if (!document)
        document = DocumentOfFrame();
    // Without FWS_ADDTOTITLE or a document, the caption is the frame's own title.
    if (!bAddToTitle || !(GetStyle() & FWS_ADDTOTITLE) || !document) {
        UpdateCaption(m_strTitle);
        return;
    }
    CString title = document->GetTitle();
    // For a document titled "Report" and m_nWindow 2, the caption reads "Report:2".
    if (m_nWindow > 0)
        title.AppendFormat(":%d", m_nWindow);
    UpdateCaption(title);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // A press inside an inactive child makes it the active child before the message goes on.
        if (platform::MdiClient* client = Client(); client && client->ActiveChild() != m_hWnd)
            MDIActivate();
        break;
    default: break;
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*)
{
    CView* view = GetActiveView();
    if (!view)
        return;
    if (!bActivate) {
        // Deactivation always reaches the view, but activation does so only while the MDI frame is
        // the active top-level window.
        view->OnActivateView(FALSE, view, view);
        return;
    }
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame && frame->m_hWnd == ::GetActiveWindow())
        view->OnActivateView(TRUE, view, view);
}

BOOL CMDIChildWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_CHILDACTIVATE) {
        // Brought forward (BringWindowToTop, SetWindowPos): the frame becomes the active child.
        if (platform::MdiClient* client = Client(); client && client->ActiveChild() != m_hWnd && IsWindowVisible())
            MDIActivate();
        *result = 0;
        return TRUE;
    }
    if (message == WM_SETTEXT) {
        // The Window menu shows the new title.
        *result = Default();
        if (platform::MdiClient* client = Client())
            client->ChildRetitled();
        return TRUE;
    }
    if (message != WM_MDIACTIVATE)
        return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
    // wParam holds the child losing activation and lParam the one gaining it.
    HWND deactivated = reinterpret_cast<HWND>(wParam), activated = reinterpret_cast<HWND>(lParam);
    OnMDIActivate(activated == m_hWnd, FromHandle(activated), FromHandle(deactivated));
    *result = 0;
    return TRUE;
}

void CMDIChildWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CFrameWnd::OnShowWindow(bShow, nStatus);
    if (platform::MdiClient* client = Client())
        client->ChildShowing(m_hWnd, bShow);
}

void CMDIChildWnd::OnDestroy()
{
    if (platform::MdiClient* client = Client()) {
        // The client hears of the leaving child while the window still exists, before the base
        // class tears it down.
        client->ChildLeaving(m_hWnd);
        client->ChildDestroyed(m_hWnd);
    }
    CFrameWnd::OnDestroy();
}
