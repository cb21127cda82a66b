// "projection": a planet's development projection as a text table, computed with the same model
// and table texts as the projection window, from the host's own record of the planet.
#include <algorithm>
#include <ostream>

#include "Host.h"
#include "Session.h"
#include "growthmark/ProjectionModel.h"
#include "growthmark/ProjectionTable.h"
#include "platform/core/Convert.h"

namespace refhost {

namespace {

using Result = std::optional<std::string>;

// A key the planet lacks reads as 0.0, so seedOf never stops on a partly known planet.
double number(const Planet& planet, const char* key)
{
    auto hit = planet.values.find(key);
    return hit == planet.values.end() ? 0.0 : platform::AtoF(hit->second.c_str());
}

// Fills the model's starting values from the planet's recorded keys, some under short names
// ("Resource", "MAT", "COL", "CAP"); a missing "Production" is read as an empty mode text. The
// game's turn becomes FirstTurn, the number the Turn column counts from.
growthmark::ProjectionSeed seedOf(const Planet& planet, int turn, int turnCount)
{
    growthmark::ProjectionSeed seed;
    auto production = planet.values.find("Production");
    seed.InitialMode = growthmark::ProductionModeOf(production == planet.values.end() ? "" : production->second.c_str());
    seed.InitialSize = number(planet, "Size");
    seed.InitialPopulation = number(planet, "Population");
    seed.InitialIndustry = number(planet, "Industry");
    seed.InitialProductivity = number(planet, "Productivity");
    seed.InitialResources = number(planet, "Resource");
    seed.InitialMaterials = number(planet, "MAT");
    seed.InitialColonistStock = number(planet, "COL");
    seed.InitialCapitalStock = number(planet, "CAP");
    seed.TurnCount = turnCount;
    seed.FirstTurn = turn;
    return seed;
}

// The Turn column shows the turn and a letter for its production picture.
std::string turnCell(const growthmark::ProjectionModel& model, int t)
{
    // Modes 0, 1 and 2 get " T", " C" and two blanks; any other mode gets blanks too, so each cell
    // ends in two characters. FirstTurn 40, t 2 and mode 1 give "42 C".
    const char* marks[] = {" T", " C", "  "};
    const int mode = model.ProductionMode[t];
    return std::to_string(model.Seed.FirstTurn + t) + (mode >= 0 && mode <= 2 ? marks[mode] : "  ");
}

void printTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows)
{
    // The header row fixes the column count, so rows must be non-empty and none longer than the
    // first. Each column is as wide as its longest cell; cells are padded on the left, so they
    // line up at the right, one space apart.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += (c ? " " : "") + std::string(widths[c] - row[c].size(), ' ') + row[c];
        out << ' ' << line << '\n';
    }
}

} // namespace

void AddProjectionCommand(Session& session)
{
    Host& host = session.GetHost();
    session.Add("projection", {"projection NUMBER", "prints the development projection of a planet of the current game as a table "
                                                    "(turns from the setting Growthmark\\row; T terraforming, C capital)",
                               [&host](const CommandLine& c) -> Result {
                                   Game* game = host.GetWorld().Current();
                                   // The planet is looked up only with a current game and exactly
                                   // one word; anything else, or a number the game does not find,
                                   // gets the usage text.
                                   Planet* planet = game && c.words.size() == 1 ? game->FindPlanet(c.words[0]) : nullptr;
                                   if (!planet)
                                       return "usage: projection NUMBER (a planet of the current game)";
                                   const auto stored = host.Settings().Get("Growthmark\\row");
                                   // Read as the plug-in reads it; a count no game could use is refused
                                   // rather than computed and printed for hours.
                                   const int turns = stored && !stored->empty() ? platform::AtoI(stored->c_str()) : 10;
                                   // An empty or absent setting means 10 turns; only counts above
                                   // kLastTurn are refused here, and smaller ones go to the model
                                   // as read.
                                   if (turns > kLastTurn)
                                       return "the setting Growthmark\\row asks for " + std::to_string(turns) +
                                              " turns; a projection shows at most " + std::to_string(kLastTurn);
                                   growthmark::ProjectionModel model;
                                   model.Seed = seedOf(*planet, game->turn, turns);
                                   // The model runs seed, minimum turns, Allocate, Start,
                                   // Recalculate(1) in that order; a failed Allocate ends the
                                   // command with "out of memory" before anything is printed.
                                   model.ApplyMinimumTurns();
                                   if (!model.Allocate())
                                       return "out of memory";
                                   model.Start();
                                   model.Recalculate(1);
                                   // Row 0 is the header of every column; each later row starts
                                   // with turnCell for column 0 and takes columns 1 onward from
                                   // DataCellText, so every row has kTableColumns cells, as
                                   // printTable needs.
                                   std::vector<std::vector<std::string>> rows(1);
                                   for (int col = 0; col < growthmark::kTableColumns; ++col)
                                       rows[0].push_back(growthmark::HeaderText(col));
                                   // Rows follow model.Turns() rather than the setting's count.
                                   for (int t = 0; t < model.Turns(); ++t) {
                                       rows.push_back({turnCell(model, t)});
                                       for (int col = 1; col < growthmark::kTableColumns; ++col)
                                           rows.back().push_back(growthmark::DataCellText(model, t, col).str());
                                   }
                                   // A planet without a Name prints an empty name after its
                                   // number.
                                   auto name = planet->values.find("Name");
                                   host.Out() << "projection of planet #" << planet->number << ' '
                                              << (name == planet->values.end() ? "" : name->second) << " from turn "
                                              << game->turn << '\n';
                                   printTable(host.Out(), rows);
                                   return std::nullopt;
                               }});
}

} // namespace refhost
