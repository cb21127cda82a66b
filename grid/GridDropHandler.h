// CGridDropHandler: the grid's drop target. It passes what is dragged over the grid's window to
// the grid and refuses everything over any other window.
#pragma once

#include "platform/win/OleDropTarget.h"

class CGridCtrl;

class CGridDropHandler : public COleDropTarget {
public:
    // FALSE when registered already or when the window is not a grid.
    BOOL Register(CGridCtrl* grid);
    void Revoke();
    BOOL Registered() const { return m_registered; }

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    // Copy with Ctrl, else move, over the grid; it never scrolls.
    DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) override;

private:
    bool IsGrid(const CWnd* wnd) const;

    CGridCtrl* m_grid = nullptr;
    BOOL m_registered = FALSE;
};
