// The commands of the host's menu bar. What each one does is given to the host with
// Host::SetCommand by the part of refhost that owns it; a command nobody gave anything to is
// shown disabled. The menu bar itself is made in HostMenu.cpp.
//
//     host.SetCommand(kCommandViewRaces, [&] { OpenRaceTable(); });
//     host.SetCommand(kCommandOpenGameData, [&] { AskForGameData(); }, [&] { return !busy; });
#pragma once

#include "platform/framework/FrameworkIds.h"

namespace refhost {

enum HostCommand : UINT {
    kCommandOpenGameData = ID_FILE_OPEN, // File > Open game data... (Ctrl+O)
    kCommandSettings = 0x8101,           // File > Settings...
    kCommandExit = ID_APP_EXIT,          // File > Exit
    kCommandViewRaces = 0x8111,          // View > Races (view 51467)
    kCommandViewPlanets = 0x8112,        // View > Planets (view 1)
    kCommandViewFromTo = 0x8113,         // View > From/To list (view 51691)
    kCommandAbout = ID_APP_ABOUT,        // Help > About refhost
    // File > the game data files opened last (RecentFiles.h), the newest first.
    kCommandFirstRecentFile = 0x8120,
    // Plug-ins > the items the plug-ins registered for the host's own menu, in registration
    // order: the first is kCommandFirstPlugin.
    kCommandFirstPlugin = 0x8200,
    kCommandLastPlugin = 0x82FF,
};

} // namespace refhost
