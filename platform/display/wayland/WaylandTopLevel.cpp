/*
 * Makes each window-system top-level window an xdg_toplevel and keeps the compositor's view of it
 * in step with the window's record. The constructor builds the xdg_surface and toplevel over the
 * window's WaylandSurface and registers listeners with this object as their data. It also asks for
 * client-side decoration where a decoration manager exists. Follow is called again and again; it
 * sends only what differs from what it last sent, and it commits the bare surface until the first
 * configure arrives. The configure handlers keep the compositor's size and, once it is
 * acknowledged, queue a new placement when that size differs. A close request is queued like the
 * frame's own, and BeginDrag hands moves and resizes over with the connection's latest input
 * serial.
 */
#include "../../core/Codepage.h"
#include "../../win/InputState.h"
#include "../../win/WinApi.h"
#include "../../win/WindowTable.h"
#include "../WindowRequests.h"

#include "WaylandTopLevel.h"

#include <optional>

namespace platform {

namespace {

// The desktop entry's name, by which a desktop finds the program's icon and name.
constexpr const char* kAppId = "refhost";

// Maps the hit-test code of a sizing border to its xdg resize edge. Any other code, the caption
// included, gives no edge, so BeginDrag refuses it.
std::optional<uint32_t> ResizeEdgeOf(int hit)
{
    switch (hit) {
    case HTTOPLEFT: return XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT;
    case HTTOP: return XDG_TOPLEVEL_RESIZE_EDGE_TOP;
    case HTTOPRIGHT: return XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT;
    case HTRIGHT: return XDG_TOPLEVEL_RESIZE_EDGE_RIGHT;
    case HTBOTTOMRIGHT: return XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT;
    case HTBOTTOM: return XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM;
    case HTBOTTOMLEFT: return XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT;
    case HTLEFT: return XDG_TOPLEVEL_RESIZE_EDGE_LEFT;
    default: return std::nullopt;
    }
}

} // namespace

// The xdg_surface is made from m_surface and the toplevel from the xdg_surface, so these members
// must be initialised in this order. The header declares them in the same order.
WaylandTopLevel::WaylandTopLevel(WaylandConnection& connection, WaylandStats& stats, HWND hwnd)
    : m_x(connection), m_hwnd(hwnd), m_surface(connection, stats),
      m_xdgSurface(xdg_wm_base_get_xdg_surface(connection.wmBase, m_surface.Surface())),
      m_toplevel(xdg_surface_get_toplevel(m_xdgSurface))
{
    // The listener tables are static, so every window shares them and they outlive each one;
    // `this` is what tells the callbacks which window they serve.
    static const xdg_surface_listener surfaceListener = {OnConfigure};
    xdg_surface_add_listener(m_xdgSurface, &surfaceListener, this);
    // The fields are value-initialised, so any listener entry not set here is null.
    static const xdg_toplevel_listener toplevelListener = [] {
        xdg_toplevel_listener l{};
        l.configure = OnToplevelConfigure;
        l.close = OnClose;
        return l;
    }();
    xdg_toplevel_add_listener(m_toplevel, &toplevelListener, this);
    xdg_toplevel_set_app_id(m_toplevel, kAppId);
    // The decoration manager is optional; without it m_decoration stays null and the destructor
    // skips it.
    if (m_x.decorations) {
        m_decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(m_x.decorations, m_toplevel);
        zxdg_toplevel_decoration_v1_set_mode(m_decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
}

// Roles are destroyed in the reverse of their making: the decoration, then the toplevel, then the
// xdg_surface. The wl_surface inside m_surface goes only after this body, with the members.
WaylandTopLevel::~WaylandTopLevel()
{
    if (m_decoration)
        zxdg_toplevel_decoration_v1_destroy(m_decoration);
    xdg_toplevel_destroy(m_toplevel);
    xdg_surface_destroy(m_xdgSurface);
}

// Nothing is done for a window no longer in the table. Each property is sent only when it differs
// from the cached one, so a call from every Sync costs nothing when nothing changed.
void WaylandTopLevel::Follow(const std::string& title, xdg_toplevel* owner)
{
    const WindowRecord* record = FindWindowRecord(m_hwnd);
    if (!record)
        return;
    // On the first call everything counts as changed, so the title is sent even when it equals the
    // empty default of m_title.
    bool changed = !m_described;
    m_described = true;
    if (title != m_title || changed) {
        m_title = title;
        // The title is kept in code page 1251 and converted to UTF-8 for the protocol.
        xdg_toplevel_set_title(m_toplevel, Cp1251ToUtf8(title).c_str());
        changed = true;
    }
    if (owner != m_owner) {
        m_owner = owner;
        xdg_toplevel_set_parent(m_toplevel, owner);
        changed = true;
    }
    // A window with a sizing frame no smaller than the smallest tracking size; any other the size
    // it has, which a tiling desktop takes as a sign to float it.
    CSize minimum, maximum;
    if (record->style & WS_THICKFRAME) {
        minimum = CSize(GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK));
    } else {
        minimum = maximum = record->rect.Size();
    }
    // For example, a frameless dialog of 300×200 sends 300×200 as both its minimum and maximum
    // size. A window with a sizing frame sends the tracking minimum, and its maximum keeps its
    // default-constructed value.
    if (minimum != m_minimum || maximum != m_maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
        xdg_toplevel_set_min_size(m_toplevel, minimum.cx, minimum.cy);
        xdg_toplevel_set_max_size(m_toplevel, maximum.cx, maximum.cy);
        changed = true;
    }
    // A change of maximised state does not set `changed`, so on its own it never causes the bare
    // first commit.
    const bool maximised = (record->style & WS_MAXIMIZE) != 0;
    if (maximised != m_maximised) {
        m_maximised = maximised;
        if (maximised)
            xdg_toplevel_set_maximized(m_toplevel);
        else
            xdg_toplevel_unset_maximized(m_toplevel);
    }
    // The first commit, without a buffer, asks the compositor for its first configure.
    if (!m_surface.Configured() && changed)
        wl_surface_commit(m_surface.Surface());
}

// Only the size is recorded; the states array is ignored. The size is acted on in OnConfigure,
// which ends each configure sequence.
void WaylandTopLevel::OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*)
{
    static_cast<WaylandTopLevel*>(data)->m_configured = CSize(width, height);
}

void WaylandTopLevel::OnConfigure(void* data, xdg_surface* surface, uint32_t serial)
{
    auto* t = static_cast<WaylandTopLevel*>(data);
    // Every configure is acknowledged first. SetConfigured then lets the surface draw and stops
    // Follow's bare commits.
    xdg_surface_ack_configure(surface, serial);
    t->m_surface.SetConfigured();
    const WindowRecord* record = FindWindowRecord(t->m_hwnd);
    // A width or height of 0 leaves the size to the client, so the window keeps its own rectangle.
    if (!record || t->m_configured.cx <= 0 || t->m_configured.cy <= 0)
        return;
    // Keeps the top-left corner and takes only the size. For example, a window at (100,50) of
    // 640×480 that is configured to 800×600 queues (100,50)–(900,650).
    const CRect now(record->rect.TopLeft(), t->m_configured);
    if (now != CRect(record->rect))
        QueuePlaced(t->m_hwnd, now);
}

// The close request is queued, not acted on here, so it follows the same path as the frame's close
// box.
void WaylandTopLevel::OnClose(void* data, xdg_toplevel*) { QueueCloseRequest(static_cast<WaylandTopLevel*>(data)->m_hwnd); }

bool WaylandTopLevel::BeginDrag(int hit)
{
    // Both a seat and a non-zero serial of a recent input event are needed; without them nothing
    // is requested and FALSE is returned.
    if (!m_x.seat || !m_x.inputSerial)
        return false;
    if (hit == HTCAPTION)
        xdg_toplevel_move(m_toplevel, m_x.seat, m_x.inputSerial);
    else if (const auto edge = ResizeEdgeOf(hit))
        xdg_toplevel_resize(m_toplevel, m_x.seat, m_x.inputSerial, *edge);
    else
        return false;
    // Flushes so that the move or resize request reaches the compositor at once.
    m_x.Flush();
    // The compositor keeps the button's release for itself.
    InputState::Instance().SetKey(VK_LBUTTON, FALSE);
    return true;
}

} // namespace platform
