// The host's views: a document window per view, holding a list in report view that fills itself
// from the current game, keeps the host's selection and opens the view's context menu.
#include "HostViews.h"

#include <algorithm>

#include "Host.h"
#include "HostActions.h"
#include "HostViewMenu.h"
#include "PluginMenu.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/StatusBar.h"

namespace refhost {

namespace {

constexpr int kRaceColumnWidth = 110;
constexpr int kColumnWidth = 80;
constexpr UINT kRefillMessage = WM_APP + 1;

struct Table {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
};

Table raceTable(Host& host)
{
    Table table;
    for (const RaceTableColumn& column : kRaceTableColumns)
        table.titles.push_back(column.title);
    for (const CStringArray& row : RaceTableRows(host)) {
        table.rows.emplace_back();
        for (const RaceTableColumn& column : kRaceTableColumns)
            table.rows.back().push_back(column.cell < row.GetSize() ? row[column.cell].str() : std::string());
    }
    return table;
}

Table planetTable(const Game* game)
{
    Table table;
    const std::vector<std::string> keys = PlanetKeys();
    table.titles.push_back("Number");
    table.titles.insert(table.titles.end(), keys.begin(), keys.end());
    for (const Planet& planet : game ? game->planets : std::vector<Planet>()) {
        table.rows.push_back({planet.number});
        for (const std::string& key : keys) {
            const auto value = planet.values.find(key);
            table.rows.back().push_back(value == planet.values.end() ? std::string() : value->second);
        }
    }
    return table;
}

Table fromToTable(const Game* game)
{
    Table table{{"From", "To"}, {}};
    for (const FromTo& row : game ? game->fromTo : std::vector<FromTo>())
        table.rows.push_back({row.from, row.to});
    return table;
}

// A view's document window. The list is the frame's pane, so the frame keeps it filling the
// client area.
class ViewFrame : public CMDIChildWnd {
public:
    ViewFrame(Host& host, ViewKind kind) : m_host(host), m_kind(kind) {}

    ViewKind Kind() const { return m_kind; }

    // A plug-in asks for the view to be redrawn while its own command runs: the rows, which pass
    // through the plug-ins' table hooks, are made once that command has returned.
    void FillSoon()
    {
        if (!m_refillPosted)
            m_refillPosted = PostMessage(kRefillMessage);
    }

    BOOL Open()
    {
        return Create(nullptr, ViewTitle(m_kind), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rectDefault,
                      m_host.MainFrame());
    }

    // The rows are made anew from the game; the selection is the host's. The list's own
    // notifications are not taken for the user's while it is filled.
    void Fill()
    {
        World& world = m_host.GetWorld();
        Game* game = world.Current();
        const Table table = m_kind == ViewKind::Races     ? raceTable(m_host)
                            : m_kind == ViewKind::Planets ? planetTable(game)
                                                          : fromToTable(game);
        m_filling = true;
        const int top = m_list.GetTopIndex();
        m_list.DeleteAllItems();
        if (m_list.GetColumnCount() == 0)
            for (std::size_t c = 0; c < table.titles.size(); ++c)
                m_list.InsertColumn(int(c), table.titles[c].c_str(), LVCFMT_LEFT,
                                    c == 0 && m_kind == ViewKind::Races ? kRaceColumnWidth : kColumnWidth);
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            m_list.InsertItem(int(r), table.rows[r][0].c_str());
            for (std::size_t c = 1; c < table.rows[r].size(); ++c)
                m_list.SetItemText(int(r), int(c), table.rows[r][c].c_str());
        }
        m_list.EnsureVisible(std::min(top + m_list.GetCountPerPage() - 1, m_list.GetItemCount() - 1), FALSE);
        m_list.EnsureVisible(std::max(0, top), FALSE);
        m_filling = false;
        ShowSelection();
    }

    // The rows the host holds selected are the list's selection; the focus stays on a row that
    // keeps it, else goes to the first selected.
    void ShowSelection()
    {
        Game* game = m_host.GetWorld().Current();
        m_filling = true;
        const int focus = m_list.GetNextItem(-1, LVNI_FOCUSED);
        for (int r = 0; r < m_list.GetItemCount(); ++r)
            m_list.SetItemState(r, game && IsSelected(*game, std::size_t(r)) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        if (focus < 0 || !(m_list.GetItemState(focus, LVIS_SELECTED))) {
            const int first = m_list.GetNextItem(-1, LVNI_SELECTED);
            if (first >= 0) {
                m_list.SetItemState(first, LVIS_FOCUSED, LVIS_FOCUSED);
                m_list.EnsureVisible(first, FALSE);
            }
        }
        m_filling = false;
    }

protected:
    int OnCreate(LPCREATESTRUCT cs) override
    {
        if (CMDIChildWnd::OnCreate(cs) == -1)
            return -1;
        const DWORD single = m_kind == ViewKind::Races ? 0 : LVS_SINGLESEL;
        if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_REPORT | LVS_SHOWSELALWAYS | single,
                           CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
            return -1;
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        Fill();
        RecalcLayout();
        return 0;
    }

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message != kRefillMessage)
            return CMDIChildWnd::OnWndMsg(message, wParam, lParam, result);
        m_refillPosted = false;
        Fill();
        *result = 0;
        return TRUE;
    }

    void OnSetFocus(CWnd*) override
    {
        if (m_list.GetSafeHwnd())
            m_list.SetFocus();
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == m_list.GetSafeHwnd() && header->code == LVN_ITEMCHANGED && !m_filling) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)
                SelectionChanged(change->iItem, (change->uNewState & LVIS_SELECTED) != 0);
        }
        return CMDIChildWnd::OnNotify(wParam, lParam, result);
    }

    void OnContextMenu(CWnd*, CPoint point) override
    {
        // From the keyboard the point is (-1, -1): the menu opens at the focus row.
        if (point.x == -1 && point.y == -1) {
            CRect row(0, 0, 0, 0);
            const int focus = m_list.GetNextItem(-1, LVNI_FOCUSED);
            if (focus >= 0)
                m_list.GetItemRect(focus, &row, LVIR_BOUNDS);
            point = CPoint(std::max(0L, long(row.left)) + 10, row.bottom);
            m_list.ClientToScreen(&point);
        }
        ShowViewContextMenu(m_host, ViewId(m_kind), *this, point);
    }

private:
    bool IsSelected(const Game& game, std::size_t row) const
    {
        const World& world = m_host.GetWorld();
        switch (m_kind) {
        case ViewKind::Races:
            return row < game.races.size() && std::find(world.selectedRaces.begin(), world.selectedRaces.end(),
                                                        game.races[row]) != world.selectedRaces.end();
        case ViewKind::Planets: return row < game.planets.size() && game.planets[row].number == world.selectedPlanet;
        case ViewKind::FromTo: return world.selectedFromTo == row;
        }
        return false;
    }

    // The list told of one row; the host's selection follows the whole list.
    void SelectionChanged(int row, bool selected)
    {
        World& world = m_host.GetWorld();
        Game* game = world.Current();
        if (!game)
            return;
        switch (m_kind) {
        case ViewKind::Races: {
            std::vector<std::string> names;
            for (POSITION p = m_list.GetFirstSelectedItemPosition(); p;) {
                const int index = m_list.GetNextSelectedItem(p);
                if (index >= 0 && std::size_t(index) < game->races.size())
                    names.push_back(game->races[std::size_t(index)]);
            }
            world.selectedRaces = names;
            return;
        }
        case ViewKind::Planets:
            // The plug-ins are told of the planet newly selected, as select-planet tells them.
            if (selected && row >= 0 && std::size_t(row) < game->planets.size())
                SelectPlanet(m_host, game->planets[std::size_t(row)]);
            return;
        case ViewKind::FromTo: {
            const int index = m_list.GetNextItem(-1, LVNI_SELECTED);
            if (index >= 0 && std::size_t(index) < game->fromTo.size())
                world.selectedFromTo = std::size_t(index);
            else
                world.selectedFromTo.reset();
            return;
        }
        }
    }

    Host& m_host;
    ViewKind m_kind;
    CListCtrl m_list;
    bool m_filling = false;
    bool m_refillPosted = false;
};

// The main frame's status bar, which goes with the frame.
class GameStatusBar : public CStatusBar {
protected:
    void PostNcDestroy() override { delete this; }
};

std::string gameState(World& world)
{
    const Game* game = world.Current();
    if (!game)
        return "No game data loaded";
    return "Game " + game->name + "    Race " + world.CurrentRace() + "    Turn " + std::to_string(game->turn);
}

std::vector<ViewFrame*> openViews(Host& host)
{
    std::vector<ViewFrame*> views;
    CMDIFrameWnd* frame = host.MainFrame();
    if (!frame || !frame->m_hWndMDIClient)
        return views;
    for (HWND child = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (auto* view = dynamic_cast<ViewFrame*>(CWnd::FromHandlePermanent(child)))
            views.push_back(view);
    return views;
}

} // namespace

int ViewId(ViewKind kind)
{
    switch (kind) {
    case ViewKind::Races: return kRaceTableView;
    case ViewKind::Planets: return kPlanetView;
    case ViewKind::FromTo: return kFromToView;
    }
    return 0;
}

const char* ViewTitle(ViewKind kind)
{
    switch (kind) {
    case ViewKind::Races: return "Races";
    case ViewKind::Planets: return "Planets";
    case ViewKind::FromTo: return "From/To";
    }
    return "";
}

CMDIChildWnd* OpenView(Host& host, ViewKind kind)
{
    for (ViewFrame* view : openViews(host))
        if (view->Kind() == kind) {
            view->MDIActivate();
            return view;
        }
    auto* view = new ViewFrame(host, kind);
    // A frame that fails to be made has deleted itself.
    return view->Open() ? view : nullptr;
}

void RefreshViews(Host& host)
{
    for (ViewFrame* view : openViews(host))
        view->Fill();
    ShowGameState(host);
}

void ShowGameState(Host& host)
{
    CMDIFrameWnd* frame = host.MainFrame();
    if (!frame || !frame->GetSafeHwnd())
        return;
    auto* bar = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(::GetDlgItem(frame->GetSafeHwnd(), AFX_IDW_STATUS_BAR)));
    if (!bar) {
        // The frame grows by the bar's height, so that the document windows keep their room.
        CRect window;
        frame->GetWindowRect(&window);
        bar = new GameStatusBar;
        // A bar that fails to be made was never a window: nothing deletes it but this.
        if (!bar->Create(frame)) {
            delete bar;
            return;
        }
        CRect barRect;
        bar->GetWindowRect(&barRect);
        if (!frame->IsZoomed())
            frame->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + barRect.Height(),
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    bar->SetPaneText(0, gameState(host.GetWorld()).c_str());
}

void ShowSelections(Host& host)
{
    for (ViewFrame* view : openViews(host))
        view->ShowSelection();
}

void RefreshView(Host& host, int viewId)
{
    for (ViewFrame* view : openViews(host))
        if (ViewId(view->Kind()) == viewId)
            view->FillSoon();
}

std::vector<ContextSubmenu> ContextMenuOf(Host& host, int viewId)
{
    std::vector<ContextSubmenu> menu;
    const Plugin* last = nullptr;
    for (const PluginMenuItem& item : PluginMenuItems(host, std::to_string(viewId))) {
        // Each plug-in's submenu for the view is one, its items in order.
        if (menu.empty() || item.plugin != last || menu.back().text != item.submenu)
            menu.push_back({item.submenu, {}});
        menu.back().items.push_back(item);
        last = item.plugin;
    }
    return menu;
}

} // namespace refhost
