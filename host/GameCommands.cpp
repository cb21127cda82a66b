// Commands that load game data, make things happen in the host (events sent to the plug-ins)
// and show the host's views.
#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <ostream>

#include "Host.h"
#include "HostActions.h"
#include "RecentFiles.h"
#include "HostViews.h"
#include "Session.h"
#include "Words.h"

namespace refhost {

namespace {

using Result = std::optional<std::string>;

// Builds a header row of column titles plus one row per race from RaceTableRows. Each column is
// padded to its widest cell. The race-table command calls this only after needGame, so the current
// game is present.
void printRaceTable(Host& host)
{
    std::vector<std::vector<std::string>> cells(1);
    for (const RaceTableColumn& column : kRaceTableColumns)
        cells[0].push_back(column.title);
    for (const auto& row : RaceTableRows(host)) {
        cells.emplace_back();
        // A column whose cell index lies past the row's size shows as an empty cell.
        for (const RaceTableColumn& column : kRaceTableColumns)
            cells.back().push_back(column.cell < row.GetSize() ? Shown(row[column.cell]) : std::string());
    }
    // Each width is the longest text in its column, header included. For "Race" over "Ants" and
    // "Beetles" the width is 7.
    std::vector<std::size_t> widths(std::size(kRaceTableColumns), 0);
    for (const auto& line : cells)
        for (std::size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line[c].size());
    Game* game = host.GetWorld().Current();
    host.Out() << "race table of " << game->name << " at turn " << game->turn << '\n';
    for (const auto& line : cells) {
        std::string text = " ";
        // Each cell is preceded by a space and padded, and " |" follows every cell but the last.
        // With widths 4 and 4, ["Race","Size"] gives "  Race | Size".
        for (std::size_t c = 0; c < line.size(); ++c)
            text += " " + line[c] + std::string(widths[c] - line[c].size(), ' ') + (c + 1 < line.size() ? " |" : "");
        // This trims the trailing padding of the last column. A line of only blanks prints as
        // empty, because npos plus one is 0.
        host.Out() << text.substr(0, text.find_last_not_of(' ') + 1) << '\n';
    }
}

// Sends an event to every plug-in that has the entry point, each with a map of its own.
void broadcast(Host& host, MapEntry EntryPoints::*entry, const CMapStringToString& map)
{
    // Each plug-in gets a fresh copy, so whatever one plug-in writes into its map never reaches
    // the next.
    for (auto& plugin : host.Plugins()) {
        CMapStringToString copy = map;
        host.Call(*plugin, entry, copy);
    }
}

// Returns the message shared by every command that needs a current game, or nullopt when there is
// one.
Result needGame(Host& host)
{
    if (!host.GetWorld().Current())
        return "no game data loaded (use load-games FILE)";
    return std::nullopt;
}

} // namespace

// Returns one row per race of the current game, each with kRaceTableCells cells and the race name
// in cell 0. A plug-in that registered the key "PrepareTable:" plus kRaceTableView's number gets
// OnTableProcessor for each row. It receives the game map with ID set to its registered value.
// Plug-ins run in load order, so a later one sees the cells that earlier ones filled. There are no
// rows when no game is current.
std::vector<CStringArray> RaceTableRows(Host& host)
{
    std::vector<CStringArray> rows;
    Game* game = host.GetWorld().Current();
    if (!game)
        return rows;
    const CString hookKey = CString("PrepareTable:") + std::to_string(kRaceTableView).c_str();
    for (const auto& race : game->races) {
        CStringArray row;
        row.SetSize(kRaceTableCells);
        row[0] = race.c_str();
        for (auto& plugin : host.Plugins()) {
            CString id;
            if (!plugin->Registration().Lookup(hookKey, id))
                continue;
            // A fresh game map is built for every plug-in and race, so changes a plug-in makes to
            // it never carry over.
            CMapStringToString map = host.GetWorld().CurrentGameMap();
            map["ID"] = id;
            host.Call(*plugin, &EntryPoints::OnTableProcessor, map, row);
        }
        rows.push_back(row);
    }
    return rows;
}

// Records the selection, then broadcasts OnPlanetChanged with the game name, an empty Owner, the
// turn, Num and every key=value pair of the planet. Those pairs are written last, so a planet
// value named "Turn" or "Num" overrides the fixed entry.
void SelectPlanet(Host& host, const Planet& planet)
{
    World& world = host.GetWorld();
    world.selectedPlanet = planet.number;
    CMapStringToString map;
    map["GameName"] = world.Current()->name.c_str();
    map["Owner"] = "";
    map["Turn"] = std::to_string(world.Current()->turn).c_str();
    map["Num"] = planet.number.c_str();
    for (const auto& [key, value] : planet.values)
        map[key.c_str()] = value.c_str();
    broadcast(host, &EntryPoints::OnPlanetChanged, map);
}

// An error from World::Activate is returned before anything is sent. On success the plug-ins get a
// map without the turn, and the views refresh after the plug-ins have been told.
std::optional<std::string> ActivateGame(Host& host, const std::string& game, const std::string& race)
{
    World& world = host.GetWorld();
    if (auto problem = world.Activate(game, race))
        return problem;
    CMapStringToString map = world.CurrentGameMap(World::WithTurn::No);
    broadcast(host, &EntryPoints::OnActivate, map);
    RefreshViews(host);
    return std::nullopt;
}

// path is the file actually read, while shown is the name used in messages. Only a successful load
// refreshes the views and is remembered as a recent file.
std::optional<std::string> LoadGames(Host& host, const std::string& path, const std::string& shown)
{
    auto problem = host.GetWorld().Load(path, shown);
    if (problem)
        return problem;
    RefreshViews(host);
    RememberRecentFile(host, path);
    return std::nullopt;
}

void AddGameCommands(Session& session)
{
    Host& host = session.GetHost();
    World& world = host.GetWorld();
    session.Add("load-games", {"load-games FILE", "reads the host's games from a game data file: lines game NAME OWN-RACE TURN, race NAME ..., "
                                             "planet NUMBER key=value ..., fromto FROM TO (docs/refhost.md); a relative FILE is taken from the "
                                             "script's folder, or at the prompt from the folder refhost was started in",
                               [&host, &session](const CommandLine& c) -> Result {
                                   if (c.words.size() != 1)
                                       return "usage: load-games FILE";
                                   // A relative name is resolved by the session, while the word as
                                   // typed stays the name shown in messages.
                                   return LoadGames(host, session.Resolve(c.words[0]), c.words[0]);
                               }});
    session.Add("games", {"games", "lists the games", [&host, &world](const CommandLine&) -> Result {
                              // The current game is recognised by address, so it must be the very
                              // element held by world.Games().
                              for (const auto& game : world.Games())
                                  host.Out() << "game " << game.name << ": own race " << game.ownRace << ", turn "
                                             << game.turn << ", " << game.races.size() << " races, "
                                             << game.planets.size() << " planets"
                                             << (world.Current() == &game ? " (current)" : "") << '\n';
                              return std::nullopt;
                          }});
    session.Add("activate", {"activate GAME [RACE]", "switches to a game (and race) and tells the plug-ins",
                             [&host](const CommandLine& c) -> Result {
                                 if (c.words.empty() || c.words.size() > 2)
                                     return "usage: activate GAME [RACE]";
                                 // An omitted race is passed as an empty string, and
                                 // World::Activate decides what that means.
                                 return ActivateGame(host, c.words[0], c.words.size() > 1 ? c.words[1] : "");
                             }});
    session.Add("games-list", {"games-list", "tells the plug-ins the list of games (each with its own race)",
                               [&host, &world](const CommandLine&) -> Result {
                                   CMapStringToString map;
                                   // The games are numbered from 1. Two games give Count=2,
                                   // Game.1, Race.1, Game.2 and Race.2.
                                   map["Count"] = std::to_string(world.Games().size()).c_str();
                                   int i = 0;
                                   for (const auto& game : world.Games()) {
                                       ++i;
                                       map[("Game." + std::to_string(i)).c_str()] = game.name.c_str();
                                       map[("Race." + std::to_string(i)).c_str()] = game.ownRace.c_str();
                                   }
                                   broadcast(host, &EntryPoints::OnGamesListModified, map);
                                   return std::nullopt;
                               }});
    session.Add("report-loaded", {"report-loaded [TURN]", "loads a turn report of the current game (the next turn when none is given)",
                                  [&host, &world](const CommandLine& c) -> Result {
                                      if (auto problem = needGame(host))
                                          return problem;
                                      if (c.words.size() > 1)
                                          return "usage: report-loaded [TURN]";
                                      Game& game = *world.Current();
                                      // With no argument the next turn is taken. A given turn is
                                      // parsed within 0 to kLastTurn, so only this default can
                                      // pass kLastTurn, and the check below refuses it. An earlier
                                      // turn than the current one is accepted.
                                      long long turn = game.turn + 1;
                                      if (!c.words.empty()) {
                                          const WholeNumber given = ParseWholeNumber(c.words[0], "a turn", 0, kLastTurn);
                                          if (!given.problem.empty())
                                              return given.problem;
                                          turn = given.value;
                                      }
                                      if (turn > kLastTurn)
                                          return "the game is at its last turn " + std::to_string(kLastTurn);
                                      // The turn is stored before the map is built, so the
                                      // plug-ins receive the new turn.
                                      game.turn = int(turn);
                                      CMapStringToString map = world.CurrentGameMap();
                                      broadcast(host, &EntryPoints::OnReportLoaded, map);
                                      RefreshViews(host);
                                      return std::nullopt;
                                  }});
    session.Add("race-table", {"race-table", "shows the race table of the current game with the plug-ins' columns",
                               [&host](const CommandLine&) -> Result {
                                   if (auto problem = needGame(host))
                                       return problem;
                                   printRaceTable(host);
                                   return std::nullopt;
                               }});
    session.Add("select-races", {"select-races [RACE ...]", "selects rows of the race table (none: clears the selection)",
                                 [&host, &world](const CommandLine& c) -> Result {
                                     // No game is needed and the names are not checked against the
                                     // races. With no words the selection becomes empty.
                                     world.selectedRaces = c.words;
                                     ShowSelections(host);
                                     return std::nullopt;
                                 }});
    session.Add("select-fromto", {"select-fromto ROW|none", "selects a row of the From/To list, counting from 1",
                                  [&host, &world](const CommandLine& c) -> Result {
                                      if (c.words.size() != 1)
                                          return "usage: select-fromto ROW|none";
                                      // "none" clears the selection even when no game is loaded.
                                      if (c.words[0] == "none") {
                                          world.selectedFromTo.reset();
                                          ShowSelections(host);
                                          return std::nullopt;
                                      }
                                      if (auto problem = needGame(host))
                                          return problem;
                                      const std::size_t rows = world.Current()->fromTo.size();
                                      if (rows == 0)
                                          return "the From/To list of " + world.Current()->name + " is empty";
                                      // Rows are given from 1 and stored from 0, so "select-fromto
                                      // 3" stores 2.
                                      const WholeNumber row = ParseWholeNumber(c.words[0], "a row of the From/To list", 1,
                                                                               static_cast<long long>(rows));
                                      if (!row.problem.empty())
                                          return row.problem;
                                      world.selectedFromTo = std::size_t(row.value - 1);
                                      ShowSelections(host);
                                      return std::nullopt;
                                  }});
    session.Add("select-planet", {"select-planet NUMBER", "selects a planet of the current game and tells the plug-ins",
                                  [&host, &world](const CommandLine& c) -> Result {
                                      if (auto problem = needGame(host))
                                          return problem;
                                      // A wrong word count also gives "no such planet".
                                      Planet* planet = c.words.size() == 1 ? world.Current()->FindPlanet(c.words[0]) : nullptr;
                                      if (!planet)
                                          return "no such planet in the current game";
                                      SelectPlanet(host, *planet);
                                      ShowSelections(host);
                                      return std::nullopt;
                                  }});
    session.Add("data-changed", {"data-changed", "tells the plug-ins that the current game's data changed",
                                 [&host, &world](const CommandLine&) -> Result {
                                     if (auto problem = needGame(host))
                                         return problem;
                                     CMapStringToString map = world.CurrentGameMap();
                                     broadcast(host, &EntryPoints::OnDataChanged, map);
                                     RefreshViews(host);
                                     return std::nullopt;
                                 }});
    session.Add("orders", {"orders", "lists the orders added to the current game",
                           [&host, &world](const CommandLine&) -> Result {
                               if (auto problem = needGame(host))
                                   return problem;
                               // Orders print in the order in which they were added to the game.
                               for (const auto& order : world.Current()->orders)
                                   host.Out() << "order: " << order << '\n';
                               return std::nullopt;
                           }});
}

} // namespace refhost
