/*
 * Keeps the clipboard as a list of format and global-block pairs; a block handed to Set is marked
 * in GlobalMemory as owned by the clipboard, and is freed when its format is set again, on Empty,
 * or on an outside replacement. Changes are made between Open and Close, and one window at a time
 * may hold the clipboard open. Close tells the display backend of a change once per open. When a
 * display exists, Get, Has and Text ask it first, and it may answer through ReplaceFromOutside.
 * The free functions at the end send the usual API names to the single instance.
 */
#include "Clipboard.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Display.h"
#include "GlobalMemory.h"
#include "WinApi.h"

namespace platform {

Clipboard& Clipboard::Instance()
{
    // Made on the heap and never deleted, so the instance outlives the destructors of other
    // statics.
    static Clipboard& clipboard = *new Clipboard;
    return clipboard;
}

void Clipboard::Reset()
{
    FreeAll();
    m_open = FALSE;
    m_changed = FALSE;
    m_openedBy = m_owner = nullptr;
}

void Clipboard::FreeAll()
{
    for (auto& [format, memory] : m_data) {
        GlobalMemory::Instance().SetOwnedByClipboard(memory, FALSE);
        GlobalMemory::Instance().Free(memory);
    }
    m_data.clear();
}

BOOL Clipboard::Open(HWND hwnd)
{
    // The window that already holds it open may open it again and still get TRUE.
    if (m_open && m_openedBy != hwnd)
        return FALSE;
    m_open = TRUE;
    m_openedBy = hwnd;
    return TRUE;
}

BOOL Clipboard::Close()
{
    if (!m_open)
        return FALSE;
    m_open = FALSE;
    m_openedBy = nullptr;
    // Other programs hear of new contents once they are complete.
    if (std::exchange(m_changed, FALSE))
        if (DisplayBackend* display = CurrentDisplayBackend())
            display->ClipboardChanged();
    return TRUE;
}

BOOL Clipboard::Empty()
{
    if (!m_open)
        return FALSE;
    FreeAll();
    // The window that empties the clipboard becomes its owner; one opened with a null window
    // leaves no owner.
    m_owner = m_openedBy;
    m_changed = TRUE;
    return TRUE;
}

HANDLE Clipboard::Set(UINT format, HANDLE memory)
{
    // Nonzero formats and blocks that GlobalMemory knows are the only ones accepted.
    if (!m_open || !format || !GlobalMemory::Instance().IsBlock(memory))
        return nullptr;
    auto it = std::find_if(m_data.begin(), m_data.end(), [&](const auto& entry) { return entry.first == format; });
    if (it != m_data.end()) {
        // Setting the same block again for its format must not free the block that stays.
        if (it->second != memory) {
            GlobalMemory::Instance().SetOwnedByClipboard(it->second, FALSE);
            GlobalMemory::Instance().Free(it->second);
        }
        it->second = memory;
    } else {
        m_data.emplace_back(format, memory);
    }
    GlobalMemory::Instance().SetOwnedByClipboard(memory, TRUE);
    m_changed = TRUE;
    return memory;
}

HANDLE Clipboard::Find(UINT format) const
{
    auto it = std::find_if(m_data.begin(), m_data.end(), [&](const auto& entry) { return entry.first == format; });
    return it == m_data.end() ? nullptr : it->second;
}

HANDLE Clipboard::Get(UINT format)
{
    if (!m_open)
        return nullptr;
    // The display gets to bring in another program's contents before the local list is read.
    if (DisplayBackend* display = CurrentDisplayBackend())
        display->ClipboardWanted(format);
    return Find(format);
}

BOOL Clipboard::Has(UINT format)
{
    if (DisplayBackend* display = CurrentDisplayBackend())
        if (const auto offered = display->ClipboardOffers(format))
            return *offered;
    return Find(format) != nullptr;
}

UINT Clipboard::RegisterFormat(const char* name)
{
    if (!name || !*name)
        return 0;
    // The size is read before the insert, so the first name gets 0xC000 and the second 0xC001; a
    // name already known keeps the number it first got.
    auto [it, added] = m_formats.emplace(name, UINT(0xC000 + m_formats.size()));
    return it->second;
}

void Clipboard::WindowDestroyed(HWND hwnd)
{
    if (m_open && m_openedBy == hwnd)
        Close();
    if (m_owner == hwnd)
        m_owner = nullptr;
}

BOOL Clipboard::SetText(const std::string& text)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    // Fails while another window holds the clipboard open, and the new block is freed.
    if (!Open(nullptr)) {
        GlobalFree(memory);
        return FALSE;
    }
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    Empty();
    Set(CF_TEXT, memory);
    Close();
    return TRUE;
}

std::optional<std::string> Clipboard::Text()
{
    if (DisplayBackend* display = CurrentDisplayBackend())
        display->ClipboardWanted(CF_TEXT);
    HGLOBAL memory = Find(CF_TEXT);
    if (!memory)
        return std::nullopt;
    const char* bytes = static_cast<const char*>(GlobalLock(memory));
    const std::size_t size = GlobalSize(memory);
    // Stops at the first NUL, or at the block's end when there is none.
    std::string text(bytes, std::find(bytes, bytes + size, '\0'));
    GlobalUnlock(memory);
    return text;
}

void Clipboard::ReplaceFromOutside(const std::optional<std::string>& text)
{
    FreeAll();
    m_owner = nullptr;
    if (!text)
        return;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text->size() + 1);
    if (!memory)
        return;
    std::memcpy(GlobalLock(memory), text->c_str(), text->size() + 1);
    GlobalUnlock(memory);
    m_data.emplace_back(UINT(CF_TEXT), memory);
    // m_changed stays unset, so a later Close does not report this change back to the display.
    GlobalMemory::Instance().SetOwnedByClipboard(memory, TRUE);
}

} // namespace platform

using platform::Clipboard;

BOOL OpenClipboard(HWND owner) { return Clipboard::Instance().Open(owner); }
BOOL CloseClipboard() { return Clipboard::Instance().Close(); }
BOOL EmptyClipboard() { return Clipboard::Instance().Empty(); }
HANDLE SetClipboardData(UINT format, HANDLE memory) { return Clipboard::Instance().Set(format, memory); }
HANDLE GetClipboardData(UINT format) { return Clipboard::Instance().Get(format); }
BOOL IsClipboardFormatAvailable(UINT format) { return Clipboard::Instance().Has(format); }
int CountClipboardFormats() { return Clipboard::Instance().Count(); }
HWND GetClipboardOwner() { return Clipboard::Instance().Owner(); }
UINT RegisterClipboardFormat(LPCTSTR name) { return Clipboard::Instance().RegisterFormat(name); }
