// Index: the tracker (its levels, opening and closing popups, choosing); keys and characters;
// the pointer; the loop (TrackMenuBar, TrackPopupMenu); painting of popups and of the bar; what
// the automation asks.
#include "MenuTracking.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include "../core/ScreenArea.h"
#include "../gdi/DC.h"
#include "../gdi/Font.h"
#include "../gdi/Pen.h"
#include "../gdi/StockObjects.h"
#include "../gdi/SysColors.h"
#include "Display.h"
#include "EventLog.h"
#include "InputState.h"
#include "NonClient.h"
#include "Painting.h"
#include "Pump.h"
#include "WinApi.h"
#include "WindowManager.h"
#include "WindowTable.h"
#include "Wnd.h"

namespace platform {

namespace {

// Class name under which every popup window is registered and created.
constexpr const char* kPopupClass = "#32768";

LRESULT PopupProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A context with the menu font selected, for measuring and drawing.
class MenuFontDC {
public:
    // The menu font is selected for this object's lifetime and the previous font restored on
    // destruction. Copies are deleted, so the restore happens exactly once.
    explicit MenuFontDC(CDC& dc) : m_dc(dc)
    {
        m_font.CreateFontIndirect(&Description());
        m_old = dc.SelectObject(&m_font);
    }
    ~MenuFontDC() { m_dc.SelectObject(m_old); }
    MenuFontDC(const MenuFontDC&) = delete;
    MenuFontDC& operator=(const MenuFontDC&) = delete;

    MeasureText Measure()
    {
        // The lambda captures this, so it is valid only while the MenuFontDC lives. Labels lose
        // their "&" prefixes before measuring, as MeasureText promises.
        return [this](const std::string& text) { return m_dc.GetTextExtent(ShownLabel(text).c_str()); };
    }

private:
    static const LOGFONT& Description()
    {
        // Built once on first use and shared by every context afterwards.
        static const LOGFONT description = MessageFontDescription();
        return description;
    }
    CDC& m_dc;
    CFont m_font;
    CFont* m_old = nullptr;
};

// Measures through a context of the desktop's surface size; the text is never drawn.
template <typename Use>
auto WithMeasure(HWND hwnd, Use use)
{
    CDC dc;
    AttachWindowSurface(hwnd, dc, TRUE, nullptr);
    MenuFontDC font(dc);
    // The measure is used only inside `use`. The result comes back by value, so nothing refers to
    // the context after it is detached.
    auto result = use(font.Measure());
    DetachWindowSurface(dc);
    return result;
}

CPoint Relative(CPoint point, CPoint origin) { return CPoint(point.x - origin.x, point.y - origin.y); }

CRect ScreenRect() { return CRect(CPoint(0, 0), ScreenArea::Current().screen); }

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Compares the shown label, without "&" or accelerator, ignoring case. "E&xit\tAlt+F4" matches
// "exit". Separators never match.
BOOL LabelIs(const MenuItem& item, const std::string& label)
{
    return !item.IsSeparator() && Lower(ShownLabel(SplitMenuText(item.text).label)) == Lower(label);
}

// One open popup.
struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    PopupLayout layout;
    int selected = -1;
};

// One menu session. Popups stack in m_levels: index 0 hangs from a bar item or a point, and each
// deeper level is a submenu of the one before. The loop feeds messages to HandleMessage, and
// m_ended and m_chosen carry the outcome back to RunTracker.
class Tracker {
public:
    Tracker(HWND owner, HMENU bar, UINT flags) : m_owner(owner), m_bar(bar), m_flags(flags) {}

    HWND Owner() const { return m_owner; }
    HMENU Bar() const { return m_bar; }
    BOOL Ended() const { return m_ended; }
    UINT Chosen() const { return m_chosen; }
    int BarSelected() const { return m_barSelected; }
    const std::vector<Level>& Levels() const { return m_levels; }
    // PopupProcedure uses this lookup to find which menu and selection a popup window must paint.
    const Level* LevelOf(HWND window) const
    {
        for (const Level& level : m_levels)
            if (level.window == window)
                return &level;
        return nullptr;
    }

    void SelectBarItem(int index, BOOL open, BOOL selectFirst);
    void OpenPopupAt(HMENU menu, CPoint at, BOOL selectFirst);
    void CloseFrom(std::size_t level);
    void End() { m_ended = TRUE; }
    // The press that opened the bar item is still held: its release keeps the popup open.
    void MarkPressed() { m_pressedOpen = TRUE; }

    BOOL HandleMessage(MSG& msg);
    std::optional<std::string> PickByLabel(const std::string& label);
    BOOL PickAt(HMENU menu, int index);

private:
    void Open(HMENU menu, const CRect& anchor, PopupAnchor how, int barIndex, BOOL selectFirst);
    void Select(std::size_t level, int index);
    // A submenu opens, an enabled command is chosen, a disabled one stays selected.
    void Pick(std::size_t level, int index, BOOL selectFirst);
    void Choose(UINT id);
    void MoveInBar(int step);
    void HandleKey(UINT key, LPARAM lParam, MSG& msg);
    void HandleCharacter(char ch);
    void HandlePointer(UINT message, CPoint screen);
    // Which level and item lie under a screen point; level -1 for none.
    std::pair<int, int> PopupItemAt(CPoint screen) const;
    int BarItemAt(CPoint screen) const;
    CRect BarItemOnScreen(int index) const;
    void BarChanged() const;

    HWND m_owner;
    // Null for a context menu; then only m_levels matters.
    HMENU m_bar;
    UINT m_flags;
    // The highlighted bar item, -1 for none. PaintMenuBar reads it through BarSelected.
    int m_barSelected = -1;
    BOOL m_pressedOpen = FALSE; // the press that opened the selected bar item's popup
    std::vector<Level> m_levels;
    BOOL m_ended = FALSE;
    // The chosen command id; 0 means nothing was chosen.
    UINT m_chosen = 0;
};

// Set by RunTracker for the length of its loop only. It keeps a second menu from starting and lets
// painting and the automation entry points reach the open menu.
Tracker* g_tracker = nullptr;

// Each queued entry is one path of labels, consumed by the next RunTracker. Allocated once and
// never freed.
std::deque<std::vector<std::string>>& ScriptedPicks()
{
    static auto& picks = *new std::deque<std::vector<std::string>>;
    return picks;
}

MenuObserver& Observer()
{
    static auto& observer = *new MenuObserver;
    return observer;
}

void Tracker::BarChanged() const
{
    // The bar highlight depends on m_barSelected, so the owner's frame is marked for repainting.
    if (WindowRecord* record = FindWindowRecord(m_owner))
        record->frameNeeded = TRUE;
}

CRect Tracker::BarItemOnScreen(int index) const
{
    const WindowRecord* record = FindWindowRecord(m_owner);
    if (!record)
        return CRect();
    // Bar rectangles are recomputed from the window each time, then moved from window to screen
    // coordinates. Returns an empty rect for an index out of range.
    const std::vector<CRect> items = MenuBarItemRects(*record);
    if (index < 0 || index >= int(items.size()))
        return CRect();
    CRect rect = items[std::size_t(index)];
    rect.OffsetRect(WindowOriginOnScreen(*record));
    return rect;
}

int Tracker::BarItemAt(CPoint screen) const
{
    const WindowRecord* record = FindWindowRecord(m_owner);
    if (!m_bar || !record)
        return -1;
    return ItemAt(MenuBarItemRects(*record), Relative(screen, WindowOriginOnScreen(*record)));
}

std::pair<int, int> Tracker::PopupItemAt(CPoint screen) const
{
    // The deepest level is searched first, because a submenu lies over its parent's border. A
    // point on a popup's border yields that level with item -1.
    for (int i = int(m_levels.size()) - 1; i >= 0; --i) {
        const Level& level = m_levels[std::size_t(i)];
        CRect rect;
        GetWindowRect(level.window, &rect);
        if (rect.PtInRect(screen))
            return {i, ItemAt(level.layout.items, Relative(screen, rect.TopLeft()))};
    }
    return {-1, -1};
}

void Tracker::CloseFrom(std::size_t level)
{
    while (m_levels.size() > level) {
        HWND window = m_levels.back().window;
        // The level leaves m_levels before its window is destroyed, so LevelOf no longer finds
        // that window.
        m_levels.pop_back();
        DestroyWindow(window);
    }
}

void Tracker::Open(HMENU menu, const CRect& anchor, PopupAnchor how, int barIndex, BOOL selectFirst)
{
    MenuData* data = FindMenu(menu);
    if (!data)
        return;
    // The owner may change the menu in its WM_INITMENUPOPUP handler. A negative bar index is
    // reported as 0.
    if (!(m_flags & TPM_NONOTIFY))
        SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(std::max(0, barIndex), 0));
    // Looked up again because that handler may have destroyed the menu or ended tracking.
    if (!(data = FindMenu(menu)) || m_ended)
        return;
    Level level;
    level.menu = menu;
    // Measured only after the owner's handler ran, so the layout fits the current items. The
    // layout stays fixed while the popup is open.
    level.layout = WithMeasure(m_owner, [data](const MeasureText& measure) { return LayOutPopup(*data, measure); });
    const CPoint at = PlacePopup(level.layout.size, anchor, how, m_flags, ScreenRect());
    // The class description is built once (static) and passed to AfxRegisterClass on every open.
    // The background brush uses the system-colour convention COLOR_MENU + 1.
    AfxRegisterClass([] {
        static WNDCLASS info;
        info.style = CS_SAVEBITS;
        info.lpfnWndProc = PopupProcedure;
        info.hCursor = LoadStandardCursor(IDC_ARROW);
        info.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_MENU + 1));
        info.lpszClassName = kPopupClass;
        return &info;
    }());
    // Topmost and owned by the owner's root window.
    level.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, at.x, at.y,
                                  level.layout.size.cx, level.layout.size.cy, WindowTable::Instance().Root(m_owner),
                                  nullptr, nullptr, nullptr);
    // If the window cannot be created, nothing is pushed and no level is added.
    if (!level.window)
        return;
    // Pushed before showing, so a paint during ShowWindow already finds the level.
    m_levels.push_back(level);
    // Shown without activation, so the owner keeps focus and, with its capture, every key and
    // pointer message.
    ShowWindow(level.window, SW_SHOWNOACTIVATE);
    if (DisplayBackend* display = CurrentDisplayBackend())
        display->MenuShown(level.window);
    if (selectFirst)
        Select(m_levels.size() - 1, NextItem(*data, -1, 1));
}

void Tracker::OpenPopupAt(HMENU menu, CPoint at, BOOL selectFirst)
{
    // An empty rectangle at the point; AtPoint uses only its top-left.
    Open(menu, CRect(at, at), PopupAnchor::AtPoint, 0, selectFirst);
}

void Tracker::SelectBarItem(int index, BOOL open, BOOL selectFirst)
{
    // Every popup closes first. Even when nothing opens, the highlight moves and the bar repaints.
    CloseFrom(0);
    m_barSelected = index;
    m_pressedOpen = FALSE;
    BarChanged();
    const MenuData* bar = FindMenu(m_bar);
    if (!open || !bar || index < 0 || index >= int(bar->items.size()))
        return;
    const MenuItem& item = bar->items[std::size_t(index)];
    // Only an enabled item with a submenu opens. A command or disabled item on the bar is just
    // highlighted.
    if (item.submenu && item.IsEnabled())
        Open(item.submenu, BarItemOnScreen(index), PopupAnchor::Below, index, selectFirst);
}

void Tracker::Select(std::size_t level, int index)
{
    // Re-selecting the current item does nothing, so no duplicate WM_MENUSELECT is sent.
    if (level >= m_levels.size() || m_levels[level].selected == index)
        return;
    m_levels[level].selected = index;
    InvalidateRect(m_levels[level].window, nullptr, TRUE);
    const MenuData* data = FindMenu(m_levels[level].menu);
    if (!(m_flags & TPM_NONOTIFY) && data && index >= 0 && index < int(data->items.size())) {
        const MenuItem& item = data->items[std::size_t(index)];
        // The low word carries a submenu item's index or a command's id. The high word carries the
        // flags with MF_POPUP added for submenus, and lParam carries the menu. Index -1 sends
        // nothing.
        const UINT idOrIndex = item.submenu ? UINT(index) : item.id;
        SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(idOrIndex, item.flags | (item.submenu ? MF_POPUP : 0)),
                    reinterpret_cast<LPARAM>(m_levels[level].menu));
    }
}

void Tracker::Choose(UINT id)
{
    m_chosen = id;
    m_ended = TRUE;
}

void Tracker::Pick(std::size_t level, int index, BOOL selectFirst)
{
    if (level >= m_levels.size())
        return;
    const MenuData* data = FindMenu(m_levels[level].menu);
    if (!data || index < 0 || index >= int(data->items.size()))
        return;
    CloseFrom(level + 1);
    Select(level, index);
    // A copy, because Select runs the owner's WM_MENUSELECT handler, which may change the items.
    const MenuItem item = data->items[std::size_t(index)];
    if (item.IsSeparator() || !item.IsEnabled())
        return;
    if (!item.submenu) {
        Choose(item.id);
        return;
    }
    CRect rect;
    GetWindowRect(m_levels[level].window, &rect);
    // The item's rect is moved to the screen and widened to the whole popup. Beside then places
    // the submenu against the popup's right edge, or flips it to the left edge.
    CRect anchor = m_levels[level].layout.items[std::size_t(index)];
    anchor.OffsetRect(rect.TopLeft());
    anchor.left = rect.left;
    anchor.right = rect.right;
    Open(item.submenu, anchor, PopupAnchor::Beside, index, selectFirst);
}

void Tracker::MoveInBar(int step)
{
    const MenuData* bar = FindMenu(m_bar);
    if (!bar)
        return;
    // A dropped-down menu stays dropped while moving. The neighbour opens with its first item
    // selected; otherwise only the highlight moves.
    const BOOL wasOpen = !m_levels.empty();
    const int next = NextItem(*bar, m_barSelected, step);
    if (next >= 0)
        SelectBarItem(next, wasOpen, TRUE);
}

void Tracker::HandleKey(UINT key, LPARAM lParam, MSG& msg)
{
    // barOnly means a bar item is highlighted with no popup open.
    const BOOL barOnly = m_bar && m_levels.empty();
    Level* deepest = m_levels.empty() ? nullptr : &m_levels.back();
    const MenuData* menu = deepest ? FindMenu(deepest->menu) : FindMenu(m_bar);
    switch (key) {
    case VK_ESCAPE:
        // With two or more levels, or a context menu's single popup, Escape closes the deepest
        // popup. A bar's only popup closes but its title stays highlighted. At the bar with
        // nothing open, the menu ends.
        if (m_levels.size() > 1 || (!m_bar && !m_levels.empty()))
            CloseFrom(m_levels.size() - 1);
        else if (!m_levels.empty())
            SelectBarItem(m_barSelected, FALSE, FALSE);
        else
            End();
        // A context menu whose last popup just closed has nothing left, so it ends.
        if (m_levels.empty() && !m_bar)
            End();
        return;
    case VK_MENU:
    case VK_F10:
        // A second Alt or F10 leaves the menu; the Alt that is still held from Alt+letter does not.
        if (!(lParam & (LPARAM(1) << 30)))
            End();
        return;
    case VK_LEFT:
        // In a submenu, Left closes it. At the first level it moves along the bar, which does
        // nothing for a context menu.
        if (m_levels.size() > 1)
            CloseFrom(m_levels.size() - 1);
        else
            MoveInBar(-1);
        return;
    case VK_RIGHT:
        // Right opens the selected submenu with its first item selected. On a command, it moves to
        // the next bar item instead.
        if (deepest && menu && deepest->selected >= 0 && menu->items[std::size_t(deepest->selected)].submenu)
            Pick(m_levels.size() - 1, deepest->selected, TRUE);
        else
            MoveInBar(1);
        return;
    case VK_UP:
    case VK_DOWN:
        if (barOnly) {
            // From the bar, Up or Down drops the highlighted item's popup, or item 0 when none is
            // highlighted.
            SelectBarItem(std::max(0, m_barSelected), TRUE, TRUE);
        } else if (deepest && menu) {
            Select(m_levels.size() - 1, NextItem(*menu, deepest->selected, key == VK_DOWN ? 1 : -1));
        }
        return;
    case VK_HOME:
    case VK_END:
        if (deepest && menu)
            Select(m_levels.size() - 1, NextItem(*menu, -1, key == VK_HOME ? 1 : -1));
        return;
    case VK_RETURN:
    case VK_SPACE:
        if (barOnly) {
            const MenuData* bar = FindMenu(m_bar);
            // A bar item without a submenu is a command: Enter chooses it if enabled. Otherwise
            // the item's popup opens.
            if (bar && m_barSelected >= 0 && m_barSelected < int(bar->items.size()) && !bar->items[std::size_t(m_barSelected)].submenu) {
                if (bar->items[std::size_t(m_barSelected)].IsEnabled())
                    Choose(bar->items[std::size_t(m_barSelected)].id);
            } else {
                SelectBarItem(std::max(0, m_barSelected), TRUE, TRUE);
            }
        } else if (deepest && deepest->selected >= 0) {
            Pick(m_levels.size() - 1, deepest->selected, TRUE);
        }
        return;
    default:
        // Letters become characters, which pick by mnemonic.
        TranslateMessage(&msg);
        return;
    }
}

void Tracker::HandleCharacter(char ch)
{
    const BOOL inBar = m_levels.empty();
    const MenuData* menu = inBar ? FindMenu(m_bar) : FindMenu(m_levels.back().menu);
    if (!menu)
        return;
    // The search starts after the current selection, so repeated presses cycle through the items
    // sharing a letter.
    const int from = inBar ? m_barSelected : m_levels.back().selected;
    const std::vector<int> items = ItemsForCharacter(*menu, ch, from);
    if (items.empty())
        return;
    // Several items with the letter: each press moves to the next of them and picks none.
    const BOOL pick = items.size() == 1;
    if (inBar)
        SelectBarItem(items.front(), pick, TRUE);
    else if (pick)
        Pick(m_levels.size() - 1, items.front(), TRUE);
    else
        Select(m_levels.size() - 1, items.front());
}

void Tracker::HandlePointer(UINT message, CPoint screen)
{
    const auto [level, item] = PopupItemAt(screen);
    // The bar is hit-tested only when the pointer is over no popup.
    const int barItem = level < 0 ? BarItemAt(screen) : -1;
    switch (message) {
    case WM_MOUSEMOVE:
        if (level >= 0 && item >= 0) {
            const MenuData* data = FindMenu(m_levels[std::size_t(level)].menu);
            const BOOL submenu = data && data->items[std::size_t(item)].submenu;
            // Hovering a submenu opens it without selecting inside it. Hovering a command closes
            // deeper levels and selects it, and a separator clears the selection.
            if (submenu)
                Pick(std::size_t(level), item, FALSE);
            else {
                CloseFrom(std::size_t(level) + 1);
                Select(std::size_t(level), data && data->items[std::size_t(item)].IsSeparator() ? -1 : item);
            }
        } else if (barItem >= 0 && barItem != m_barSelected && !m_levels.empty()) {
            SelectBarItem(barItem, TRUE, FALSE);
        }
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // Presses inside a popup do nothing; choosing happens on release.
        if (level >= 0)
            return;
        if (barItem >= 0) {
            // A press on the open item's title closes its popup; on another, opens that one.
            if (barItem == m_barSelected && !m_levels.empty()) {
                End();
                return;
            }
            SelectBarItem(barItem, TRUE, FALSE);
            // Set after SelectBarItem, which clears it.
            m_pressedOpen = TRUE;
            return;
        }
        // A press anywhere else closes the menu; the press itself goes nowhere.
        End();
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (level >= 0 && item >= 0) {
            // The release picks the item: a disabled one stays selected, a submenu opens, a
            // command ends the menu.
            Pick(std::size_t(level), item, FALSE);
            return;
        }
        // Ends only on release over the highlighted bar item with nothing open, when this click's
        // press did not open it.
        if (barItem >= 0 && barItem == m_barSelected && !m_pressedOpen && m_levels.empty())
            End();
        m_pressedOpen = FALSE;
        return;
    default: return;
    }
}

BOOL Tracker::HandleMessage(MSG& msg)
{
    // TRUE marks a message the tracker consumed; FALSE is returned for any other message, which
    // the tracker leaves alone.
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: HandleKey(UINT(msg.wParam), msg.lParam, msg); return TRUE;
    case WM_KEYUP:
    // Key releases are swallowed so they reach no window.
    case WM_SYSKEYUP: return TRUE;
    case WM_CHAR:
    case WM_SYSCHAR: HandleCharacter(char(msg.wParam)); return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: {
        // The owner holds the capture, so every pointer message comes in its client coordinates.
        POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        ClientToScreen(msg.hwnd, &screen);
        // Double-clicks act as plain presses, so a quick second click still works.
        const UINT message = msg.message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN
                             : msg.message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN
                                                                : msg.message;
        HandlePointer(message, screen);
        return TRUE;
    }
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    // Non-client, middle-button and wheel messages are swallowed while a menu is open.
    case WM_MOUSEWHEEL: return TRUE;
    default: return FALSE;
    }
}

std::optional<std::string> Tracker::PickByLabel(const std::string& label)
{
    // Acts on the deepest open popup, or on the bar when none is open. Returns a message on
    // failure and nullopt on success.
    const BOOL inBar = m_levels.empty();
    const MenuData* menu = inBar ? FindMenu(m_bar) : FindMenu(m_levels.back().menu);
    if (!menu)
        return "no menu is open";
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        if (!LabelIs(menu->items[i], label))
            continue;
        if (!menu->items[i].IsEnabled())
            return "the menu item '" + label + "' is disabled";
        if (inBar)
            SelectBarItem(int(i), TRUE, FALSE);
        else
            Pick(m_levels.size() - 1, int(i), FALSE);
        return std::nullopt;
    }
    return "the open menu has no item '" + label + "'";
}

BOOL Tracker::PickAt(HMENU menu, int index)
{
    // On the bar, an enabled submenu item opens with its first item selected, and a command is
    // chosen at once.
    if (menu && menu == m_bar) {
        const MenuData* bar = FindMenu(m_bar);
        if (!bar || index < 0 || index >= int(bar->items.size()) || !bar->items[std::size_t(index)].IsEnabled())
            return FALSE;
        if (bar->items[std::size_t(index)].submenu)
            SelectBarItem(index, TRUE, TRUE);
        else
            Choose(bar->items[std::size_t(index)].id);
        return TRUE;
    }
    for (std::size_t level = 0; level < m_levels.size(); ++level) {
        // Only a menu shown at some level can be picked. Pick closes any levels deeper than it.
        if (m_levels[level].menu != menu)
            continue;
        const MenuData* data = FindMenu(menu);
        if (!data || index < 0 || index >= int(data->items.size()) || data->items[std::size_t(index)].IsSeparator() ||
            !data->items[std::size_t(index)].IsEnabled())
            return FALSE;
        Pick(level, index, TRUE);
        return TRUE;
    }
    return FALSE;
}

// Runs a tracker until it ends; the chosen command, or 0.
UINT RunTracker(Tracker& tracker, const std::string& name, const std::function<void()>& open)
{
    // Only one menu at a time; a nested request is logged and returns 0.
    if (g_tracker) {
        EventLog::Instance().Add(name + ": a menu is open already");
        return 0;
    }
    HWND owner = tracker.Owner();
    g_tracker = &tracker;
    // Capture routes every pointer message to the owner, which HandleMessage relies on.
    if (GetCapture() != owner)
        SetCapture(owner);
    // wParam is TRUE for a context menu, FALSE for a bar.
    SendMessage(owner, WM_ENTERMENULOOP, tracker.Bar() ? FALSE : TRUE, 0);
    if (tracker.Bar())
        SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(tracker.Bar()), 0);
    // Runs after WM_INITMENU, so the owner has prepared the bar before the first popup opens.
    open();
    EventLog::Instance().Add(name + ": open");
    // Skipped when the opening itself already ended tracking, for example through the owner's
    // WM_INITMENUPOPUP handler.
    if (Observer().opened && !tracker.Ended())
        Observer().opened();
    if (!ScriptedPicks().empty() && !tracker.Ended()) {
        const std::vector<std::string> path = std::move(ScriptedPicks().front());
        ScriptedPicks().pop_front();
        // Each label is picked in turn in whatever menu is then deepest. The first failure is
        // logged, reported and ends the menu.
        for (const std::string& label : path) {
            if (auto problem = tracker.PickByLabel(label)) {
                EventLog::Instance().Add(name + ": " + *problem);
                if (Observer().missed)
                    Observer().missed(*problem);
                tracker.End();
                break;
            }
        }
    }
    // The loop stops when the tracker ends, the owner is destroyed, or another window takes the
    // capture.
    RunModalLoop([&] { return tracker.Ended() || !IsWindow(owner) || GetCapture() != owner; }, name,
                 [&](MSG& msg) { return tracker.HandleMessage(msg); });
    // Popups close before g_tracker is cleared, so their windows are never left without a level.
    tracker.CloseFrom(0);
    g_tracker = nullptr;
    if (GetCapture() == owner)
        ReleaseCapture();
    if (DisplayBackend* display = CurrentDisplayBackend())
        display->MenuShown(nullptr);
    // A destroyed owner gets no exit message, and 0 is returned.
    if (!IsWindow(owner))
        return 0;
    // The bar is repainted to drop its highlight.
    if (WindowRecord* record = FindWindowRecord(owner); record && tracker.Bar())
        record->frameNeeded = TRUE;
    SendMessage(owner, WM_EXITMENULOOP, tracker.Bar() ? FALSE : TRUE, 0);
    EventLog::Instance().Add(name + (tracker.Chosen() ? ": chose " + std::to_string(tracker.Chosen()) : ": closed"));
    return tracker.Chosen();
}

void PaintPopup(CDC& dc, const MenuData& menu, const Level& level)
{
    const CRect box(CPoint(0, 0), level.layout.size);
    dc.FillSolidRect(&box, GetSysColor(COLOR_MENU));
    CRect edge = box;
    // Two nested bevels form a two-pixel raised edge.
    dc.Draw3dRect(&edge, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    edge.DeflateRect(1, 1);
    dc.Draw3dRect(&edge, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    dc.SetBkMode(TRANSPARENT);
    // Bounded by both counts, because the items may have changed after the layout was computed at
    // open.
    for (std::size_t i = 0; i < menu.items.size() && i < level.layout.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        const CRect rect = level.layout.items[i];
        if (item.IsSeparator()) {
            // A groove across the middle: a shadow line with a highlight line just below it.
            const int y = rect.top + rect.Height() / 2 - 1;
            dc.FillSolidRect(rect.left + 1, y, rect.Width() - 2, 1, GetSysColor(COLOR_BTNSHADOW));
            dc.FillSolidRect(rect.left + 1, y + 1, rect.Width() - 2, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        const BOOL selected = int(i) == level.selected;
        if (selected)
            dc.FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
        const MenuText text = SplitMenuText(item.text);
        // A disabled item is grey text, or COLOR_GRAYTEXT on the highlight. An enabled item is
        // menu text, or highlight text when selected.
        const COLORREF ink = !item.IsEnabled() ? GetSysColor(selected ? COLOR_GRAYTEXT : COLOR_BTNSHADOW)
                             : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        auto draw = [&](int shift, COLORREF colour) {
            dc.SetTextColor(colour);
            // Labels are drawn with prefix processing, so "&x" underlines x. Accelerators use
            // DT_NOPREFIX, so an "&" in them shows as is.
            CRect label(level.layout.labelLeft + shift, rect.top + shift, level.layout.acceleratorLeft + shift, rect.bottom + shift);
            dc.DrawText(text.label.c_str(), int(text.label.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            CRect accelerator(level.layout.acceleratorLeft + shift, rect.top + shift, rect.right - popup::kArrowColumn + shift,
                              rect.bottom + shift);
            dc.DrawText(text.accelerator.c_str(), int(text.accelerator.size()), &accelerator,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        };
        // A disabled item is engraved in the classic way: a light copy under the grey one.
        if (!item.IsEnabled() && !selected)
            draw(1, GetSysColor(COLOR_BTNHIGHLIGHT));
        draw(0, ink);
        const COLORREF mark = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        if (item.flags & MF_CHECKED) {
            // A tick: down two pixels thick from the left, then up to the right.
            const int x = rect.left + 4, y = rect.top + rect.Height() / 2;
            for (int i2 = 0; i2 < 3; ++i2)
                dc.FillSolidRect(x + i2, y - 1 + i2, 1, 3, mark);
            for (int i2 = 0; i2 < 5; ++i2)
                dc.FillSolidRect(x + 3 + i2, y + 1 - i2, 1, 3, mark);
        }
        if (item.submenu) {
            // Four columns 7, 5, 3 and 1 pixels high, centred on the row, form an arrow pointing
            // right.
            const int x = rect.right - popup::kArrowColumn + 6, y = rect.top + rect.Height() / 2;
            for (int i2 = 0; i2 < 4; ++i2)
                dc.FillSolidRect(x + i2, y - 3 + i2, 1, 7 - 2 * i2, mark);
        }
    }
}

LRESULT PopupProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Clicking a popup does not activate it, so the owner keeps focus and capture.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Erasing is skipped because PaintPopup fills the whole window.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        // Paints only while a tracker owns this window; otherwise the paint is merely validated.
        const Level* level = g_tracker ? g_tracker->LevelOf(hwnd) : nullptr;
        const MenuData* menu = level ? FindMenu(level->menu) : nullptr;
        if (CDC* dc = CDC::FromHandle(hdc); dc && menu) {
            MenuFontDC font(*dc);
            PaintPopup(*dc, *menu, *level);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

std::vector<CRect> MenuBarItemRects(const WindowRecord& record)
{
    const MenuData* menu = FindMenu(record.menu);
    const CRect bar = MenuBarRect(record);
    // Empty when the window has no menu or its bar rectangle is empty.
    if (!menu || bar.IsRectEmpty())
        return {};
    return WithMeasure(record.handle, [&](const MeasureText& measure) { return LayOutBar(*menu, bar, measure); });
}

void PaintMenuBar(CDC& dc, const WindowRecord& record)
{
    const MenuData* menu = FindMenu(record.menu);
    const CRect bar = MenuBarRect(record);
    if (!menu || bar.IsRectEmpty())
        return;
    dc.FillSolidRect(&bar, GetSysColor(COLOR_MENU));
    MenuFontDC font(dc);
    const std::vector<CRect> items = LayOutBar(*menu, bar, font.Measure());
    // Highlights only when the running tracker belongs to this window and this very bar.
    const int hot = g_tracker && g_tracker->Owner() == record.handle && g_tracker->Bar() == record.menu ? g_tracker->BarSelected() : -1;
    dc.SetBkMode(TRANSPARENT);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        CRect rect = items[i];
        rect.DeflateRect(0, 1);
        // Items beginning past the bar's right edge are not drawn.
        if (rect.left >= bar.right)
            break;
        const BOOL selected = int(i) == hot;
        if (selected)
            dc.FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
        const std::string label = SplitMenuText(item.text).label;
        // A disabled, unselected title gets a light copy one pixel down-right beneath the grey
        // text.
        if (!item.IsEnabled() && !selected) {
            CRect engraved = rect;
            engraved.OffsetRect(1, 1);
            dc.SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
            dc.DrawText(label.c_str(), int(label.size()), &engraved, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        dc.SetTextColor(GetSysColor(!item.IsEnabled() ? (selected ? COLOR_GRAYTEXT : COLOR_BTNSHADOW)
                                    : selected          ? COLOR_HIGHLIGHTTEXT
                                                        : COLOR_MENUTEXT));
        dc.DrawText(label.c_str(), int(label.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

int MenuBarItemForCharacter(HWND hwnd, char ch)
{
    const MenuData* menu = FindMenu(GetMenu(hwnd));
    if (!menu)
        return -1;
    // Searches from the first item and returns the first match in bar order.
    const std::vector<int> items = ItemsForCharacter(*menu, ch, -1);
    return items.empty() ? -1 : items.front();
}

void TrackMenuBar(HWND hwnd, int item, BOOL byKey)
{
    HMENU bar = GetMenu(hwnd);
    if (!bar)
        return;
    Tracker tracker(hwnd, bar, 0);
    const UINT chosen = RunTracker(tracker, "menu bar", [&] {
        // A negative item only highlights item 0. Otherwise the item opens, with its first entry
        // selected when a key opened it.
        tracker.SelectBarItem(item < 0 ? 0 : item, item >= 0, byKey);
        if (!byKey)
            tracker.MarkPressed();
    });
    // Posted rather than sent, so the command arrives after tracking has ended.
    if (chosen && IsWindow(hwnd))
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

BOOL MenuIsOpen() { return g_tracker != nullptr; }

void QueueMenuPicks(std::vector<std::string> labels) { ScriptedPicks().push_back(std::move(labels)); }
std::size_t PendingMenuPicks() { return ScriptedPicks().size(); }
void ClearMenuPicks() { ScriptedPicks().clear(); }
void SetMenuObserver(MenuObserver observer) { Observer() = std::move(observer); }

std::vector<std::string> OpenMenuLines()
{
    std::vector<std::string> lines;
    if (!g_tracker)
        return lines;
    for (const Level& level : g_tracker->Levels()) {
        lines.push_back("menu:");
        const std::vector<std::string> items = DescribeMenu(level.menu);
        // Each level appears under a "menu:" line, with "* " marking its selected item.
        for (std::size_t i = 0; i < items.size(); ++i)
            lines.push_back(std::string(int(i) == level.selected ? "* " : "  ") + items[i]);
    }
    return lines;
}

std::optional<std::string> PickOpenMenuItem(const std::string& label)
{
    if (!g_tracker)
        return "no menu is open";
    return g_tracker->PickByLabel(label);
}

void CloseOpenMenu()
{
    if (g_tracker)
        g_tracker->End();
}

std::optional<OpenMenuState> CurrentOpenMenu()
{
    if (!g_tracker)
        return std::nullopt;
    OpenMenuState state;
    state.owner = g_tracker->Owner();
    state.bar = g_tracker->Bar();
    state.barSelected = g_tracker->BarSelected();
    for (const Level& level : g_tracker->Levels())
        state.popups.push_back({level.menu, level.window, level.selected});
    return state;
}

std::optional<CRect> MenuBarItemOnScreen(HWND hwnd, int index)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    // A hidden window gives no rectangle.
    if (!record || !IsWindowVisible(hwnd))
        return std::nullopt;
    const std::vector<CRect> items = MenuBarItemRects(*record);
    if (index < 0 || index >= int(items.size()))
        return std::nullopt;
    CRect rect = items[std::size_t(index)];
    rect.OffsetRect(WindowOriginOnScreen(*record));
    return rect;
}

std::optional<CRect> OpenMenuItemOnScreen(HMENU menu, int index)
{
    if (!g_tracker)
        return std::nullopt;
    for (const Level& level : g_tracker->Levels()) {
        // The first open level showing the menu is used.
        if (level.menu != menu || index < 0 || index >= int(level.layout.items.size()))
            continue;
        CRect window;
        GetWindowRect(level.window, &window);
        CRect rect = level.layout.items[std::size_t(index)];
        rect.OffsetRect(window.TopLeft());
        return rect;
    }
    return std::nullopt;
}

BOOL PickOpenMenuItemAt(HMENU menu, int index) { return g_tracker && g_tracker->PickAt(menu, index); }

std::optional<CPoint> MenuBarItemPoint(HWND hwnd, const std::string& label)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    const MenuData* menu = record ? FindMenu(GetMenu(hwnd)) : nullptr;
    if (!menu)
        return std::nullopt;
    const std::vector<CRect> items = MenuBarItemRects(*record);
    // The rectangles come from the same bar items, so their indexes match menu->items. The result
    // is the item's centre in screen coordinates.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (LabelIs(menu->items[i], label))
            return CPoint(WindowOriginOnScreen(*record).x + items[i].CenterPoint().x,
                          WindowOriginOnScreen(*record).y + items[i].CenterPoint().y);
    return std::nullopt;
}

std::vector<std::string> DescribeMenu(HMENU menu, int depth)
{
    std::vector<std::string> lines;
    const MenuData* data = FindMenu(menu);
    if (!data)
        return lines;
    // depth only indents, two spaces per level; submenus are not expanded. A disabled
    // "E&xit\tAlt+F4" becomes "Exit  Alt+F4 (disabled)".
    const std::string indent(std::size_t(depth) * 2, ' ');
    for (const MenuItem& item : data->items) {
        if (item.IsSeparator()) {
            lines.push_back(indent + "----");
            continue;
        }
        const MenuText text = SplitMenuText(item.text);
        std::string line = indent + ShownLabel(text.label);
        if (!text.accelerator.empty())
            line += "  " + text.accelerator;
        if (!item.IsEnabled())
            line += " (disabled)";
        if (item.flags & MF_CHECKED)
            line += " (checked)";
        if (item.submenu)
            line += " >";
        lines.push_back(line);
    }
    return lines;
}

} // namespace platform

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    // Refused while another menu is being tracked.
    if (!IsMenu(menu) || !IsWindow(owner) || platform::g_tracker)
        return FALSE;
    // A context menu asked for by the keys (Shift+F10, the menu key) opens on its first item, so
    // that the keys go on from there and a screen reader says where they are.
    const MSG& asking = platform::CurrentMessage();
    // The keyboard form of WM_CONTEXTMENU carries -1 in both coordinates.
    const BOOL byKeys = asking.message == WM_CONTEXTMENU && LOWORD(asking.lParam) == 0xFFFF && HIWORD(asking.lParam) == 0xFFFF;
    // No bar; the flags steer alignment, TPM_NONOTIFY and the return value.
    platform::Tracker tracker(owner, nullptr, flags);
    const UINT chosen = platform::RunTracker(tracker, "popup menu", [&] { tracker.OpenPopupAt(menu, CPoint(x, y), byKeys); });
    // With TPM_RETURNCMD the id comes back (0 for none) and nothing is posted.
    if (flags & TPM_RETURNCMD)
        return BOOL(chosen);
    if (chosen && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

BOOL EndMenu()
{
    if (!platform::g_tracker)
        return FALSE;
    // Only flags the tracker; the loop sees it at its next check and closes everything.
    platform::g_tracker->End();
    return TRUE;
}
