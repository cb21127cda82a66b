// Menus as data: the handle table and the functions that make, change and read menus, and a
// window's menu bar.
#include "MenuTable.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Menu.h"
#include "NonClient.h"
#include "WinApi.h"
#include "WindowManager.h"
#include "WindowTable.h"

namespace platform {

// Allocated once and never freed, so the table stays valid while static destructors run.
MenuTable& MenuTable::Instance()
{
    static MenuTable& table = *new MenuTable;
    return table;
}

HMENU MenuTable::Create(BOOL popup)
{
    auto data = std::make_unique<MenuData>();
    // Handles are counters, not addresses, starting at 0x20000 and advancing by 4. They serve only
    // as keys into m_menus and are not reused within a run.
    data->handle = reinterpret_cast<HMENU>(m_nextHandle);
    m_nextHandle += 4;
    data->popup = popup;
    HMENU handle = data->handle;
    m_menus.emplace(handle, std::move(data));
    return handle;
}

MenuData* MenuTable::Find(HMENU handle) const
{
    const auto found = m_menus.find(handle);
    return found == m_menus.end() ? nullptr : found->second.get();
}

BOOL MenuTable::Destroy(HMENU handle)
{
    const auto found = m_menus.find(handle);
    if (found == m_menus.end())
        return FALSE;
    // The entry leaves the map before anything else runs. The recursive destroys below, and
    // Clear's loop, then never meet this handle again, and a second Destroy of it returns FALSE.
    std::unique_ptr<MenuData> data = std::move(found->second);
    m_menus.erase(found);
    // The window whose bar or system menu this was loses its pointer, so it never holds a dead
    // handle.
    if (WindowRecord* window = FindWindowRecord(data->barOf)) {
        if (window->menu == handle)
            window->menu = nullptr;
        if (window->systemMenu == handle)
            window->systemMenu = nullptr;
    }
    ForgetTemporaryMenu(handle);
    // Submenus are destroyed with their parent. One already destroyed just returns FALSE.
    for (const MenuItem& item : data->items)
        if (item.submenu)
            Destroy(item.submenu);
    return TRUE;
}

MenuData* MenuTable::Locate(HMENU menu, UINT item, UINT flags, int& index) const
{
    MenuData* data = Find(menu);
    if (!data)
        return nullptr;
    // By position, the index is range-checked only in `menu` itself; submenus are not searched.
    if (flags & MF_BYPOSITION) {
        index = int(item);
        return index >= 0 && index < int(data->items.size()) ? data : nullptr;
    }
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem& entry = data->items[i];
        // Submenu items and separators never match a command id. The search continues into a
        // submenu before the following items, so the first match in depth-first order wins.
        if (!entry.submenu && !entry.IsSeparator() && entry.id == item) {
            index = int(i);
            return data;
        }
        if (entry.submenu)
            if (MenuData* inner = Locate(entry.submenu, item, flags, index))
                return inner;
    }
    return nullptr;
}

void MenuTable::Clear()
{
    // The loop re-reads begin() each time, because Destroy also removes submenus from the map and
    // would invalidate an iterator.
    while (!m_menus.empty())
        Destroy(m_menus.begin()->first);
}

} // namespace platform

using platform::FindMenu;
using platform::MenuData;
using platform::MenuItem;
using platform::MenuTable;

namespace {

// A submenu may sit in one place only, and never inside itself.
BOOL Contains(HMENU menu, HMENU inner)
{
    // A menu counts as containing itself, so adding a menu to itself is refused too.
    if (menu == inner)
        return TRUE;
    const MenuData* data = FindMenu(menu);
    if (!data)
        return FALSE;
    for (const MenuItem& item : data->items)
        if (item.submenu && Contains(item.submenu, inner))
            return TRUE;
    return FALSE;
}

std::optional<MenuItem> MakeItem(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text)
{
    MenuItem item;
    // Only state bits are stored. Request bits such as MF_BYPOSITION and MF_STRING are dropped.
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_DEFAULT);
    if (flags & MF_POPUP) {
        item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
        // Refused when the handle names no menu, or when the submenu already contains the target
        // menu, which would make a cycle.
        if (!FindMenu(item.submenu) || Contains(item.submenu, menu))
            return std::nullopt;
    } else if (!(flags & MF_SEPARATOR)) {
        // Only plain commands get an id; separators and submenus keep 0.
        item.id = UINT(idOrSubmenu);
    }
    // Separators keep no text, and a null text leaves it empty.
    if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    return item;
}

// The menu bar changed its items: the window's frame is painted anew.
void BarChanged(const MenuData& data)
{
    // A menu that is no window's bar marks nothing.
    if (platform::WindowRecord* window = platform::FindWindowRecord(data.barOf))
        window->frameNeeded = TRUE;
}

} // namespace

// The two creators differ only in MenuData::popup.
HMENU CreateMenu() { return MenuTable::Instance().Create(FALSE); }
HMENU CreatePopupMenu() { return MenuTable::Instance().Create(TRUE); }
BOOL DestroyMenu(HMENU menu) { return MenuTable::Instance().Destroy(menu); }
BOOL IsMenu(HMENU menu) { return FindMenu(menu) != nullptr; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text)
{
    MenuData* data = FindMenu(menu);
    if (!data)
        return FALSE;
    std::optional<MenuItem> item = MakeItem(menu, flags, idOrSubmenu, text);
    if (!item)
        return FALSE;
    data->items.push_back(std::move(*item));
    BarChanged(*data);
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text)
{
    // A position past the end, or (UINT)-1, appends.
    int index = 0;
    // By command, the item may sit in a submenu. The new item then goes into that submenu, before
    // the found item.
    MenuData* data = MenuTable::Instance().Locate(menu, position, flags & MF_BYPOSITION, index);
    if (!data) {
        data = FindMenu(menu);
        // A failed command lookup is an error. A failed position lookup becomes an append at the
        // end.
        if (!data || !(flags & MF_BYPOSITION))
            return FALSE;
        index = int(data->items.size());
    }
    // MakeItem checks for cycles against the menu that receives the item, which may be a submenu
    // of `menu`.
    std::optional<MenuItem> item = MakeItem(data->handle, flags, idOrSubmenu, text);
    if (!item)
        return FALSE;
    data->items.insert(data->items.begin() + index, std::move(*item));
    BarChanged(*data);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text)
{
    int index = 0;
    MenuData* data = MenuTable::Instance().Locate(menu, position, flags & MF_BYPOSITION, index);
    if (!data)
        return FALSE;
    std::optional<MenuItem> item = MakeItem(data->handle, flags, idOrSubmenu, text);
    if (!item)
        return FALSE;
    const HMENU old = data->items[std::size_t(index)].submenu;
    data->items[std::size_t(index)] = std::move(*item);
    // A submenu replaced by something else is destroyed. Keeping the same submenu handle keeps it
    // alive.
    if (old && old != data->items[std::size_t(index)].submenu)
        DestroyMenu(old);
    BarChanged(*data);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    int index = 0;
    MenuData* data = MenuTable::Instance().Locate(menu, position, flags & MF_BYPOSITION, index);
    if (!data)
        return FALSE;
    // Unlike DeleteMenu, the item's submenu survives and stays the caller's to use or destroy.
    data->items.erase(data->items.begin() + index);
    BarChanged(*data);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    int index = 0;
    MenuData* data = MenuTable::Instance().Locate(menu, position, flags & MF_BYPOSITION, index);
    if (!data)
        return FALSE;
    // The submenu handle is read before the erase and destroyed after it.
    const HMENU submenu = data->items[std::size_t(index)].submenu;
    data->items.erase(data->items.begin() + index);
    BarChanged(*data);
    if (submenu)
        DestroyMenu(submenu);
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    int index = 0;
    MenuData* data = MenuTable::Instance().Locate(menu, item, flags & MF_BYPOSITION, index);
    if (!data)
        return UINT(-1);
    MenuItem& entry = data->items[std::size_t(index)];
    // Returns the old MF_GRAYED/MF_DISABLED bits, or -1 if the item is not found. Passing neither
    // bit enables the item.
    const UINT previous = entry.flags & (MF_GRAYED | MF_DISABLED);
    entry.flags = (entry.flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    // The bar's frame is repainted only when the enabled state actually changed.
    if (previous != (entry.flags & (MF_GRAYED | MF_DISABLED)))
        BarChanged(*data);
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    int index = 0;
    MenuData* data = MenuTable::Instance().Locate(menu, item, flags & MF_BYPOSITION, index);
    if (!data)
        return DWORD(-1);
    MenuItem& entry = data->items[std::size_t(index)];
    const DWORD previous = entry.flags & MF_CHECKED;
    // The bar is not repainted, since bar items draw no check mark.
    entry.flags = (entry.flags & ~UINT(MF_CHECKED)) | (flags & MF_CHECKED);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    int index = 0;
    MenuData* data = MenuTable::Instance().Locate(menu, item, flags & MF_BYPOSITION, index);
    if (!data)
        return UINT(-1);
    const MenuItem& entry = data->items[std::size_t(index)];
    UINT state = entry.flags;
    // A submenu's state carries its item count in the high byte, as the classic call gives it.
    if (const MenuData* inner = FindMenu(entry.submenu))
        state = (state & 0xFF) | MF_POPUP | (UINT(inner->items.size()) << 8);
    return state;
}

int GetMenuItemCount(HMENU menu)
{
    const MenuData* data = FindMenu(menu);
    return data ? int(data->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    const MenuData* data = FindMenu(menu);
    if (!data || position < 0 || position >= int(data->items.size()))
        return UINT(-1);
    const MenuItem& item = data->items[std::size_t(position)];
    // Submenu items give -1, while separators give their stored id, 0.
    return item.submenu ? UINT(-1) : item.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    const MenuData* data = FindMenu(menu);
    if (!data || position < 0 || position >= int(data->items.size()))
        return nullptr;
    return data->items[std::size_t(position)].submenu;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int bufferSize, UINT flags)
{
    int index = 0;
    const MenuData* data = MenuTable::Instance().Locate(menu, item, flags & MF_BYPOSITION, index);
    if (!data)
        return 0;
    const std::string& text = data->items[std::size_t(index)].text;
    // A null buffer or a non-positive size returns the full text length without copying.
    if (!buffer || bufferSize <= 0)
        return int(text.size());
    // One character is kept for the terminator. With bufferSize 4, "&Open" copies "&Op" and
    // returns 3. The text comes back as stored, with "&" and any tab.
    const std::size_t n = std::min<std::size_t>(text.size(), std::size_t(bufferSize - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

HMENU GetMenu(HWND hwnd)
{
    const platform::WindowRecord* record = platform::FindWindowRecord(hwnd);
    // Child windows have no menu bar.
    return record && !(record->style & WS_CHILD) ? record->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    platform::WindowRecord* record = platform::FindWindowRecord(hwnd);
    MenuData* data = FindMenu(menu);
    // Refused for a missing or child window, an unknown non-null handle, or a menu that is already
    // another window's bar. A null menu removes the bar.
    if (!record || (record->style & WS_CHILD) || (menu && !data) || (data && data->barOf && data->barOf != hwnd))
        return FALSE;
    // The previous bar is detached but not destroyed.
    if (MenuData* old = FindMenu(record->menu))
        old->barOf = nullptr;
    record->menu = menu;
    if (data)
        data->barOf = hwnd;
    record->frameNeeded = TRUE;
    // The client area gives the bar its room (or takes it back); the window keeps its rectangle.
    platform::FrameChanged(hwnd);
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd)
{
    platform::WindowRecord* record = platform::FindWindowRecord(hwnd);
    if (!record || !record->menu)
        return FALSE;
    // Only marks the frame for repainting; returns FALSE when the window has no bar.
    record->frameNeeded = TRUE;
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    platform::WindowRecord* record = platform::FindWindowRecord(hwnd);
    if (!record)
        return nullptr;
    // Revert destroys the current system menu and returns null. The next call without revert
    // builds a fresh one.
    if (revert && record->systemMenu) {
        DestroyMenu(record->systemMenu);
        record->systemMenu = nullptr;
        record->frameNeeded = TRUE;
        return nullptr;
    }
    // Built lazily with a single Close item. Setting barOf lets Destroy clear systemMenu and makes
    // edits repaint the frame.
    if (!record->systemMenu) {
        record->systemMenu = CreatePopupMenu();
        AppendMenu(record->systemMenu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
        if (MenuData* data = FindMenu(record->systemMenu))
            data->barOf = hwnd;
    }
    return record->systemMenu;
}
