#include "GridView.h"

#include <new>

#include "GrowthmarkApp.h"
#include "PlanetSnapshot.h"

IMPLEMENT_DYNCREATE(CGridView, CView)

namespace {

constexpr DWORD kGridStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

} // namespace

CGridView::CGridView() = default;
CGridView::~CGridView() = default;

BOOL CGridView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPCHILDREN;
    return CView::PreCreateWindow(cs);
}

// The grid paints itself over the whole view.
void CGridView::OnDraw(CDC*) {}

void CGridView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (m_grid)
        return;
    CreateGrid();
    // The view may have had the focus before its grid was there.
    if (m_grid && m_grid->GetSafeHwnd() && ::GetFocus() == GetSafeHwnd())
        FocusGrid();
}

// The grid is made, placed, configured (editing, drag and drop and tips on; no selection), seeded
// from the planet held and the turn count, and built.
void CGridView::CreateGrid()
{
    try {
        m_grid = std::make_unique<CProjectionGrid>();
    } catch (const std::bad_alloc&) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (!m_grid->Create(client, this, kGridId, kGridStyle))
        return;
    m_grid->ClearSelection();
    m_grid->SetEditingOn(TRUE);
    m_grid->SetDragDropOn(TRUE);
    m_grid->SetCellTipsOn(TRUE);
    m_grid->SetSelectingOn(FALSE);
    m_grid->ClearSelection();
    growthmark::SeedFromSnapshot(m_grid->Seed(), theApp.Snapshot, theApp.TurnCount);
    m_grid->BuildProjection();
    m_grid->FitAll();
}

void CGridView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (!m_grid || !m_grid->GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    m_grid->MoveWindow(client.left, client.top, client.Width(), client.Height());
    m_grid->Invalidate();
}

// The window's keys are the grid's: the view passes the focus on as it gets it (its window
// opened or activated), with the first cell of the table as the focus cell when none is yet, so
// that a window opened by keys is worked by keys, and a screen reader hears where they are.
void CGridView::OnSetFocus(CWnd* oldWnd)
{
    if (!m_grid || !m_grid->GetSafeHwnd()) {
        CView::OnSetFocus(oldWnd);
        return;
    }
    FocusGrid();
}

void CGridView::FocusGrid()
{
    if (!m_grid->IsInside(m_grid->FocusCell()))
        m_grid->MoveFocus(m_grid->FirstScrolledCell());
    m_grid->SetFocus();
}

BOOL CGridView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (m_grid && m_grid->GetSafeHwnd() && m_grid->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return CView::OnCmdMsg(id, code, extra, handlerInfo);
}

// Escape closes the window, except while a cell is edited: the key passes through here on its
// way to the cell editor, which takes it to cancel the edit alone.
BOOL CGridView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && !IsForCellEditor(msg->hwnd))
        if (CWnd* frame = GetParent())
            frame->PostMessage(WM_CLOSE);
    return CView::PreTranslateMessage(msg);
}

// The grid's own children are its cell editors.
bool CGridView::IsForCellEditor(HWND target) const
{
    const HWND grid = m_grid ? m_grid->GetSafeHwnd() : nullptr;
    return grid && target && target != grid && ::IsChild(grid, target);
}

// Whatever changes an addition cell besides typing (a paste, a drop, Delete) goes the way a typed
// addition goes, so that the table never shows an addition the projection has not computed with.
BOOL CGridView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* note = reinterpret_cast<const GridNotify*>(lParam);
    if (m_grid && wParam == kGridId && note && note->hdr.code == UINT(LVN_ENDLABELEDIT)) {
        m_grid->TakeAdditionText(note->row, note->col);
        *result = 0;
        return TRUE;
    }
    return CView::OnNotify(wParam, lParam, result);
}

void CGridView::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    if (m_grid)
        m_grid->PrintBegin(dc, info);
}

void CGridView::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (m_grid)
        m_grid->PrintPage(dc, info);
}

void CGridView::OnEndPrinting(CDC* dc, CPrintInfo* info)
{
    if (m_grid)
        m_grid->PrintEnd(dc, info);
}
