// The client area of an MDI frame: the window its MDI children live in. It knows which child is
// active, tells children when they are activated and deactivated (WM_NCACTIVATE for the
// caption, WM_MDIACTIVATE for the frame), activates the next shown child when the active one is
// hidden or goes, places children whose creator left the choice to it, arranges them
// (MdiArrangement.h), and keeps the frame's Window menu listing them.
//
// Messages it answers: WM_MDIACTIVATE (wParam: the child), WM_MDIGETACTIVE (lParam: BOOL* for
// the maximised state), WM_MDIRESTORE, WM_MDIMAXIMIZE, WM_MDIDESTROY (wParam: the child),
// WM_MDINEXT (lParam: nonzero for the previous child), WM_MDICASCADE, WM_MDITILE (wParam:
// MDITILE_VERTICAL or MDITILE_HORIZONTAL), WM_MDIICONARRANGE and WM_MDISETMENU (lParam: the
// Window menu, or null for none).
#pragma once

#include <vector>

#include "../win/Wnd.h"
#include "MdiArrangement.h"

namespace platform {

class PLATFORM_API MdiClient : public CWnd {
public:
    // Creates the client area filling the frame's client area, with the frame's first pane id.
    BOOL CreateFor(CWnd* frame);

    HWND ActiveChild() const { return m_active; }
    // Null makes no child active.
    void ActivateChild(HWND child);
    // Called by a child that is being hidden or destroyed: when it is the active one, it is told
    // so and the next shown child becomes active.
    void ChildLeaving(HWND child);
    // Resolves CW_USEDEFAULT in a child's creation: three quarters of the client area, each new
    // window one caption lower and further right than the one before, back at the corner when
    // the next would not fit.
    void PlaceNewChild(CREATESTRUCT& cs);
    // Restores maximised children and lays the shown ones out one caption apart.
    void Cascade();
    // Restores maximised children and shares the area among the shown ones, the active first.
    void Tile(TileDirection direction);
    // Lines the minimised children up along the bottom of the area.
    void ArrangeIcons();
    // Activates the shown child behind the active one, which goes to the back; or, for the
    // previous, the one at the back. Repeated, either visits every shown child.
    void ActivateNext(BOOL previous);

    // The Window menu: after its own items, a separator and the shown children, oldest first,
    // numbered 1 to 9 with their titles, the active one checked; kept so as children are made,
    // shown, hidden, retitled, activated and destroyed. Its items' commands are
    // AFX_IDM_FIRST_MDICHILD and on. Null: no menu.
    void SetWindowMenu(HMENU menu);
    HMENU WindowMenu() const { return m_windowMenu; }
    // The child that the Window menu's item `command` stands for, or null.
    HWND ChildOfCommand(UINT command) const;
    // Called by the children (CMDIChildWnd) as they are shown or hidden (before the change
    // takes effect), retitled and destroyed. The list's order is the order of first showing.
    void ChildShowing(HWND child, BOOL show);
    void ChildRetitled() { UpdateWindowMenu(); }
    void ChildDestroyed(HWND child);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    HWND NextShownChild(HWND skip) const;
    int CascadeStep() const;
    // The shown children, front first; without the minimised ones unless `iconic`.
    std::vector<HWND> ShownChildren(BOOL iconic) const;
    // The children the Window menu lists, oldest first.
    std::vector<HWND> ListedChildren() const;
    void UpdateWindowMenu();
    void RemoveWindowList();
    void Place(HWND child, const CRect& rect);

    void ActivateOnly(HWND child);

    std::vector<HWND> m_created; // the children, in the order they were first shown
    HMENU m_windowMenu = nullptr;
    BOOL m_listSeparator = FALSE; // the separator before the list is the client's own
    // A child being shown or hidden, counted as it will be.
    struct Showing {
        HWND child = nullptr;
        BOOL show = FALSE;
    } m_showing;

    HWND m_active = nullptr;
    int m_nextCascade = 0;
    BOOL m_destroying = FALSE;
};

} // namespace platform
