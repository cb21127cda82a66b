/*
 * Registers the framework's window classes when asked. Each accessor fills a class record with the
 * default window procedure, the arrow cursor and a system colour background, registers it, and
 * returns the class name for creating windows.
 */
#include "FrameworkClasses.h"

#include "../gdi/SysColors.h"
#include "../win/WinApi.h"

namespace platform {

namespace {

LPCTSTR Register(const char* name, UINT style, int backgroundColour)
{
    WNDCLASS info;
    info.style = style;
    info.lpfnWndProc = ::DefWindowProc;
    info.hCursor = LoadStandardCursor(IDC_ARROW);
    // A system colour index plus one stands for that colour's brush in a class background.
    info.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(backgroundColour + 1));
    info.lpszClassName = name;
    AfxRegisterClass(&info);
    return name;
}

} // namespace

LPCTSTR FrameOrViewClass() { return Register("AfxFrameOrView", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW); }

LPCTSTR MdiClientClass() { return Register("MDICLIENT", 0, COLOR_APPWORKSPACE); }

LPCTSTR ControlBarClass() { return Register("AfxControlBar", CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE); }

} // namespace platform
