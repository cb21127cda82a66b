// CMenu, and accelerator tables.
#include "Menu.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "MenuTable.h"
#include "Wnd.h"

namespace platform {

namespace {

// Objects made by FromHandle for menus that have none of their own.
std::unordered_map<HMENU, std::unique_ptr<CMenu>>& Temporaries()
{
    // These maps are made on the heap and never freed, so they stay usable during static
    // destruction.
    static auto& map = *new std::unordered_map<HMENU, std::unique_ptr<CMenu>>;
    return map;
}

// The CMenu objects that hold a menu, so that FromHandle gives the program's own object.
std::unordered_map<HMENU, CMenu*>& Permanent()
{
    static auto& map = *new std::unordered_map<HMENU, CMenu*>;
    return map;
}

} // namespace

void ForgetTemporaryMenu(HMENU menu)
{
    // The handle is cleared before erasing, so the temporary's destructor does not destroy the
    // menu.
    auto& map = Temporaries();
    if (const auto found = map.find(menu); found != map.end()) {
        found->second->m_hMenu = nullptr;
        map.erase(found);
    }
}

} // namespace platform

CMenu::~CMenu()
{
    // Detach comes first, so the owner entry is removed before the handle is destroyed.
    if (m_hMenu) {
        HMENU menu = Detach();
        ::DestroyMenu(menu);
    }
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    // The object that owns the handle wins. Otherwise one temporary is made per handle and reused
    // on later calls; a handle that is not a menu gives nullptr.
    if (!::IsMenu(menu))
        return nullptr;
    if (const auto found = platform::Permanent().find(menu); found != platform::Permanent().end())
        return found->second;
    auto& map = platform::Temporaries();
    auto& slot = map[menu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
    }
    return slot.get();
}

BOOL CMenu::Attach(HMENU menu)
{
    // Fails when this object already holds a menu, the handle is not a menu, or another object
    // owns it. Any temporary for the handle is dropped, so FromHandle then returns this object.
    if (m_hMenu || !::IsMenu(menu) || platform::Permanent().count(menu))
        return FALSE;
    platform::ForgetTemporaryMenu(menu);
    m_hMenu = menu;
    platform::Permanent()[menu] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    // The entry is erased only if it points at this object; a temporary is not listed there, so
    // detaching one only clears its handle.
    if (const auto found = platform::Permanent().find(menu); found != platform::Permanent().end() && found->second == this)
        platform::Permanent().erase(found);
    m_hMenu = nullptr;
    return menu;
}

// If creation fails, Attach's IsMenu check makes these return FALSE.
BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detach comes first, so no owner entry points at a destroyed handle.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text) { return ::AppendMenu(m_hMenu, flags, idOrSubmenu, text); }

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text)
{
    return ::InsertMenu(m_hMenu, position, flags, idOrSubmenu, text);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text)
{
    return ::ModifyMenu(m_hMenu, position, flags, idOrSubmenu, text);
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
UINT CMenu::CheckMenuItem(UINT item, UINT check) { return UINT(::CheckMenuItem(m_hMenu, item, check)); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
UINT CMenu::GetMenuItemCount() const { return UINT(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
// The submenu handle goes through FromHandle, giving the owner's object, a temporary, or nullptr
// when it is not a menu.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

int CMenu::GetMenuString(UINT item, LPTSTR buffer, int bufferSize, UINT flags) const
{
    return ::GetMenuString(m_hMenu, item, buffer, bufferSize, flags);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // The first call measures the text and the second fills a buffer one longer for the
    // terminator: length 5 gives a 6-byte buffer.
    const int length = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
    std::vector<char> buffer(std::size_t(length) + 1);
    ::GetMenuString(m_hMenu, item, buffer.data(), length + 1, flags);
    text = buffer.data();
    return length;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
}

// Accelerator tables.

namespace platform {

namespace {

struct AcceleratorTables {
    std::unordered_map<HACCEL, std::vector<ACCEL>> tables;
    // Handles come from a counter that steps by 4 for each table and is not reset, even by
    // ResetAccelerators, so a new table's handle never matches a destroyed one.
    uintptr_t next = 0x30000;
};

AcceleratorTables& Accelerators()
{
    static auto& tables = *new AcceleratorTables;
    return tables;
}

} // namespace

// Only the tables are cleared; the handle counter carries on.
void ResetAccelerators() { Accelerators().tables.clear(); }

} // namespace platform

HACCEL CreateAcceleratorTable(LPACCEL entries, int count)
{
    // A null array or a count of zero or less makes no table.
    if (!entries || count <= 0)
        return nullptr;
    auto& all = platform::Accelerators();
    HACCEL handle = reinterpret_cast<HACCEL>(all.next);
    all.next += 4;
    // The entries are copied, so the caller's array may go away afterwards.
    all.tables[handle] = std::vector<ACCEL>(entries, entries + count);
    return handle;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return platform::Accelerators().tables.erase(table) > 0; }

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg)
{
    const auto& tables = platform::Accelerators().tables;
    const auto found = tables.find(table);
    // Only key-down messages, for a live window and a known table, are translated.
    if (!msg || !IsWindow(hwnd) || found == tables.end() ||
        (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    // An entry's modifiers must match the held ones exactly, so a Ctrl+O entry does not fire for
    // Ctrl+Shift+O.
    const BYTE held = BYTE((GetKeyState(VK_SHIFT) < 0 ? FSHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? FCONTROL : 0) |
                           (GetKeyState(VK_MENU) < 0 ? FALT : 0));
    for (const ACCEL& entry : found->second) {
        // Entries without FVIRTKEY are skipped, and the first entry that matches wins.
        if (!(entry.fVirt & FVIRTKEY) || entry.key != msg->wParam || (entry.fVirt & (FSHIFT | FCONTROL | FALT)) != held)
            continue;
        // An item of the window's menu bar that is disabled sends nothing, as picking it would not;
        // its popup is brought up to date first, as if it opened.
        if (HMENU bar = GetMenu(hwnd)) {
            int index = 0;
            if (const platform::MenuData* popup = platform::MenuTable::Instance().Locate(bar, entry.cmd, MF_BYCOMMAND, index);
                popup && popup->handle != bar)
                SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->handle), 0);
            const UINT state = GetMenuState(bar, entry.cmd, MF_BYCOMMAND);
            // UINT(-1) means the command is not on the bar, so it is sent anyway; a disabled item
            // still counts as translated.
            if (state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED)))
                return 1;
        }
        // A high word of 1 marks the WM_COMMAND as coming from an accelerator.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
