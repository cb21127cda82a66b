// CFrameWnd: creation with its view, layout, activation, caption, command routing and closing.
#include "FrameWnd.h"

#include <algorithm>

#include "../win/CmdUI.h"
#include "../win/Menu.h"
#include "Document.h"
#include "FrameworkClasses.h"
#include "ResourceTable.h"
#include "View.h"
#include "WinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace platform {

CFrameWnd* ParentFrameOf(const CWnd* wnd)
{
    // The walk starts at the window's parent, so the window itself never counts, and only windows
    // with a permanent CWnd object are recognised; a null window gives null.
    for (HWND up = wnd ? ::GetParent(wnd->m_hWnd) : nullptr; up; up = ::GetParent(up))
        if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(up)))
            return frame;
    return nullptr;
}

} // namespace platform

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR, DWORD dwExStyle, CCreateContext* pContext)
{
    // m_strTitle is the base that OnUpdateFrameTitle builds the caption from.
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    // rectDefault leaves position and size to the window system.
    const BOOL byDefault = rect.left == CW_USEDEFAULT;
    // Only left is tested, because rectDefault's right and bottom are 0 and subtracting
    // CW_USEDEFAULT from them would give a meaningless size.
    const int x = byDefault ? CW_USEDEFAULT : rect.left, y = byDefault ? CW_USEDEFAULT : rect.top;
    const int cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    // The context travels as the creation parameter, and OnCreate reads it back from
    // lpCreateParams.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr, pContext);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CString title = m_strTitle;
    // The title is the first field of the frame's string resource, else the application's name.
    if (title.IsEmpty())
        if (std::optional<CString> text = platform::LoadResourceString(nIDResource)) {
            // A resource "Title\nmore" gives "Title"; one without a newline is used whole.
            const int end = text->Find('\n');
            title = end < 0 ? *text : text->Left(end);
        }
    if (title.IsEmpty())
        if (CWinApp* app = AfxGetApp(); app && app->m_pszAppName)
            title = app->m_pszAppName;
    // Create runs OnCreate, so the view exists when this returns TRUE.
    return Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = platform::FrameOrViewClass();
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // Returning -1 fails the window's creation, so a view that cannot be made aborts the whole
    // frame.
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!OnCreateClient(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams)))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // With no view class the frame is made without a view and creation still succeeds.
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    return CreateView(pContext) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    // An object of the class that is not a window is deleted here and counts as failure.
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    // A view that fails to be created has deleted itself.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (pViewNew == old)
        return;
    // The active view is null while the old view hears it is deactivated; each notice passes the
    // new and the old view.
    m_pViewActive = nullptr;
    if (bNotify && old)
        old->OnActivateView(FALSE, pViewNew, old);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

CFrameWnd* CFrameWnd::GetParentFrame() const { return platform::ParentFrameOf(this); }

CDocument* CFrameWnd::DocumentOfFrame()
{
    if (m_pViewActive)
        return m_pViewActive->GetDocument();
    // Without an active view, the first child view in z-order that has a document is used.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (auto* view = dynamic_cast<CView*>(FromHandlePermanent(child)); view && view->GetDocument())
            return view->GetDocument();
    return nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 picks the show command: hidden gives SW_SHOWNORMAL, minimised gives SW_RESTORE, and a
    // visible normal frame is only brought to the top.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* firstView = nullptr;
    if (!m_pViewActive) {
        // The pane with the first pane id becomes active silently; its notice waits until the
        // descendants have had WM_INITIALUPDATE and the frame is shown.
        firstView = dynamic_cast<CView*>(FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)));
        if (firstView)
            SetActiveView(firstView, FALSE);
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        ActivateFrame(-1);
        // Checked again because the initial updates may have changed the active view.
        if (firstView && m_pViewActive == firstView)
            firstView->OnActivateView(TRUE, firstView, firstView);
    }
    if (pDoc)
        pDoc->UpdateFrameCounts();
    // The caption is set last, after the document's frame counts are updated.
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::UpdateCaption(const CString& title)
{
    CString now;
    GetWindowText(now);
    // Comparing first avoids setting an unchanged caption on every update.
    if (now != title)
        SetWindowText(title);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* document = GetActiveDocument();
    if (!bAddToTitle || !(GetStyle() & FWS_ADDTOTITLE) || !document) {
        UpdateCaption(m_strTitle);
        return;
    }
    CString name = document->GetTitle();
    // A second frame on "Doc1" shows "Doc1:2"; FWS_PREFIXTITLE gives "Doc1:2 - App", otherwise
    // "App - Doc1:2".
    if (m_nWindow > 0)
        name.AppendFormat(":%d", m_nWindow);
    CString title;
    if (GetStyle() & FWS_PREFIXTITLE)
        title.Format("%s - %s", static_cast<const char*>(name), static_cast<const char*>(m_strTitle));
    else
        title.Format("%s - %s", static_cast<const char*>(m_strTitle), static_cast<const char*>(name));
    UpdateCaption(title);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    CRect client;
    GetClientRect(&client);
    // A status bar keeps its height at the bottom; the pane takes the rest.
    HWND status = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
    if (status && ::IsWindowVisible(status)) {
        CRect bar;
        ::GetWindowRect(status, &bar);
        // Clamped so that on a short client area the pane's height never goes below zero.
        const int height = std::min(bar.Height(), client.Height());
        ::MoveWindow(status, client.left, client.bottom - height, client.Width(), height, TRUE);
        client.bottom -= height;
    }
    HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (pane)
        ::MoveWindow(pane, client.left, client.top, client.Width(), client.Height(), TRUE);
}

BOOL CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const { return ::GetWindowPlacement(m_hWnd, lpwndpl); }

BOOL CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {

// Whether a view of the document sits in another frame than this one.
BOOL ShownElsewhere(CDocument* document, const CFrameWnd* frame)
{
    for (POSITION pos = document->GetFirstViewPosition(); pos;)
        if (document->GetNextView(pos)->GetParentFrame() != frame)
            return TRUE;
    return FALSE;
}

CWinApp* ApplicationWithMainWindow(const CWnd* wnd)
{
    for (CWinApp* app : platform::Applications())
        if (app->m_pMainWnd == wnd)
            return app;
    return nullptr;
}

} // namespace

void CFrameWnd::OnClose()
{
    CDocument* document = DocumentOfFrame();
    if (document && !document->CanCloseFrame(this))
        return;
    // Closing a main window closes every document of its application; the IsWindow check covers
    // this frame having been destroyed along with one of those documents.
    if (CWinApp* app = ApplicationWithMainWindow(this)) {
        app->CloseAllDocuments(FALSE);
        if (IsWindow(m_hWnd))
            DestroyWindow();
        return;
    }
    // The document's last frame closes the document, which destroys the frame.
    if (document && document->m_bAutoDelete && !ShownElsewhere(document, this)) {
        document->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::OnNcDestroy()
{
    // No application keeps a pointer to a frame that PostNcDestroy is about to delete.
    for (CWinApp* app : platform::Applications())
        if (app->m_pMainWnd == this)
            app->m_pMainWnd = nullptr;
    CWnd::OnNcDestroy();
}

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimised frame has no client area worth laying out.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The focus is passed on to the view, so keys reach it directly.
    if (m_pViewActive)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CFrameWnd* active = GetActiveFrame();
    CView* view = active ? active->GetActiveView() : nullptr;
    if (!view)
        return;
    // Coming back to the frame makes its view active again; leaving it keeps the view as it is.
    if (nState != WA_INACTIVE && !bMinimized)
        view->OnActivateView(TRUE, view, view);
    view->OnActivateFrame(nState, this);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Only key-down messages are translated, and a matched accelerator sends its command to this
    // frame.
    if (m_hAccelTable && pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || !pPopupMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pPopupMenu->GetMenuItemID(int(state.m_nIndex));
        // Separators and submenus have no command of their own.
        if (state.m_nID == 0 || state.m_nID == UINT(-1))
            continue;
        // Ids from 0xF000 up are the system-command range and are never disabled automatically.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        // An update may change the menu's length (an item added or taken away).
        state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    }
}
