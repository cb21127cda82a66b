#include "WindowSystem.h"

#include "../core/ScreenArea.h"

#include "../gdi/SysColors.h"
#include "Clipboard.h"
#include "Composition.h"
#include "Ole.h"
#include "EventLog.h"
#include "InputState.h"
#include "Menu.h"
#include "MenuTable.h"
#include "MenuTracking.h"
#include "MessageBoxScript.h"
#include "MessageQueue.h"
#include "PrimarySelection.h"
#include "Pump.h"
#include "SystemMetrics.h"
#include "TimerTable.h"
#include "WinApi.h"
#include "WindowTable.h"

namespace platform {

void ResetWindowSystem()
{
    // Windows are destroyed with their messages, so their objects clean up as usual; a window
    // made while another is destroyed is caught by the next pass.
    for (int pass = 0; pass < 4 && !WindowTable::Instance().TopLevel().empty(); ++pass) {
        const std::vector<HWND> windows = WindowTable::Instance().TopLevel();
        for (HWND hwnd : windows)
            DestroyWindow(hwnd);
    }
    MenuTable::Instance().Clear();
    ClearMenuPicks();
    ResetAccelerators();
    MessageQueue::Instance().Reset();
    InputState::Instance().Reset();
    TimerTable::Instance().Reset();
    Clipboard::Instance().Reset();
    PrimarySelection::Instance().Reset();
    Composition::Instance().Reset();
    ResetOle();
    DesktopSettings::Instance().Reset();
    ScreenArea::Current().Reset();
    ResetSysColors();
    MessageBoxScript::Instance().Reset();
    SetProgramEnding(nullptr);
    EventLog::Instance().Clear();
}

} // namespace platform
