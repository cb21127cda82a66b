/*
 * Maps the menus of windows, both a window's bar and the popup menus open on screen, onto
 * accessibility nodes. A menu item node carries a window it hangs from, an HMENU and the item's
 * index in `col`. Parents and children are found by walking down from the root menu (the bar, or
 * the first popup of a context menu) through submenus. Highlight, open and expanded states are
 * read from the current open-menu state, so they hold only while a menu is being tracked. Actions
 * are not run during the bus call: they are queued on Automation, which either picks the item in
 * the open menu or opens the bar and walks down by label.
 */
#include "AccessMenus.h"

#include <cctype>
#include <cstring>

#include "../automation/Automation.h"
#include "../core/Codepage.h"
#include "../win/MenuTable.h"
#include "../win/MenuTracking.h"
#include "../win/WinApi.h"

namespace platform::access::menus {

namespace {

// The menu item a node stands for, with the node's column indexing its menu's items. It is null
// when the menu is unknown or the column is out of range, and callers take that as the node no
// longer existing.
const MenuItem* ItemOf(const Node& node)
{
    const MenuData* menu = FindMenu(node.Menu());
    return menu && node.col >= 0 && node.col < int(menu->items.size()) ? &menu->items[std::size_t(node.col)] : nullptr;
}

// The menu a root's items descend from: its bar, or the open popup menu's first menu.
HMENU RootMenu(HWND root)
{
    // IsPopupMenuRoot has just checked that an open menu exists and that its popup list is not
    // empty, so the dereference and front() hold.
    if (IsPopupMenuRoot(root))
        return CurrentOpenMenu()->popups.front().menu;
    return HasBar(root) ? GetMenu(root) : nullptr;
}

// The item of `menu` (or its submenus) that opens `target`.
std::optional<Node> Opener(HWND root, HMENU menu, HMENU target, int depth = 0)
{
    // A depth-first search in which items are tried in order. Each item's whole submenu tree is
    // searched before the next item. Past 16 levels the search gives up, so a menu listed among
    // its own submenus cannot recurse without end.
    const MenuData* data = FindMenu(menu);
    if (!data || depth > 16)
        return std::nullopt;
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        const HMENU sub = data->items[i].submenu;
        if (sub == target)
            return Node::MenuItemOf(root, menu, int(i));
        if (sub)
            if (auto found = Opener(root, sub, target, depth + 1))
                return found;
    }
    return std::nullopt;
}

// Where the person is in the open menu: the highlighted item of each open menu.
int HighlightIn(HMENU menu)
{
    const std::optional<OpenMenuState> open = CurrentOpenMenu();
    if (!open)
        return -1;
    // Returns -1 for no highlight, and also when no menu is open or the menu is neither the bar
    // nor an open popup.
    if (open->bar == menu)
        return open->barSelected;
    for (const OpenMenuState::Popup& popup : open->popups)
        if (popup.menu == menu)
            return popup.selected;
    return -1;
}

// A menu counts as open only while it is one of the current popups; the bar itself never does.
bool IsOpen(HMENU menu)
{
    const std::optional<OpenMenuState> open = CurrentOpenMenu();
    if (!open)
        return false;
    for (const OpenMenuState::Popup& popup : open->popups)
        if (popup.menu == menu)
            return true;
    return false;
}

// The way from a window's bar down to an item: the bar item it lies under, and the labels of
// the items below that one, as the menu's picks take them.
struct BarPath {
    // The item's index on the bar; it stays -1 until the walk reaches the bar.
    int barIndex = -1;
    // Labels from the item just under the bar down to the node itself, each put at the front as
    // the walk climbs.
    std::vector<std::string> labels;
};
// Climbs through ParentOf until it leaves the menu items. It returns null if any item on the way
// has vanished, or if the walk never passed through the window's bar, as for an item of a context
// menu.
std::optional<BarPath> PathFromBar(const Node& node)
{
    BarPath path;
    const HMENU bar = GetMenu(node.window);
    for (Node at = node; at.kind == Node::Kind::MenuItem; at = menus::ParentOf(at)) {
        const MenuItem* item = ItemOf(at);
        if (!item)
            return std::nullopt;
        if (at.Menu() == bar)
            path.barIndex = at.col;
        else
            path.labels.insert(path.labels.begin(), ShownLabel(SplitMenuText(item->text).label));
    }
    return path.barIndex >= 0 ? std::optional(path) : std::nullopt;
}

// A shortcut as the bus writes it: "Ctrl+Shift+O" is "<Control><Shift>o".
std::string ShortcutKeys(const std::string& shortcut)
{
    std::string keys, rest = shortcut;
    const std::pair<const char*, const char*> modifiers[] = {{"Ctrl+", "<Control>"}, {"Shift+", "<Shift>"}, {"Alt+", "<Alt>"}};
    // Repeats until no prefix matches, so modifiers come off in any order. For example,
    // "Shift+Ctrl+O" gives "<Shift><Control>" with "O" left over.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [name, written] : modifiers)
            if (rest.compare(0, std::strlen(name), name) == 0) {
                keys += written;
                rest.erase(0, std::strlen(name));
                found = true;
            }
    }
    // Only the key after the modifiers is lowercased, so "Alt+F4" becomes "<Alt>f4".
    for (char& c : rest)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return keys + rest;
}

} // namespace

// Popup menus are windows of the system class "#32768". A longer class name is cut to 15
// characters and cannot match.
bool IsMenuWindow(HWND hwnd)
{
    char name[16] = {};
    return hwnd && GetClassName(hwnd, name, sizeof name) > 0 && std::strcmp(name, "#32768") == 0;
}

// A menu window is a root only when the open menu has no bar, as with a context menu, and this
// window shows the first popup. The windows of its submenus are not roots.
bool IsPopupMenuRoot(HWND hwnd)
{
    if (!IsMenuWindow(hwnd))
        return false;
    const std::optional<OpenMenuState> open = CurrentOpenMenu();
    return open && !open->bar && !open->popups.empty() && open->popups.front().window == hwnd;
}

bool HasBar(HWND hwnd)
{
    // Only a top-level window with a menu that FindMenu knows counts as having a bar.
    return hwnd && IsWindow(hwnd) && !(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) && FindMenu(GetMenu(hwnd));
}

bool Exists(const Node& node)
{
    if (!IsWindow(node.window))
        return false;
    // A bar exists while its window still has that same menu as its bar. An item also needs its
    // menu to be the root or to be reachable from it, so an item of a detached submenu reads as
    // gone.
    if (node.kind == Node::Kind::MenuBar)
        return HasBar(node.window) && GetMenu(node.window) == node.Menu();
    if (!ItemOf(node))
        return false;
    const HMENU root = RootMenu(node.window);
    return root && (node.Menu() == root || Opener(node.window, root, node.Menu()));
}

int ChildCount(const Node& node)
{
    // A window node has menu children only as a popup menu root, and then its children are the
    // items of the first popup.
    if (node.kind == Node::Kind::Window)
        return IsPopupMenuRoot(node.window) ? GetMenuItemCount(RootMenu(node.window)) : 0;
    if (node.kind == Node::Kind::MenuBar)
        return std::max(0, GetMenuItemCount(node.Menu()));
    const MenuItem* item = ItemOf(node);
    return item && item->submenu ? std::max(0, GetMenuItemCount(item->submenu)) : 0;
}

std::optional<Node> ChildAt(const Node& node, int index)
{
    // This range check also covers an item with no submenu, whose count is 0, which keeps the
    // submenu use on the last line valid.
    if (index < 0 || index >= menus::ChildCount(node))
        return std::nullopt;
    if (node.kind == Node::Kind::Window)
        return Node::MenuItemOf(node.window, RootMenu(node.window), index);
    if (node.kind == Node::Kind::MenuBar)
        return Node::MenuItemOf(node.window, node.Menu(), index);
    return Node::MenuItemOf(node.window, ItemOf(node)->submenu, index);
}

Node ParentOf(const Node& node)
{
    if (node.kind == Node::Kind::MenuBar)
        return Node::Of(node.window);
    // Items of the root menu hang from the menu window for a popup root, or from a bar node
    // otherwise. Deeper items hang from their opener, and an item that no path reaches falls back
    // to the window.
    const HMENU root = RootMenu(node.window);
    if (node.Menu() == root)
        return IsMenuWindow(node.window) ? Node::Of(node.window) : Node::MenuBarOf(node.window, root);
    if (auto opener = Opener(node.window, root, node.Menu()))
        return *opener;
    return Node::Of(node.window);
}

Role RoleOf(const Node& node)
{
    if (node.kind == Node::Kind::MenuBar)
        return Role::MenuBar;
    if (node.kind == Node::Kind::Window)
        return Role::Menu;
    const MenuItem* item = ItemOf(node);
    // An item whose index is no longer valid still reports as a plain menu item.
    if (!item)
        return Role::MenuItem;
    if (item->IsSeparator())
        return Role::Separator;
    if (item->submenu)
        return Role::Menu;
    // Only a checked item is a check menu item; an unchecked item reads as a plain one.
    return item->flags & MF_CHECKED ? Role::CheckMenuItem : Role::MenuItem;
}

std::string NameOf(const Node& node)
{
    const MenuItem* item = node.kind == Node::Kind::MenuItem ? ItemOf(node) : nullptr;
    // The label part of the text goes through ShownLabel and is converted from code page 1251 to
    // UTF-8. Separators and non-item nodes get an empty name.
    return item && !item->IsSeparator() ? Cp1251ToUtf8(ShownLabel(SplitMenuText(item->text).label)) : std::string();
}

StateSet StatesOf(const Node& node, bool windowEnabled)
{
    StateSet states;
    const bool shown = IsWindowVisible(node.window);
    if (node.kind == Node::Kind::MenuBar)
        return states.Add(State::Enabled, windowEnabled).Add(State::Sensitive, windowEnabled).Add(State::Visible, shown).Add(State::Showing, shown);
    const MenuItem* item = ItemOf(node);
    if (!item)
        return states;
    const bool enabled = windowEnabled && item->IsEnabled();
    // An item of the bar shows with its window, while an item in a submenu shows only while that
    // submenu is open.
    const bool showing = shown && (menus::ParentOf(node).kind != Node::Kind::MenuItem || IsOpen(node.Menu()));
    states.Add(State::Enabled, enabled).Add(State::Sensitive, enabled).Add(State::Visible).Add(State::Showing, showing);
    if (item->IsSeparator())
        return states;
    // The highlighted item of its menu is both selected and focused, matching the events the
    // tracker sends for menu items.
    const bool highlighted = HighlightIn(node.Menu()) == node.col;
    states.Add(State::Selectable).Add(State::Focusable).Add(State::Selected, highlighted).Add(State::Focused, highlighted);
    // Checkable is set only along with Checked, the same rule RoleOf follows.
    if (item->flags & MF_CHECKED)
        states.Add(State::Checkable).Add(State::Checked);
    if (item->submenu)
        states.Add(State::Expandable).Add(IsOpen(item->submenu) ? State::Expanded : State::Collapsed);
    return states;
}

CRect ExtentsOf(const Node& node)
{
    if (node.kind == Node::Kind::MenuBar) {
        const int count = GetMenuItemCount(node.Menu());
        const std::optional<CRect> first = MenuBarItemOnScreen(node.window, 0);
        if (!first)
            return CRect();
        CRect window;
        GetWindowRect(node.window, &window);
        CRect bar = *first;
        for (int i = 1; i < count; ++i)
            if (auto rect = MenuBarItemOnScreen(node.window, i))
                bar.UnionRect(bar, *rect);
        // The bar runs across the window's width, past its last item.
        bar.right = std::max(bar.right, window.right - (first->left - window.left));
        return bar;
    }
    const Node parent = menus::ParentOf(node);
    // Items of the bar are placed by the bar's layout and others by their open popup. An empty
    // rectangle comes back when no place is found.
    if (parent.kind == Node::Kind::MenuBar)
        return MenuBarItemOnScreen(node.window, node.col).value_or(CRect());
    return OpenMenuItemOnScreen(node.Menu(), node.col).value_or(CRect());
}

std::optional<Node> ItemAt(HWND window, CPoint screen)
{
    if (IsMenuWindow(window)) {
        const std::optional<OpenMenuState> open = CurrentOpenMenu();
        if (!open)
            return std::nullopt;
        // Keeps the same root the other functions use: the owner window for a bar menu, or the
        // first popup's window for a context menu.
        const HWND root = open->bar ? open->owner : open->popups.front().window;
        for (const OpenMenuState::Popup& popup : open->popups) {
            if (popup.window != window)
                continue;
            for (int i = 0; i < GetMenuItemCount(popup.menu); ++i)
                if (auto rect = OpenMenuItemOnScreen(popup.menu, i); rect && rect->PtInRect(screen))
                    return Node::MenuItemOf(root, popup.menu, i);
        }
        return std::nullopt;
    }
    if (!HasBar(window))
        return std::nullopt;
    for (int i = 0; i < GetMenuItemCount(GetMenu(window)); ++i)
        if (auto rect = MenuBarItemOnScreen(window, i); rect && rect->PtInRect(screen))
            return Node::MenuItemOf(window, GetMenu(window), i);
    return std::nullopt;
}

std::optional<Node> HighlightedItem()
{
    const std::optional<OpenMenuState> open = CurrentOpenMenu();
    if (!open)
        return std::nullopt;
    const HWND root = open->bar ? open->owner : open->popups.empty() ? nullptr : open->popups.front().window;
    // The deepest popup with a highlight wins, so the node is the item the person is on rather
    // than the item that opened its menu. The bar's item counts only when no popup has a
    // highlight.
    for (auto it = open->popups.rbegin(); it != open->popups.rend(); ++it)
        if (it->selected >= 0)
            return Node::MenuItemOf(root, it->menu, it->selected);
    if (open->bar && open->barSelected >= 0)
        return Node::MenuItemOf(root, open->bar, open->barSelected);
    return std::nullopt;
}

std::vector<ActionInfo> ActionsOf(const Node& node)
{
    const MenuItem* item = node.kind == Node::Kind::MenuItem ? ItemOf(node) : nullptr;
    if (!item || item->IsSeparator())
        return {};
    const MenuText text = SplitMenuText(item->text);
    const char mnemonic = MnemonicOf(text.label);
    // The key binding is three parts split by ';': the lowercased mnemonic, an empty middle part,
    // and the shortcut. For example, mnemonic 'O' with "Ctrl+O" gives "o;;<Control>o".
    std::string keys = mnemonic ? std::string(1, char(std::tolower(static_cast<unsigned char>(mnemonic)))) : std::string();
    keys += ";;" + (text.accelerator.empty() ? std::string() : ShortcutKeys(text.accelerator));
    return {{"click", item->submenu ? "Opens the menu" : "Chooses the command", keys}};
}

bool DoAction(const Node& node)
{
    const MenuItem* item = ItemOf(node);
    // A separator, a disabled item or a vanished item is refused at once.
    if (!item || item->IsSeparator() || !item->IsEnabled() || !menus::Exists(node))
        return false;
    // In the open menu the item is picked as Enter on it picks it; a closed bar menu is opened
    // and walked down to the item as a person would, so that what the menu would not let a
    // person choose (a disabled command) is not chosen either.
    const HMENU menu = node.Menu();
    const int position = node.col;
    // The pick runs later through the Automation queue, so true means only that it was queued.
    if (CurrentOpenMenu()) {
        Automation::Instance().Queue("menu item from assistive technology", [menu, position] { PickOpenMenuItemAt(menu, position); });
        return true;
    }
    // A context menu that has already closed cannot be reopened from here.
    if (IsMenuWindow(node.window))
        return false;
    const std::optional<BarPath> path = PathFromBar(node);
    if (!path)
        return false;
    const HWND window = node.window;
    Automation::Instance().Queue("menu from assistive technology", [window, path = *path] {
        // By the time the queued work runs, the window may be gone or another menu open; then it
        // does nothing.
        if (!IsWindow(window) || CurrentOpenMenu())
            return;
        // The labels are queued before TrackMenuBar opens the bar's menu at barIndex, whose
        // submenus they walk down.
        if (!path.labels.empty())
            QueueMenuPicks(path.labels);
        TrackMenuBar(window, path.barIndex, TRUE);
    });
    return true;
}

} // namespace platform::access::menus
