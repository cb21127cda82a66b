// CGridView: the view of a projection window. It creates its projection grid when it is first
// shown, keeps the grid over its whole client area, hands the keyboard on to it, gives the grid the first go at commands,
// closes its window on Escape (unless Escape ends a cell edit) and lets the grid print the pages.
#pragma once

#include <memory>

#include "ProjectionGrid.h"
#include "platform/framework/View.h"

class CGridView : public CView {
    DECLARE_DYNCREATE(CGridView)
public:
    CGridView();
    ~CGridView() override;

    // The control id of the grid in its view.
    static constexpr UINT kGridId = 100;

    CProjectionGrid* Grid() const { return m_grid.get(); }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnDraw(CDC* dc) override;
    void OnInitialUpdate() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* oldWnd) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

private:
    void CreateGrid();
    void FocusGrid();
    bool IsForCellEditor(HWND target) const;

    std::unique_ptr<CProjectionGrid> m_grid;
};
