// COleDropTarget: what a window does with data dragged over it. Registered for a window, it is
// asked by the drag loop as the pointer enters the window, moves over it, leaves it or drops
// there; the answers are drop effects. The defaults refuse everything.
#pragma once

#include <memory>
#include <string>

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

// A drag that another program runs over this program's windows, step by step as a display hears
// of it: the targets under the pointer are asked as in the program's own drag loop. Text is
// promised while the drag runs; the text itself comes with the drop.
class PLATFORM_API DragFromOutside {
public:
    explicit DragFromOutside(DROPEFFECT allowed);
    ~DragFromOutside();
    DragFromOutside(const DragFromOutside&) = delete;
    DragFromOutside& operator=(const DragFromOutside&) = delete;

    // The pointer is at a screen point; the effect the target there would take (none without one).
    DROPEFFECT MoveTo(CPoint screen, DWORD keyState);
    // The text is dropped where the pointer was last; the effect the target took.
    DROPEFFECT Drop(CPoint screen, const std::string& text);
    // The drag left the program's windows, or was given up.
    void Leave();

private:
    struct Steps;
    std::unique_ptr<Steps> m_steps;
};

} // namespace platform
