/*
 * Shows a window of the window system as an xdg_popup and keeps the window system's rectangle in
 * step with where the compositor puts it. The constructor anchors the popup's corner at the asked
 * offset in the parent surface, lets the compositor slide it on either axis, grabs the seat when
 * asked, and commits so that a configure follows. OnPopupConfigure records the compositor's
 * placement, and OnConfigure acknowledges it and queues the new rectangle when the corner moved.
 * OnDone closes menus only.
 */
#include "../../win/MessageQueue.h"
#include "../../win/WinApi.h"
#include "../../win/WindowTable.h"
#include "../PopupPlacement.h"
#include "../WindowRequests.h"

#include "WaylandPopup.h"

#include <algorithm>

namespace platform {

WaylandPopup::WaylandPopup(WaylandConnection& connection, WaylandStats& stats, HWND hwnd, HWND parent,
                           xdg_surface* parentSurface, const CRect& relative, const CRect& parentRect, bool grab)
    : m_hwnd(hwnd), m_parent(parent), m_surface(connection, stats), m_asked(relative), m_relative(relative), m_parentRect(parentRect),
      m_placed(relative), m_grab(grab)
{
    m_xdgSurface = xdg_wm_base_get_xdg_surface(connection.wmBase, m_surface.Surface());
    static const xdg_surface_listener surfaceListener = {OnConfigure};
    xdg_surface_add_listener(m_xdgSurface, &surfaceListener, this);

    // The popup's corner at the given offset, slid back onto the screen when it would leave it.
    xdg_positioner* positioner = xdg_wm_base_create_positioner(connection.wmBase);
    // The positioner takes no zero size, so an empty rectangle is asked for as 1 by 1.
    xdg_positioner_set_size(positioner, std::max(1, relative.Width()), std::max(1, relative.Height()));
    // A 1 by 1 anchor at the offset, anchored top-left with gravity toward bottom right, puts the
    // popup's corner on that point: relative (10, 20) puts it at (10, 20) in the parent.
    xdg_positioner_set_anchor_rect(positioner, relative.left, relative.top, 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
    m_popup = xdg_surface_get_popup(m_xdgSurface, parentSurface, positioner);
    xdg_positioner_destroy(positioner);
    static const xdg_popup_listener popupListener = [] {
        xdg_popup_listener l{};
        l.configure = OnPopupConfigure;
        l.popup_done = OnDone;
        return l;
    }();
    xdg_popup_add_listener(m_popup, &popupListener, this);
    // A grab needs a seat and the serial of a recent input; without them the popup is shown
    // without a grab.
    if (grab && connection.seat && connection.inputSerial)
        xdg_popup_grab(m_popup, connection.seat, connection.inputSerial);
    // The first commit, with no buffer, asks for the configure that OnConfigure answers.
    wl_surface_commit(m_surface.Surface());
}

WaylandPopup::~WaylandPopup()
{
    // The popup goes before its xdg_surface, as xdg-shell requires.
    xdg_popup_destroy(m_popup);
    xdg_surface_destroy(m_xdgSurface);
}

void WaylandPopup::OnPopupConfigure(void* data, xdg_popup*, int32_t x, int32_t y, int32_t width, int32_t height)
{
    static_cast<WaylandPopup*>(data)->m_placed = CRect(CPoint(x, y), CSize(width, height));
}

void WaylandPopup::OnConfigure(void* data, xdg_surface* surface, uint32_t serial)
{
    auto* p = static_cast<WaylandPopup*>(data);
    xdg_surface_ack_configure(surface, serial);
    p->m_surface.SetConfigured();
    // Only the place counts: the popup keeps the size the window system gave it.
    if (p->m_placed.TopLeft() == p->m_relative.TopLeft())
        return;
    // Only the corner comes from the compositor: (10, 20, 110, 70) placed at (0, 20) becomes (0,
    // 20, 100, 70), with the size kept.
    const CRect placed(p->m_placed.TopLeft(), p->m_relative.Size());
    // Stored as the popup's place, so At accepts both this rectangle and the one first asked for.
    p->m_relative = placed;
    // The window system learns the new place in screen terms, worked out from the parent's
    // rectangle.
    QueuePlaced(p->m_hwnd, PopupOnScreen(placed, p->m_parentRect));
}

// The compositor dismissed the popup (a click outside the program's windows): a menu closes.
void WaylandPopup::OnDone(void* data, xdg_popup*)
{
    auto* p = static_cast<WaylandPopup*>(data);
    // Only a grabbing popup, a menu, ends the menu; other popups dismissed are left alone.
    if (!p->m_grab)
        return;
    // Queued rather than called here, so the menu ends from the message queue and not inside the
    // compositor's event dispatch.
    MessageQueue::Instance().QueueAction("display: the menu was dismissed", [] { EndMenu(); });
}

} // namespace platform
