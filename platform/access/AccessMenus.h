// Menus as assistive technology reads them: a window's menu bar, the menus its items open and
// their items, and a popup menu while it is open. An item is known by the menu that holds it and
// its position there, and by its root: the window whose bar it descends from, or the open popup
// menu's first window. The popups of a bar's menus are not objects of their own: their items
// stand under the bar's item that opened them, as they are read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "AccessModel.h"

namespace platform::access::menus {

// A popup window of the open menu.
bool IsMenuWindow(HWND hwnd);
// The window of an open popup menu (not of a bar's menu): an object of its own, a menu.
bool IsPopupMenuRoot(HWND hwnd);
// Whether a window has a menu bar that is shown.
bool HasBar(HWND hwnd);

bool Exists(const Node& node);
int ChildCount(const Node& node);
std::optional<Node> ChildAt(const Node& node, int index);
Node ParentOf(const Node& node);
Role RoleOf(const Node& node);
std::string NameOf(const Node& node);
StateSet StatesOf(const Node& node, bool windowEnabled);
CRect ExtentsOf(const Node& node);
// The bar item or open popup item of `window` under a screen point.
std::optional<Node> ItemAt(HWND window, CPoint screen);
// The item the person is on in the open menu, if any.
std::optional<Node> HighlightedItem();
std::vector<ActionInfo> ActionsOf(const Node& node);
bool DoAction(const Node& node);

} // namespace platform::access::menus
