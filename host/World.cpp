/*
 * Reads a line-based game data file into a list of games and keeps which game and race are
 * current, along with the views' selections. Load reads the file line by line, drops a byte order
 * mark from the first line, splits each line into words, skips empty lines and lines whose first
 * word starts with '#', and hands the rest to parseLine. A "game" line starts a new game, and
 * "race", "fromto" and "planet" lines attach to the last game read. The parsed games replace the
 * held ones only when the whole file is read without a problem. Activate later switches the
 * current game by name.
 */
#include "World.h"

#include <fstream>
#include <limits>

#include "Words.h"
#include "platform/core/Codepage.h"

namespace refhost {

namespace {

// The planet keys the host hands over, and the names they have in the data file.
const std::pair<const char*, const char*> kPlanetKeys[] = {
    {"name", "Name"},         {"owner", "Owner"},   {"size", "Size"},       {"population", "Population"},
    {"industry", "Industry"}, {"resource", "Resource"}, {"mat", "MAT"},     {"col", "COL"},
    {"cap", "CAP"},           {"productivity", "Productivity"},             {"production", "Production"},
};

// Maps a key as written in the data file to the host's key, or to null for a name the table lacks.
const char* planetKey(const std::string& name)
{
    for (const auto& [file, key] : kPlanetKeys)
        if (name == file)
            return key;
    return nullptr;
}

// The values that the host keeps as numbers; the others ("Name", "Owner", "Production") are texts.
bool isNumberKey(const std::string& key) { return key != "Name" && key != "Owner" && key != "Production"; }

// Returns an error text for the line or nullopt. The caller passes only non-empty word lists, so
// words[0] exists.
std::optional<std::string> parseLine(std::vector<Game>& games, const std::vector<std::string>& words)
{
    const std::string& kind = words[0];
    if (kind == "game") {
        if (words.size() != 4)
            return "usage: game NAME OWN-RACE TURN";
        // The turn must lie between 0 and kLastTurn, so "game Alpha Humans 12" gives turn 12.
        const WholeNumber turn = ParseWholeNumber(words[3], "a turn", 0, kLastTurn);
        if (!turn.problem.empty())
            return turn.problem;
        games.push_back(Game{words[1], words[2], int(turn.value), {}, {}, {}, {}});
        return std::nullopt;
    }
    // Every kind other than "game" attaches to the last game, so it needs a game line before it.
    if (games.empty())
        return "'" + kind + "' before the first game line";
    Game& game = games.back();
    if (kind == "race") {
        // A bare "race" line adds nothing, and repeated names are kept as they come.
        game.races.insert(game.races.end(), words.begin() + 1, words.end());
    } else if (kind == "fromto") {
        if (words.size() != 3)
            return "usage: fromto FROM TO";
        game.fromTo.push_back({words[1], words[2]});
    } else if (kind == "planet") {
        if (words.size() < 2)
            return "usage: planet NUMBER key=value ...";
        // The number is only checked here. The planet keeps the word as written, and FindPlanet
        // compares against that text.
        const WholeNumber number = ParseWholeNumber(words[1], "a planet number", 0, std::numeric_limits<int>::max());
        if (!number.problem.empty())
            return number.problem;
        Planet planet{words[1], {}};
        for (std::size_t i = 2; i < words.size(); ++i) {
            const auto equals = words[i].find('=');
            // A word without '=' or with an unknown name is refused. For example, "population=5"
            // is stored under "Population", while "pop=5" fails.
            const char* key = equals == std::string::npos ? nullptr : planetKey(words[i].substr(0, equals));
            if (!key)
                return "unknown planet value '" + words[i] + "'";
            const std::string value = words[i].substr(equals + 1);
            // Values of number keys must pass IsDecimalNumber; "Name", "Owner" and "Production"
            // take any text.
            if (isNumberKey(key) && !IsDecimalNumber(value))
                return "'" + value + "' is not a number (" + words[i].substr(0, equals) + ")";
            // When a key is repeated on one line, the later value replaces the earlier one.
            planet.values[key] = value;
        }
        // Planets with the same number are all appended, and FindPlanet returns the first of them.
        game.planets.push_back(std::move(planet));
    } else {
        return "unknown line kind '" + kind + "'";
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> PlanetKeys()
{
    std::vector<std::string> keys;
    for (const auto& [file, key] : kPlanetKeys)
        keys.push_back(key);
    return keys;
}

Planet* Game::FindPlanet(const std::string& number)
{
    for (auto& planet : planets)
        if (planet.number == number)
            return &planet;
    return nullptr;
}

std::optional<std::string> World::Load(const std::string& path, const std::string& shown)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return shown + ": cannot open the game data file";
    std::vector<Game> games;
    std::string line;
    // The count starts at 1 and names the line in errors, as in "games.txt:3: usage: fromto FROM
    // TO".
    for (int number = 1; std::getline(in, line); ++number) {
        if (number == 1)
            DropByteOrderMark(line);
        const Words split = SplitWords(line);
        std::optional<std::string> problem;
        if (!split.problem.empty())
            problem = split.problem;
        else if (!split.words.empty() && split.words[0][0] != '#')
            problem = parseLine(games, split.words);
        // The first problem stops reading. The held games and selections stay as they were.
        if (problem)
            return shown + ":" + std::to_string(number) + ": " + *problem;
    }
    if (games.empty())
        return shown + ": the file names no game";
    m_games = std::move(games);
    m_current = 0;
    // This cannot fail, since the empty case returned above.
    m_currentRace = m_games[0].ownRace;
    selectedRaces.clear();
    selectedFromTo.reset();
    selectedPlanet.clear();
    return std::nullopt;
}

CMapStringToString World::CurrentGameMap(WithTurn withTurn)
{
    CMapStringToString map;
    if (Game* game = Current()) {
        map["GameName"] = game->name.c_str();
        map["RaceName"] = m_currentRace.c_str();
        if (withTurn == WithTurn::Yes)
            map["Turn"] = std::to_string(game->turn).c_str();
    }
    return map;
}

std::string Shown(const CString& text) { return platform::Cp1251ToUtf8(text.view()); }

Game* World::Find(const std::string& name)
{
    for (auto& game : m_games)
        if (game.name == name)
            return &game;
    return nullptr;
}

std::optional<std::string> World::Activate(const std::string& name, const std::string& race)
{
    Game* game = Find(name);
    if (!game)
        return "no game named '" + name + "'";
    // Find returns a pointer into m_games, so the pointer difference is the game's index.
    m_current = std::size_t(game - m_games.data());
    // An empty race selects the game's own race.
    m_currentRace = race.empty() ? game->ownRace : race;
    selectedRaces.clear();
    selectedFromTo.reset();
    return std::nullopt;
}

} // namespace refhost
