// Creating and destroying windows.
#include <algorithm>

#include "Clipboard.h"
#include "EventLog.h"
#include "Focus.h"
#include "InputState.h"
#include "MessageQueue.h"
#include "NonClient.h"
#include "TimerTable.h"
#include "WindowManager.h"
#include "WindowTable.h"
#include "Wnd.h"

namespace platform {

namespace {

HWND DesktopHandle() { return GetDesktopWindow(); }

// Where a top-level window goes when its creator leaves the choice to the system.
void ApplyDefaultPlacement(CREATESTRUCT& cs, BOOL overlapped)
{
    // The cascade counter is shared by all calls and advances only for overlapped windows left at
    // CW_USEDEFAULT, cycling through 8 offsets 22 pixels apart; for example, the tenth such window
    // sees cascade 9, and 9 % 8 = 1 places it at (22, 22).
    static int cascade = 0;
    if (cs.x == CW_USEDEFAULT) {
        // Child and popup windows left at the default position go to (0, 0) and do not move the
        // cascade on.
        const int step = overlapped ? (cascade++ % 8) * 22 : 0;
        cs.x = step;
        cs.y = step;
    }
    if (cs.cx == CW_USEDEFAULT) {
        // Only an overlapped window gets a default size, three quarters of the screen (1920 by
        // 1080 gives 1440 by 810); others get zero. cy is replaced only when cx was CW_USEDEFAULT.
        cs.cx = overlapped ? GetSystemMetrics(SM_CXSCREEN) * 3 / 4 : 0;
        cs.cy = overlapped ? GetSystemMetrics(SM_CYSCREEN) * 3 / 4 : 0;
    }
}

std::unique_ptr<WindowRecord> MakeRecord(const CREATESTRUCT& cs, std::shared_ptr<const WindowClass> windowClass)
{
    auto record = std::make_unique<WindowRecord>();
    record->windowClass = std::move(windowClass);
    record->proc = record->windowClass->info.lpfnWndProc;
    // The record starts hidden and in the normal state so that ShowInitially, going through
    // ShowWindow, sees a real change and sends the show and size messages; ChangeShowState and
    // MakeVisible do nothing for a state the record already has.
    record->style = DWORD(cs.style) & ~DWORD(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    record->exStyle = cs.dwExStyle;
    const BOOL child = (cs.style & WS_CHILD) != 0;
    // A child's hMenu carries its control id; a top-level window keeps id 0.
    record->id = child ? reinterpret_cast<UINT_PTR>(cs.hMenu) : 0;
    // A child gets a parent; a top-level window created with a non-desktop parent is instead owned
    // by that parent's top-level root.
    if (child)
        record->parent = cs.hwndParent;
    else if (cs.hwndParent && cs.hwndParent != DesktopHandle())
        record->owner = WindowTable::Instance().Root(cs.hwndParent);
    // A negative width or height gives an empty rectangle, not an inverted one.
    record->rect = CRect(cs.x, cs.y, cs.x + std::max(0, cs.cx), cs.y + std::max(0, cs.cy));
    record->normalRect = record->rect;
    // This is the baseline that the first ApplyWindowRect compares against to decide on WM_SIZE
    // and WM_MOVE.
    record->laidOutClient = ClientAreaInWindow(*record);
    record->surface.ResizeLogical(record->rect.Size(), DeviceScale::Screen());
    return record;
}

void ShowInitially(HWND hwnd, LONG style)
{
    if (!(style & WS_VISIBLE))
        return;
    const BOOL child = (style & WS_CHILD) != 0;
    if (style & WS_MAXIMIZE)
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (style & WS_MINIMIZE)
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else
        ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
}

} // namespace

HWND CreateWindowFor(CREATESTRUCT& cs, CWnd* object, BOOL* attached)
{
    if (attached)
        *attached = FALSE;
    // A class name that is an atom (IS_INTRESOURCE) is logged as "?" rather than read as a string.
    auto windowClass = WindowClassRegistry::Instance().Find(cs.lpszClass);
    if (!windowClass) {
        EventLog::Instance().Add(std::string("create window: no class '") +
                                 (cs.lpszClass && !IS_INTRESOURCE(cs.lpszClass) ? cs.lpszClass : "?") + "'");
        return nullptr;
    }
    const BOOL child = (cs.style & WS_CHILD) != 0;
    if (cs.hwndParent == DesktopHandle())
        cs.hwndParent = nullptr;
    // A child window needs a live parent; a desktop parent was cleared just above.
    if (child && !IsWindow(cs.hwndParent))
        return nullptr;
    // Overlapped here means neither WS_CHILD nor WS_POPUP.
    ApplyDefaultPlacement(cs, !child && !(cs.style & WS_POPUP));
    // A window the user can size starts no smaller than the user could make it.
    if (cs.style & WS_THICKFRAME) {
        // This runs after default placement, so a sizable popup given a default size of 0 is
        // raised to the minimum tracking size as well.
        cs.cx = std::max(cs.cx, GetSystemMetrics(SM_CXMINTRACK));
        cs.cy = std::max(cs.cy, GetSystemMetrics(SM_CYMINTRACK));
    }

    // The table owns the record and assigns its handle; the window enters the z-order at the top
    // before any message is sent.
    WindowRecord& record = WindowTable::Instance().Add(MakeRecord(cs, windowClass));
    HWND hwnd = record.handle;
    WindowTable::Instance().PlaceInZOrder(record, HWND_TOP);
    // From here *attached is TRUE, so a failure further on reaches the object through the destroy
    // messages rather than through the caller.
    if (object) {
        record.object = object;
        object->m_hWnd = hwnd;
        if (attached)
            *attached = TRUE;
    }
    // WM_NCCREATE returning 0 or WM_CREATE returning -1 aborts creation; DestroyWindow still sends
    // WM_DESTROY and WM_NCDESTROY to whatever handlers saw the creation.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A handler may have destroyed the window during WM_NCCREATE or WM_CREATE.
    if (!IsWindow(hwnd))
        return nullptr;
    // The record is looked up again because handlers may have changed it; forceSize makes WM_SIZE
    // and WM_MOVE go out once after WM_CREATE even when nothing changed.
    ApplyWindowRect(hwnd, FindWindowRecord(hwnd)->rect, SIZE_RESTORED, TRUE);
    ShowInitially(hwnd, cs.style);
    // Showing sends messages whose handlers may destroy the window.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

static void ForgetWindow(HWND hwnd)
{
    // A window's menu bar goes with it.
    if (WindowRecord* record = FindWindowRecord(hwnd); record && record->menu)
        DestroyMenu(record->menu);
    if (WindowRecord* record = FindWindowRecord(hwnd); record && record->systemMenu)
        DestroyMenu(record->systemMenu);
    // Timers, queued messages, clipboard ties and input state naming the handle are dropped before
    // the record goes, so none of them refer to a handle that no longer exists.
    TimerTable::Instance().KillAll(hwnd);
    MessageQueue::Instance().RemoveWindowMessages(hwnd);
    Clipboard::Instance().WindowDestroyed(hwnd);
    auto& input = InputState::Instance();
    for (HWND* slot : {&input.focus, &input.capture, &input.active})
        if (*slot == hwnd)
            *slot = nullptr;
    ForgetTemporaryWindow(hwnd);
    // Removal comes last because each step above still looks the window up by its handle.
    WindowTable::Instance().Remove(hwnd);
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
static void DestroyTree(HWND hwnd)
{
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (WindowRecord* record = FindWindowRecord(hwnd)) {
        // The children are copied because destroying them may change the parent's list while it is
        // being walked.
        const std::vector<HWND> children = record->children;
        for (HWND child : children)
            if (WindowRecord* c = FindWindowRecord(child); c && !c->destroying) {
                // Marking the child first makes a DestroyWindow call on it from a handler return
                // FALSE, so it is not destroyed twice.
                c->destroying = TRUE;
                DestroyTree(child);
            }
    }
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    ForgetWindow(hwnd);
}

} // namespace platform

using platform::FindWindowRecord;
using platform::WindowTable;

HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = LONG(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = instance;
    cs.lpCreateParams = param;
    return platform::CreateWindowFor(cs, nullptr);
}

BOOL DestroyWindow(HWND hwnd)
{
    platform::WindowRecord* record = FindWindowRecord(hwnd);
    // A second call while the window is already being destroyed returns FALSE, which stops
    // re-entrant destruction from message handlers.
    if (!record || record->destroying)
        return FALSE;
    record->destroying = TRUE;
    // Windows owned by this one go first, as they cannot outlive their owner.
    std::vector<HWND> owned;
    // Owned windows are collected first and destroyed afterwards, because each destruction changes
    // the top-level list.
    for (HWND top : WindowTable::Instance().TopLevel())
        if (platform::WindowRecord* r = FindWindowRecord(top); r && r->owner == hwnd)
            owned.push_back(top);
    for (HWND w : owned)
        DestroyWindow(w);
    // Destroying owned windows runs their handlers, which may already have destroyed this window.
    if ((record = FindWindowRecord(hwnd))) {
        record->style &= ~DWORD(WS_VISIBLE);
        // What a child showed on a display is shown anew from what lies under it.
        if (record->parent && !record->shownAt.IsRectEmpty())
            if (platform::WindowRecord* root = FindWindowRecord(WindowTable::Instance().Root(hwnd)))
                root->surface.Touch(record->shownAt);
    }
    platform::LeaveWindow(hwnd, TRUE);
    platform::DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindowRecord(hwnd) != nullptr; }
