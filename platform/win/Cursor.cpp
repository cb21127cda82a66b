/*
 * Standard cursors are their resource numbers cast to handles, so CursorName can map a handle back
 * to a name for the display. The current cursor, the pointer position, its confinement and the key
 * states live in InputState. SetCursor tells the display backend whenever the cursor changes.
 */
#include "Cursor.h"

#include <iterator>

#include "Display.h"
#include "InputState.h"
#include "Ole.h"
#include "WinApi.h"

namespace platform {

namespace {

struct StandardCursor {
    LPCTSTR id;
    const char* name;
};

const StandardCursor kStandardCursors[] = {
    {IDC_ARROW, "IDC_ARROW"},   {IDC_IBEAM, "IDC_IBEAM"},       {IDC_WAIT, "IDC_WAIT"},
    {IDC_CROSS, "IDC_CROSS"},   {IDC_UPARROW, "IDC_UPARROW"},   {IDC_SIZE, "IDC_SIZE"},
    {IDC_ICON, "IDC_ICON"},     {IDC_SIZENWSE, "IDC_SIZENWSE"}, {IDC_SIZENESW, "IDC_SIZENESW"},
    {IDC_SIZEWE, "IDC_SIZEWE"}, {IDC_SIZENS, "IDC_SIZENS"},     {IDC_SIZEALL, "IDC_SIZEALL"},
    {IDC_NO, "IDC_NO"},         {IDC_HAND, "IDC_HAND"},         {IDC_APPSTARTING, "IDC_APPSTARTING"},
    {IDC_HELP, "IDC_HELP"},
    // The window system's own: the feedback of a drag.
    {MAKEINTRESOURCE(32760), "drag-move"}, {MAKEINTRESOURCE(32761), "drag-copy"},
};

} // namespace

std::string CursorName(HCURSOR cursor)
{
    if (!cursor)
        return "none";
    for (const auto& standard : kStandardCursors)
        if (reinterpret_cast<HCURSOR>(const_cast<char*>(standard.id)) == cursor)
            return standard.name;
    return "custom";
}

HCURSOR DragCursor(DWORD effect)
{
    // The copy bit wins: copy plus move gives the copy cursor. Any other nonzero effect gives the
    // move cursor, and no effect gives IDC_NO.
    const LPCTSTR id = (effect & DROPEFFECT_COPY) ? MAKEINTRESOURCE(32761)
                       : effect != DROPEFFECT_NONE ? MAKEINTRESOURCE(32760)
                                                   : IDC_NO;
    return reinterpret_cast<HCURSOR>(const_cast<char*>(id));
}

} // namespace platform

using platform::InputState;

// A standard cursor's handle is its resource number, so every module gets the same handle.
HCURSOR LoadStandardCursor(LPCTSTR name)
{
    // Ids are compared as pointers, so a name that is not one of the table's ids loads nothing.
    for (const auto& standard : platform::kStandardCursors)
        if (standard.id == name)
            return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
    return nullptr;
}

HCURSOR LoadCursor(HINSTANCE, LPCTSTR name) { return LoadStandardCursor(name); }

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = InputState::Instance().cursor;
    InputState::Instance().cursor = cursor;
    // The display is only told of real changes; setting the same cursor again stays silent.
    if (cursor != old)
        if (platform::DisplayBackend* display = platform::CurrentDisplayBackend())
            display->CursorChanged(cursor);
    return old;
}

HCURSOR GetCursor() { return InputState::Instance().cursor; }

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = InputState::Instance().pointer;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    auto& input = InputState::Instance();
    // The position is kept inside the confinement rectangle, if one is set.
    input.pointer = input.Confine(CPoint(x, y));
    return TRUE;
}

BOOL ClipCursor(const RECT* rect)
{
    auto& input = InputState::Instance();
    if (rect)
        input.confinement = CRect(*rect);
    else
        input.confinement.reset();
    // The pointer is pulled inside the new rectangle at once, not only at its next move.
    input.pointer = input.Confine(input.pointer);
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect)
{
    if (!rect)
        return FALSE;
    auto& input = InputState::Instance();
    *rect = input.confinement ? *input.confinement
                              : CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return TRUE;
}

static short KeyStateWord(int virtualKey)
{
    const auto& input = InputState::Instance();
    // The high bit means down and the low bit toggled: down and toggled gives 0x8001, a negative
    // short.
    unsigned value = input.IsKeyDown(virtualKey) ? 0x8000u : 0u;
    if (input.IsKeyToggled(virtualKey))
        value |= 1u;
    return static_cast<short>(value);
}

short GetKeyState(int virtualKey) { return KeyStateWord(virtualKey); }

// Both calls read the same recorded state, so they give the same answer.
short GetAsyncKeyState(int virtualKey) { return KeyStateWord(virtualKey); }

// A fixed 500 milliseconds.
UINT GetDoubleClickTime() { return 500; }
