// What the host does for a command at its prompt and for the same act in its windows alike, so
// that a menu, a view and a typed command reach the plug-ins through one path (the plug-ins'
// menu items are picked through PluginMenu.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Collections.h"

namespace refhost {

class Host;
struct Planet;

// The race table's rows of the current game, each passed through every plug-in that asked for
// it, and the cells a person is shown of each row.
std::vector<CStringArray> RaceTableRows(Host& host);
struct RaceTableColumn {
    int cell;
    const char* title;
};
inline constexpr RaceTableColumn kRaceTableColumns[] = {
    {0, "Race"}, {8, "Status"}, {17, "Custom1"}, {18, "Custom2"}, {19, "Custom3"},
};

// Selects a planet of the current game and tells the plug-ins (OnPlanetChanged with its record).
void SelectPlanet(Host& host, const Planet& planet);

// Makes a game current (with its own race, or the one given), tells the plug-ins (OnActivate)
// and shows it in the views. The problem when there is no such game.
std::optional<std::string> ActivateGame(Host& host, const std::string& game, const std::string& race);

// Reads a game data file into the host's games, and lists it among the recent files; the
// problem, naming the file as `shown`.
std::optional<std::string> LoadGames(Host& host, const std::string& path, const std::string& shown);
// Opens a game data file as a person does in the windows (File > Open, the recent files, a
// drop): it loads as LoadGames loads it, a problem is shown in a message box, and a file of
// several games asks which one to show.
void OpenGameDataFile(Host& host, const std::string& path);
// Items another program dropped on the main frame: one file of this computer opens as
// OpenGameDataFile opens it; several items, or one that is no file of this computer (a URI), are
// refused with a message box that says why.
void OpenDroppedFiles(Host& host, const std::vector<std::string>& items);

} // namespace refhost
