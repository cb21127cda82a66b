// The main frame's menu bar: File, View, Plug-ins, Window and Help, the accelerators shown in
// it, and the commands of it that the host carries out itself (Exit, About, the plug-ins' items).
#include <algorithm>

#include "Host.h"
#include "HostCommands.h"
#include "PluginMenu.h"
#include "ProgramOptions.h"
#include "RecentFiles.h"

#include "platform/framework/MDIFrameWnd.h"
#include "platform/win/Menu.h"

namespace refhost {

namespace {

struct Entry {
    UINT id;       // 0 for a separator
    const char* text;
};

HMENU Popup(std::initializer_list<Entry> entries)
{
    HMENU menu = ::CreatePopupMenu();
    for (const Entry& entry : entries)
        ::AppendMenu(menu, entry.id ? MF_STRING : MF_SEPARATOR, entry.id, entry.text);
    return menu;
}

} // namespace

void Host::CreateMenuBar()
{
    HMENU bar = ::CreateMenu();
    ::AppendMenu(bar, MF_POPUP,
                 reinterpret_cast<UINT_PTR>(Popup({{kCommandOpenGameData, "&Open game data...\tCtrl+O"},
                                                   {kCommandSettings, "&Settings..."},
                                                   {0, nullptr},
                                                   {kCommandExit, "E&xit"}})),
                 "&File");
    ::AppendMenu(bar, MF_POPUP,
                 reinterpret_cast<UINT_PTR>(Popup({{kCommandViewRaces, "&Races"},
                                                   {kCommandViewPlanets, "&Planets"},
                                                   {kCommandViewFromTo, "&From/To list"}})),
                 "&View");
    // Every item the plug-ins registered for the host's own menu, in the order they came.
    HMENU plugins = ::CreatePopupMenu();
    const std::vector<PluginMenuItem> items = PluginMenuItems(*this, "main");
    for (std::size_t i = 0; i < items.size() && kCommandFirstPlugin + i <= kCommandLastPlugin; ++i) {
        const UINT id = UINT(kCommandFirstPlugin + i);
        // An ampersand of the plug-in's text is shown as it is, not as a mnemonic.
        std::string text;
        for (char c : items[i].text)
            text += c == '&' ? std::string("&&") : std::string(1, c);
        ::AppendMenu(plugins, MF_STRING, id, text.c_str());
        SetCommand(id, [this, item = items[i]] { PickPluginMenuItem(*this, item); });
    }
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(plugins), "&Plug-ins");
    // The Window menu's commands are the frame's own; the frame lists the document windows,
    // the plug-ins' among them, after them.
    HMENU window = Popup({{ID_WINDOW_CASCADE, "&Cascade"},
                          {ID_WINDOW_TILE_HORZ, "Tile &Horizontally"},
                          {ID_WINDOW_TILE_VERT, "Tile &Vertically"},
                          {ID_WINDOW_ARRANGE, "&Arrange Icons"}});
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({{kCommandAbout, "&About refhost"}})), "&Help");

    SetCommand(kCommandExit, [this] { RequestQuit(); });
    SetCommand(kCommandAbout, [this] {
        m_mainFrame->MessageBox(VersionText().c_str(),
                                "About refhost", MB_OK | MB_ICONINFORMATION);
    });

    // The bar takes its height from the client area; the frame grows by as much, so that what the
    // frame holds keeps its room.
    CRect before;
    m_mainFrame->GetClientRect(&before);
    ::SetMenu(m_mainFrame->GetSafeHwnd(), bar);
    ::SendMessage(m_mainFrame->m_hWndMDIClient, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(window));
    if (!m_mainFrame->IsZoomed()) {
        CRect frame, after;
        m_mainFrame->GetWindowRect(&frame);
        m_mainFrame->GetClientRect(&after);
        m_mainFrame->SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height() + before.Height() - after.Height(),
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    AddRecentFiles(*this);
    ACCEL accelerators[] = {{FVIRTKEY | FCONTROL, WORD('O'), WORD(kCommandOpenGameData)}};
    m_mainFrame->m_hAccelTable = ::CreateAcceleratorTable(accelerators, int(std::size(accelerators)));
    Idle();
}

} // namespace refhost
