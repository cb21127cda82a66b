/*
 * Keeps each dropped file list in one movable global memory block: a DropHeader with the drop
 * point and the item count, then each item's bytes followed by a NUL. DropFilesFromOutside builds
 * the block for the window that FilesTargetAt picks and posts it with WM_DROPFILES. The DragQuery
 * functions parse it again through ItemsOf on every call, and DragFinish frees it, so the HDROP
 * cannot be read after DragFinish.
 */
#include "DropFiles.h"

#include <cstring>

#include "EventLog.h"
#include "OleDropTarget.h"
#include "WinApi.h"
#include "WindowManager.h"
#include "WindowTable.h"

namespace {

// The list's block: where it was dropped, then the items, each with its NUL.
struct DropHeader {
    // The drop point, in the client coordinates of the window the block was posted to.
    POINT point;
    // Bounds how many strings are read, even when more bytes follow in the block.
    UINT count;
};

std::vector<std::string> ItemsOf(HDROP drop, POINT* point)
{
    std::vector<std::string> items;
    HGLOBAL block = reinterpret_cast<HGLOBAL>(drop);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    const std::size_t size = GlobalSize(block);
    // A block that cannot be locked or is shorter than the header yields no items and leaves
    // `point` untouched.
    if (!bytes || size < sizeof(DropHeader)) {
        GlobalUnlock(block);
        return items;
    }
    DropHeader header;
    std::memcpy(&header, bytes, sizeof header);
    if (point)
        *point = header.point;
    // Parsing stops at `count` items, at the end of the block, or at an item with no NUL, so a
    // cut-off block still gives the whole items before the cut. For example, a header with count 2
    // followed by "a\0bc\0" gives "a" and "bc".
    for (std::size_t at = sizeof header; at < size && items.size() < header.count;) {
        const char* end = static_cast<const char*>(std::memchr(bytes + at, '\0', size - at));
        if (!end)
            break;
        items.emplace_back(bytes + at, end);
        at = std::size_t(end - bytes) + 1;
    }
    GlobalUnlock(block);
    return items;
}

BOOL TakesInputNow(HWND hwnd)
{
    // Walks up through parents only while the window is a child, so a disabled ancestor up to the
    // top-level window, and none beyond it, stops input.
    for (HWND h = hwnd; h; h = (GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
        if (!IsWindowEnabled(h))
            return FALSE;
    return TRUE;
}

} // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    if (!IsWindow(hwnd))
        return;
    const LONG_PTR style = GetWindowLongPtr(hwnd, GWL_EXSTYLE);
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, accept ? (style | WS_EX_ACCEPTFILES) : (style & ~LONG_PTR(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    const std::vector<std::string> items = ItemsOf(drop, nullptr);
    if (index == 0xFFFFFFFF)
        return UINT(items.size());
    if (index >= items.size())
        return 0;
    const std::string& item = items[index];
    if (!buffer)
        return UINT(item.size());
    // A zero size leaves no room even for the NUL, so nothing is written.
    if (size == 0)
        return 0;
    const std::size_t copied = std::min<std::size_t>(item.size(), size - 1);
    std::memcpy(buffer, item.data(), copied);
    buffer[copied] = '\0';
    return UINT(copied);
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    POINT at{};
    // When the block cannot be read, the point stays (0,0) and the call still returns TRUE.
    ItemsOf(drop, &at);
    if (point)
        *point = at;
    return TRUE;
}

void DragFinish(HDROP drop) { GlobalFree(reinterpret_cast<HGLOBAL>(drop)); }

namespace platform {

HWND FilesTargetAt(CPoint screen, HWND topLevel)
{
    // The top-level window the display reports is searched first; the point is only looked up
    // among all windows when it gives no window.
    HWND hwnd = topLevel && IsWindow(topLevel) ? WindowFromPointIn(topLevel, screen) : nullptr;
    if (!hwnd)
        hwnd = WindowFromPoint(screen);
    for (HWND h = hwnd; h; h = (GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr) {
        HWND registered = nullptr;
        // A window with its own registered drop target blocks the search, so files never reach an
        // ancestor that accepts them.
        if (DropTargetAt(h, &registered) && registered == h)
            return nullptr;
        if (GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
            return TakesInputNow(h) ? h : nullptr;
    }
    return nullptr;
}

BOOL DropFilesFromOutside(CPoint screen, const std::vector<std::string>& items, HWND topLevel)
{
    HWND target = FilesTargetAt(screen, topLevel);
    if (!target)
        return FALSE;
    // For example, the items "ab" and "c" need sizeof(DropHeader) + 3 + 2 bytes.
    std::size_t size = sizeof(DropHeader);
    for (const std::string& item : items)
        size += item.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes)
        return FALSE;
    // Stored in the target's client coordinates, which is what DragQueryPoint reports.
    POINT client = screen;
    ScreenToClient(target, &client);
    const DropHeader header{client, UINT(items.size())};
    std::memcpy(bytes, &header, sizeof header);
    std::size_t at = sizeof header;
    for (const std::string& item : items) {
        std::memcpy(bytes + at, item.c_str(), item.size() + 1);
        at += item.size() + 1;
    }
    GlobalUnlock(block);
    EventLog::Instance().Add("drop of " + std::to_string(items.size()) + " file(s) from another program -> " +
                             WindowTable::Describe(target));
    // When the post fails, no one will receive the block, so it is freed here; once posted, the
    // receiver or the default processing frees it with DragFinish.
    if (!PostMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) {
        GlobalFree(block);
        return FALSE;
    }
    return TRUE;
}

} // namespace platform
