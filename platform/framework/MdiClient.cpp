/*
 * Keeps the MDI client's own record of its children and the frame's Window menu. m_active holds
 * the active child, and ActivateOnly tells the old and new children about each change. Children
 * report their lifecycle through ChildShowing, ChildLeaving and ChildDestroyed, and each report
 * rebuilds the menu from m_created. Cascade, Tile and ArrangeIcons take their rectangles from the
 * pure MdiArrangement functions and apply them to the shown children. OnWndMsg turns the WM_MDI*
 * messages into these calls, and OnDestroy's flag stops the per-child work while the whole client
 * goes.
 */
#include "MdiClient.h"

#include <algorithm>
#include <string>
#include <vector>

#include "FrameworkClasses.h"
#include "FrameworkIds.h"

namespace platform {

BOOL MdiClient::CreateFor(CWnd* frame)
{
    if (!frame)
        return FALSE;
    CRect client;
    frame->GetClientRect(&client);
    return CreateEx(WS_EX_CLIENTEDGE, MdiClientClass(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client,
                    frame, AFX_IDW_PANE_FIRST);
}

// The menu is rebuilt after each activation so that the check mark moves to the new active child.
void MdiClient::ActivateChild(HWND child)
{
    ActivateOnly(child);
    UpdateWindowMenu();
}

void MdiClient::ActivateOnly(HWND child)
{
    // Null passes this test and leaves no child active; a window that is not a direct child of
    // this client is ignored.
    if (child && ::GetParent(child) != m_hWnd)
        return;
    HWND old = m_active;
    if (child != old) {
        // Read before the old child hears anything, because its handlers may restore, hide or
        // destroy it.
        const BOOL wasMaximised = IsWindow(old) && ::IsZoomed(old);
        // Set before the messages go out so that their handlers already see the new active child.
        m_active = child;
        if (IsWindow(old)) {
            ::SendMessage(old, WM_NCACTIVATE, FALSE, 0);
            ::SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        }
        // A handler may have activated another child meanwhile; that one stands.
        if (m_active != child || !IsWindow(child))
            return;
        // The maximised state passes from the old active child to the new one.
        if (wasMaximised && IsWindow(old) && !::IsZoomed(child)) {
            ::ShowWindow(old, SW_RESTORE);
            ::ShowWindow(child, SW_SHOWMAXIMIZED);
        }
        ::SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    // Also reached when the child was already active, so re-activating it still raises it to the
    // top and may give it the focus.
    if (!IsWindow(child) || m_active != child)
        return;
    ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CWnd* top = GetTopLevelParent();
    // Focus moves only while this frame's top-level window is the active one and the focus is not
    // already inside the child, so a control that has it keeps it.
    if (top && top->m_hWnd == ::GetActiveWindow() && !::IsChild(child, ::GetFocus()))
        ::SetFocus(child);
}

HWND MdiClient::NextShownChild(HWND skip) const
{
    // GetTopWindow and GW_HWNDNEXT walk the children front to back, so this finds the front-most
    // visible one, minimised ones included.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != skip && ::IsWindowVisible(child))
            return child;
    return nullptr;
}

void MdiClient::ChildLeaving(HWND child)
{
    if (child != m_active)
        return;
    // While the whole client area goes, its children are not activated one after another.
    if (m_destroying) {
        m_active = nullptr;
        return;
    }
    // When no other child is shown this activates null, and no child is active.
    ActivateChild(NextShownChild(child));
}

// One step is a caption height plus a frame thickness.
int MdiClient::CascadeStep() const { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME); }

void MdiClient::PlaceNewChild(CREATESTRUCT& cs)
{
    CRect client;
    GetClientRect(&client);
    if (cs.cx == CW_USEDEFAULT)
        cs.cx = client.Width() * 3 / 4;
    if (cs.cy == CW_USEDEFAULT)
        cs.cy = client.Height() * 3 / 4;
    if (cs.y == CW_USEDEFAULT)
        cs.y = 0;
    // An explicit x keeps the caller's position; a defaulted y with an explicit x stays at 0.
    if (cs.x != CW_USEDEFAULT)
        return;
    const int step = CascadeStep();
    int slot = m_nextCascade;
    // Checked against the new window's own size. Example: client 800x600, step 24, window 600x450,
    // slot 7 gives 168+450 = 618 > 600, so it goes back to slot 0.
    if (slot * step + cs.cx > client.Width() || slot * step + cs.cy > client.Height())
        slot = 0;
    cs.x = cs.y = slot * step;
    m_nextCascade = slot + 1;
}

std::vector<HWND> MdiClient::ShownChildren(BOOL iconic) const
{
    std::vector<HWND> shown;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child) && (iconic || !::IsIconic(child)))
            shown.push_back(child);
    return shown;
}

void MdiClient::Place(HWND child, const CRect& rect)
{
    // A maximised child is restored first so it ends up as a normal window with the given
    // rectangle rather than staying maximised.
    if (::IsZoomed(child))
        ::ShowWindow(child, SW_RESTORE);
    ::SetWindowPos(child, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void MdiClient::Cascade()
{
    CRect client;
    GetClientRect(&client);
    // The one at the back goes first, to the corner; the front one ends furthest in, on top.
    std::vector<HWND> shown = ShownChildren(FALSE);
    // Reversed so that the back child gets the corner rectangle; raising each one in turn leaves
    // the former front child on top again.
    std::reverse(shown.begin(), shown.end());
    const std::vector<CRect> rects = CascadeRects(client.Size(), int(shown.size()), CascadeStep());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Place(shown[i], rects[i]);
        ::SetWindowPos(shown[i], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (!rects.empty())
        m_nextCascade = rects.back().left / std::max(1, CascadeStep()) + 1;
    // Raises the active child, gives it the focus where allowed, and refreshes the menu.
    if (m_active)
        ActivateChild(m_active);
}

void MdiClient::Tile(TileDirection direction)
{
    CRect client;
    GetClientRect(&client);
    // Minimised children are left out; the front-most child gets the first rectangle.
    const std::vector<HWND> shown = ShownChildren(FALSE);
    const std::vector<CRect> rects = TileRects(client.Size(), int(shown.size()), direction);
    for (std::size_t i = 0; i < shown.size(); ++i)
        Place(shown[i], rects[i]);
}

void MdiClient::ArrangeIcons()
{
    CRect client;
    GetClientRect(&client);
    std::vector<HWND> icons;
    for (HWND child : ShownChildren(TRUE))
        if (::IsIconic(child))
            icons.push_back(child);
    if (icons.empty())
        return;
    CRect icon;
    ::GetWindowRect(icons.front(), &icon);
    const std::vector<CRect> rects = IconRects(client.Size(), int(icons.size()), icon.Size());
    for (std::size_t i = 0; i < icons.size(); ++i)
        ::SetWindowPos(icons[i], nullptr, rects[i].left, rects[i].top, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Example: shown [A, B, C] with A active: next gives B, previous gives (0+3-1)%3 = 2, that is C.
// With no active child among them, the front one is chosen.
void MdiClient::ActivateNext(BOOL previous)
{
    const std::vector<HWND> shown = ShownChildren(TRUE);
    if (shown.size() < 2)
        return;
    HWND old = m_active;
    // Around the shown children, front to back and over again.
    const std::size_t at = std::size_t(std::find(shown.begin(), shown.end(), old) - shown.begin());
    const std::size_t count = shown.size();
    HWND next = at == count ? shown.front() : shown[previous ? (at + count - 1) % count : (at + 1) % count];
    ActivateChild(next);
    // Only "next" sends the old child to the back, so that repeating it cycles through all of
    // them. "Previous" relies on the activated back child being raised.
    if (!previous && ::IsWindow(old) && old != m_active)
        ::SetWindowPos(old, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

namespace {

// Nine windows are listed, each with its number as its underlined letter.
constexpr int kListedWindows = 9;

// Example: number 3 and title "A&B" give "&3 A&&B"; the doubled ampersand shows one ampersand
// instead of underlining the next letter.
std::string ListLabel(int number, const std::string& title)
{
    std::string label = "&" + std::to_string(number) + " ";
    for (const char c : title)
        label += c == '&' ? std::string("&&") : std::string(1, c);
    return label;
}

} // namespace

void MdiClient::SetWindowMenu(HMENU menu)
{
    // The same menu again is left as it is, without rebuilding its list.
    if (menu == m_windowMenu)
        return;
    // The old menu loses its list, the new one gains it.
    RemoveWindowList();
    m_windowMenu = menu;
    UpdateWindowMenu();
}

std::vector<HWND> MdiClient::ListedChildren() const
{
    std::vector<HWND> listed;
    for (HWND child : m_created) {
        // A child in the middle of ChildShowing is counted as it will be, because that call comes
        // before its visibility changes.
        const BOOL shown = child == m_showing.child ? m_showing.show : ::IsWindowVisible(child);
        if (::IsWindow(child) && shown)
            listed.push_back(child);
    }
    return listed;
}

HWND MdiClient::ChildOfCommand(UINT command) const
{
    const std::vector<HWND> listed = ListedChildren();
    // Unsigned: a command below the first id wraps to a huge index, hence the >= test as well. The
    // index must fall inside both the listed children and the nine items.
    const UINT index = command - AFX_IDM_FIRST_MDICHILD;
    return command >= AFX_IDM_FIRST_MDICHILD && index < std::min<std::size_t>(listed.size(), kListedWindows)
               ? listed[index]
               : nullptr;
}

void MdiClient::RemoveWindowList()
{
    if (!m_windowMenu || !::IsMenu(m_windowMenu))
        return;
    // Walked backwards so that deleting by position does not shift items not yet visited.
    for (int i = ::GetMenuItemCount(m_windowMenu) - 1; i >= 0; --i) {
        const UINT id = ::GetMenuItemID(m_windowMenu, i);
        if (id >= AFX_IDM_FIRST_MDICHILD && id < AFX_IDM_FIRST_MDICHILD + kListedWindows)
            ::DeleteMenu(m_windowMenu, UINT(i), MF_BYPOSITION);
    }
    // Once the list items are gone, the client's own separator is the last item; it is removed
    // only if this client added it.
    if (m_listSeparator)
        ::DeleteMenu(m_windowMenu, UINT(::GetMenuItemCount(m_windowMenu) - 1), MF_BYPOSITION);
    m_listSeparator = FALSE;
}

void MdiClient::UpdateWindowMenu()
{
    RemoveWindowList();
    if (!m_windowMenu || !::IsMenu(m_windowMenu))
        return;
    const std::vector<HWND> listed = ListedChildren();
    // The separator appears only when at least one child is listed.
    m_listSeparator = !listed.empty();
    if (m_listSeparator)
        ::AppendMenu(m_windowMenu, MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 0; i < listed.size() && i < kListedWindows; ++i) {
        // Titles are cut to 255 characters.
        char title[256] = {};
        ::GetWindowText(listed[i], title, int(sizeof title));
        ::AppendMenu(m_windowMenu, MF_STRING | (listed[i] == m_active ? MF_CHECKED : 0u),
                     AFX_IDM_FIRST_MDICHILD + i, ListLabel(int(i) + 1, title).c_str());
    }
}

void MdiClient::ChildShowing(HWND child, BOOL show)
{
    // A child joins m_created on its first showing only; a hidden child stays there but is not
    // listed while hidden.
    if (show && std::find(m_created.begin(), m_created.end(), child) == m_created.end())
        m_created.push_back(child);
    // Cleared again at the end so that later lookups use real visibility.
    m_showing = {child, show};
    // A child shown while none is active becomes the active one; the active child hidden hands
    // over to the next shown one.
    if (show && !m_active)
        ActivateChild(child);
    else if (!show)
        ChildLeaving(child);
    UpdateWindowMenu();
    m_showing = {};
}

void MdiClient::ChildDestroyed(HWND child)
{
    std::erase(m_created, child);
    // While the client itself is being destroyed, the menu is left alone.
    if (!m_destroying)
        UpdateWindowMenu();
}

BOOL MdiClient::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Read as a child handle for every message; the messages that do not use it ignore it.
    HWND child = reinterpret_cast<HWND>(wParam);
    switch (message) {
    case WM_MDIACTIVATE: ActivateChild(child); break;
    case WM_MDIGETACTIVE:
        if (auto* maximised = reinterpret_cast<BOOL*>(lParam))
            *maximised = m_active && ::IsZoomed(m_active);
        *result = reinterpret_cast<LRESULT>(m_active);
        return TRUE;
    case WM_MDIRESTORE: ::ShowWindow(child, SW_RESTORE); break;
    case WM_MDIMAXIMIZE: ::ShowWindow(child, SW_SHOWMAXIMIZED); break;
    case WM_MDIDESTROY:
        if (::GetParent(child) == m_hWnd)
            ::DestroyWindow(child);
        break;
    // Any nonzero lParam means the previous child.
    case WM_MDINEXT: ActivateNext(lParam != 0); break;
    case WM_MDICASCADE: Cascade(); break;
    // Any wParam without MDITILE_HORIZONTAL tiles vertically.
    case WM_MDITILE: Tile((wParam & MDITILE_HORIZONTAL) ? TileDirection::Horizontal : TileDirection::Vertical); break;
    case WM_MDIICONARRANGE: ArrangeIcons(); break;
    case WM_MDISETMENU:
        SetWindowMenu(reinterpret_cast<HMENU>(lParam));
        *result = 0;
        return TRUE;
    default: return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    *result = 0;
    return TRUE;
}

void MdiClient::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // Maximised children follow the client's new size from its corner.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsZoomed(child))
            ::SetWindowPos(child, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MdiClient::OnDestroy()
{
    // Set before the base handler runs, so the children going with the client skip re-activation
    // and menu rebuilds.
    m_destroying = TRUE;
    CWnd::OnDestroy();
}

} // namespace platform
