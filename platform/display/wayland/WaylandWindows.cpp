// Index: which role a window takes; making and destroying surfaces; Sync; the scale.
#include "../../core/ScreenArea.h"
#include "../../win/Compose.h"
#include "../../win/EventLog.h"
#include "../../win/Painting.h"
#include "../../win/WinApi.h"
#include "../../win/WindowTable.h"
#include "../PopupPlacement.h"

#include "WaylandWindows.h"

#include <algorithm>
#include <set>
#include <string>

namespace platform {

namespace {

// Popups without a caption (menus, a combo box's list, the tips) are placed by the window system
// itself; anything with a caption is a window of the desktop's.
bool PlacedByUs(const WindowRecord& record)
{
    return (record.style & WS_POPUP) && (record.style & WS_CAPTION) != WS_CAPTION;
}

// A menu's popup takes the pointer, as menus do on every display.
bool IsMenu(HWND hwnd)
{
    char className[64] = {};
    GetClassName(hwnd, className, sizeof className);
    return std::string(className) == "#32768";
}

} // namespace

WaylandWindows::WaylandWindows(WaylandConnection& connection, WaylandStats& stats, std::optional<DeviceScale> forced)
    : m_x(connection), m_stats(stats), m_forced(forced)
{
    FollowScale();
    ReadScreen();
}

WaylandWindows::~WaylandWindows()
{
    // Popups go before what they hang from.
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
        m_shown.erase(*it);
    m_x.Flush();
}

HWND WaylandWindows::WindowOf(wl_surface* surface) const
{
    if (!surface)
        return nullptr;
    for (const auto& [hwnd, s] : m_shown)
        if (const_cast<Shown&>(s).Surface().Surface() == surface)
            return hwnd;
    return nullptr;
}

wl_surface* WaylandWindows::SurfaceOf(HWND hwnd)
{
    const auto found = m_shown.find(hwnd);
    return found == m_shown.end() ? nullptr : found->second.Surface().Surface();
}

void WaylandWindows::Create(HWND hwnd)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    Shown shown;
    if (PlacedByUs(*record)) {
        const HWND ownerTop = record->owner ? WindowTable::Instance().Root(record->owner) : GetActiveWindow();
        const bool grabs = IsMenu(hwnd);
        std::vector<OpenPopup> open;
        for (HWND made : m_order)
            if (const Shown& s = m_shown.at(made); s.popup)
                open.push_back({made, s.popup->Grabs()});
        const HWND parent = PopupParent(grabs, ownerTop, open);
        const auto found = m_shown.find(parent);
        const WindowRecord* parentRecord = FindWindowRecord(parent);
        // A popup is shown once what it hangs from is.
        if (found == m_shown.end() || !parentRecord || !found->second.Surface().Configured())
            return;
        shown.popup = std::make_unique<WaylandPopup>(m_x, m_stats, hwnd, parent, found->second.ShellSurface(),
                                                     PopupRelativeTo(record->rect, parentRecord->rect), parentRecord->rect, grabs);
    } else {
        shown.top = std::make_unique<WaylandTopLevel>(m_x, m_stats, hwnd);
    }
    shown.Surface().scaleChanged = [this] { m_scaleChanged = true; };
    m_shown.emplace(hwnd, std::move(shown));
    m_order.push_back(hwnd);
}

// Windows hidden or gone lose their surfaces, and so does a popup the window system moved (a
// popup is placed only as it is made) and every popup that hangs from one that goes.
void WaylandWindows::DestroyGone(const std::vector<HWND>& visible)
{
    std::set<HWND> going;
    for (HWND hwnd : m_order) {
        const Shown& s = m_shown.at(hwnd);
        bool goes = std::find(visible.begin(), visible.end(), hwnd) == visible.end();
        if (!goes && s.popup) {
            const WindowRecord* record = FindWindowRecord(hwnd);
            const WindowRecord* parent = FindWindowRecord(s.popup->Parent());
            goes = going.count(s.popup->Parent()) || !record || !parent ||
                   !s.popup->At(PopupRelativeTo(record->rect, parent->rect));
        }
        if (goes)
            going.insert(hwnd);
    }
    if (going.empty())
        return;
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
        if (going.count(*it))
            m_shown.erase(*it);
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(), [&](HWND hwnd) { return going.count(hwnd) > 0; }),
                  m_order.end());
}

void WaylandWindows::Sync()
{
    if (m_x.Lost())
        return;
    FollowScale();
    PaintPendingWindows();
    std::vector<HWND> visible;
    for (HWND hwnd : WindowTable::Instance().TopLevel())
        if (const WindowRecord* record = FindWindowRecord(hwnd); record && (record->style & WS_VISIBLE))
            visible.push_back(hwnd);
    DestroyGone(visible);
    // Owners first, so that a dialog made with its owner names the owner's surface.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it)
        if (!m_shown.count(*it))
            Create(*it);
    for (auto& [hwnd, s] : m_shown) {
        const WindowRecord* record = FindWindowRecord(hwnd);
        if (!record)
            continue;
        if (s.top) {
            xdg_toplevel* owner = nullptr;
            if (record->owner)
                if (const auto found = m_shown.find(WindowTable::Instance().Root(record->owner));
                    found != m_shown.end() && found->second.top)
                    owner = found->second.top->Toplevel();
            s.top->Follow(record->text, owner);
        }
        if (s.Surface().Draw(hwnd, m_scaling, s.fresh))
            s.fresh = false;
    }
    m_x.Flush();
}

BOOL WaylandWindows::BeginFrameDrag(HWND hwnd, int hit)
{
    const auto found = m_shown.find(hwnd);
    if (found == m_shown.end() || !found->second.top)
        return FALSE;
    return found->second.top->BeginDrag(hit) ? TRUE : FALSE;
}

void WaylandWindows::OutputsChanged()
{
    m_scaleChanged = true;
    ReadScreen();
}

SurfaceScaling WaylandWindows::ScalingOf(DeviceScale scale) const
{
    SurfaceScaling s;
    s.scale = scale;
    if (scale.IsWhole())
        s.bufferScale = scale.Quarters() / DeviceScale::kOne;
    else
        s.viewport = m_x.viewporter != nullptr;
    return s;
}

// Every window is drawn at one scale: the largest its surfaces' outputs want. A change (a window
// moved to an output of another scale, an output's scale changed) draws every window anew at it.
void WaylandWindows::FollowScale()
{
    if (!m_scaleChanged)
        return;
    m_scaleChanged = false;
    SurfaceScaling scaling;
    if (m_forced) {
        scaling = ScalingOf(*m_forced);
    } else {
        std::vector<SurfaceScaling> surfaces, outputs;
        for (auto& [hwnd, s] : m_shown)
            if (s.Surface().OnAnyOutput())
                surfaces.push_back(s.Surface().Wanted());
        for (const auto& [name, o] : m_x.outputs)
            outputs.push_back(ScalingFor(o.scale, std::nullopt, m_x.viewporter != nullptr));
        scaling = ProgramScaling(surfaces, outputs);
    }
    m_scaling = scaling;
    if (scaling.scale == DeviceScale::Screen())
        return;
    EventLog::Instance().Add("display: the windows are drawn at " + std::to_string(scaling.scale.Factor()) + " now");
    RescaleWindows(scaling.scale);
    for (auto& [hwnd, s] : m_shown)
        s.fresh = true;
}

// The screen the window system places windows on: the first output's size in logical pixels.
// Where the compositor puts them is its own affair; menus and lists keep within this size.
void WaylandWindows::ReadScreen()
{
    ScreenArea& area = ScreenArea::Current();
    for (const auto& [name, o] : m_x.outputs) {
        if (o.size.cx <= 0 || o.size.cy <= 0)
            continue;
        area.screen = CSize(o.size.cx / std::max(1, o.scale), o.size.cy / std::max(1, o.scale));
        area.work = CRect(CPoint(0, 0), area.screen);
        return;
    }
}

} // namespace platform
