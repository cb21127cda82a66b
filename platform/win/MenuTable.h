// Every menu that exists, by handle: its items in order. Only the window layer's menu code
// touches it; everyone else goes through the menu functions of WinApi.h and CMenu.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "WinConstants.h"

namespace platform {

struct MenuItem {
    UINT flags = 0;          // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_DEFAULT
    UINT id = 0;             // the command; 0 for a separator and a submenu
    HMENU submenu = nullptr; // set with MF_POPUP
    std::string text;        // as given: "&Open game data...\tCtrl+O"

    BOOL IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    BOOL IsEnabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }
    BOOL HasSubmenu() const { return submenu != nullptr; }
};

struct MenuData {
    HMENU handle = nullptr;
    BOOL popup = FALSE;       // made by CreatePopupMenu
    HWND barOf = nullptr;     // the window whose menu bar this is
    std::vector<MenuItem> items;
};

class MenuTable {
public:
    static MenuTable& Instance();

    HMENU Create(BOOL popup);
    // Null for a handle that names no living menu.
    MenuData* Find(HMENU handle) const;
    // Destroys the menu and its submenus.
    BOOL Destroy(HMENU handle);
    // The menu that holds an item, and its index: by position in `menu`, or by command id in
    // `menu` and its submenus (depth first, as the classic lookup goes).
    MenuData* Locate(HMENU menu, UINT item, UINT flags, int& index) const;
    // Forgets every menu (the window system's reset).
    void Clear();

private:
    std::unordered_map<HMENU, std::unique_ptr<MenuData>> m_menus;
    uintptr_t m_nextHandle = 0x20000;
};

inline MenuData* FindMenu(HMENU handle) { return MenuTable::Instance().Find(handle); }

} // namespace platform
