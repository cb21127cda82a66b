// The menu loop: a window's menu bar or a popup menu, open while the person picks from it. Its
// popups are windows of the class "#32768" (topmost, never activated; on a display, popups that
// the window manager leaves alone). The loop is modal and takes its input from the queue like
// every loop: the pointer and the keys (arrows, Enter, Escape, letters) move in the menus, and
// automation actions queued meanwhile may pick an item by its text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MenuLayout.h"

class CDC;

namespace platform {

struct WindowRecord;

// Opens the menu bar of a window: at an item (its popup open, `byKey` selecting its first
// item), or with `item` -1 the bar alone selected (F10). Returns when the menu closes; the
// chosen command reaches the window as WM_COMMAND.
PLATFORM_API void TrackMenuBar(HWND hwnd, int item, BOOL byKey);
// The bar item a typed letter opens (Alt+letter); -1 when none.
PLATFORM_API int MenuBarItemForCharacter(HWND hwnd, char ch);
// Where a window's menu bar items are, in window coordinates.
std::vector<CRect> MenuBarItemRects(const WindowRecord& record);
void PaintMenuBar(CDC& dc, const WindowRecord& record);

// For the automation and the host: whether a menu is open now; the texts of the open menus,
// one line an item (the deepest menu last); and picking an item of the deepest open menu (or of
// the bar, when only the bar is selected) by its label as shown, without "&" and accelerator,
// compared without regard to case: a submenu opens, a command is chosen. The problem when there
// is no such item, or it is disabled.
PLATFORM_API BOOL MenuIsOpen();
PLATFORM_API std::vector<std::string> OpenMenuLines();
PLATFORM_API std::optional<std::string> PickOpenMenuItem(const std::string& label);
// Closes the open menu as Escape would all the way, choosing nothing.
PLATFORM_API void CloseOpenMenu();
// The screen point in the middle of a window's menu bar item whose label (as PickOpenMenuItem
// compares it) is `label`; nullopt when the bar has none.
PLATFORM_API std::optional<CPoint> MenuBarItemPoint(HWND hwnd, const std::string& label);
// Picks scripted ahead, as message boxes take scripted answers: the next menu that opens takes
// the next path, label by label (a submenu opens, the last item is chosen), right after the
// looks the observer runs. A label that is not there closes the menu and is told as missed.
PLATFORM_API void QueueMenuPicks(std::vector<std::string> labels);
PLATFORM_API std::size_t PendingMenuPicks();
PLATFORM_API void ClearMenuPicks();
struct MenuObserver {
    std::function<void()> opened;                          // a menu opened (looks may run)
    std::function<void(const std::string&)> missed;        // a scripted pick found no item
};
PLATFORM_API void SetMenuObserver(MenuObserver observer);
// For assistive technology: the menu open now as the person sees it, where its items lie, and
// picking one of them as Enter on it would.
struct OpenMenuState {
    HWND owner = nullptr;
    HMENU bar = nullptr;  // the owner's menu bar when the bar is in use; null for a popup menu
    int barSelected = -1;
    struct Popup {
        HMENU menu = nullptr;
        HWND window = nullptr;
        int selected = -1;
    };
    std::vector<Popup> popups;  // the outermost first
};
PLATFORM_API std::optional<OpenMenuState> CurrentOpenMenu();
// On the screen, or nullopt when the item is not shown: an item of a window's menu bar, an item
// of an open popup.
PLATFORM_API std::optional<CRect> MenuBarItemOnScreen(HWND hwnd, int index);
PLATFORM_API std::optional<CRect> OpenMenuItemOnScreen(HMENU menu, int index);
// An item of the open bar or of an open popup, as Enter on it: a submenu opens, an enabled
// command is chosen. FALSE when that menu is not open or the item is a separator or disabled.
PLATFORM_API BOOL PickOpenMenuItemAt(HMENU menu, int index);
// The items of a menu described one a line, for listings: "Open game data...  Ctrl+O",
// "(disabled)", "(checked)", "> " before a submenu's items, "----" for a separator.
PLATFORM_API std::vector<std::string> DescribeMenu(HMENU menu, int depth = 0);

} // namespace platform
