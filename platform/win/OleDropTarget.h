// COleDropTarget: what a window does with data dragged over it. Registered for a window, it is
// asked by the drag loop as the pointer enters the window, moves over it, leaves it or drops
// there; the answers are drop effects. The defaults refuse everything.
#pragma once

#include "OleData.h"

class CWnd;

class PLATFORM_API COleDropTarget : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget() = default;
    ~COleDropTarget() override;

    // FALSE without OLE, for a window that does not exist, or when this target or the window
    // is registered already.
    BOOL Register(CWnd* wnd);
    void Revoke();
    CWnd* RegisteredWindow() const;

    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);
    // Asked before each move over the window; an answer with DROPEFFECT_SCROLL takes the place of
    // OnDragOver's.
    virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point);

private:
    HWND m_hWnd = nullptr;
};

namespace platform {

// The drop target registered for a window, or for the nearest window it sits in; null for none.
PLATFORM_API COleDropTarget* DropTargetAt(HWND hwnd, HWND* registered = nullptr);
// Text dropped at a screen point as another program would drop it: the target there is asked
// to take it (entered, moved over, dropped on, with the given key state). The effect it chose.
PLATFORM_API DROPEFFECT DropTextFromOutside(const std::string& text, CPoint screen, DWORD keyState);

} // namespace platform
