// The host functions that answer from the game data: "List", "Selection", "Add", "Refresh"
// and "Get".
#include <ostream>

#include "Host.h"
#include "HostViews.h"
#include "platform/core/Convert.h"

namespace refhost {

namespace {

// Formats a count as decimal text for the request map; for example, 3 becomes "3".
CString number(std::size_t n) { return CString(std::to_string(n)); }

// Reads "Parameters.Count", then the keys "Parameter.1" up to "Parameter.N" in that order. A count
// of zero or less yields an empty vector.
std::vector<std::string> parameters(CMapStringToString& request)
{
    std::vector<std::string> out;
    const int count = platform::AtoI(request["Parameters.Count"]);
    for (int i = 1; i <= count; ++i)
        out.push_back(request[CString("Parameter.") + CString(std::to_string(i))].str());
    return out;
}

// Writes the answer into the same map that carried the request. For example, {"A","B"} sets
// Count=2, 1=A and 2=B.
void answerList(const std::vector<std::string>& values, CMapStringToString& request)
{
    request["Count"] = number(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        request[number(i + 1)] = values[i].c_str();
}

} // namespace

void Host::ServeGames()
{
    // The game comes from the request's "GameName", and the first parameter chooses what is
    // listed. An unknown game or a missing parameter gives LastError and no Count.
    Serve("List", [this](CMapStringToString& request) {
        Game* game = m_world.Find(request["GameName"].str());
        const auto args = parameters(request);
        if (!game || args.empty()) {
            request["LastError"] = "List needs a known game and what to list";
            return;
        }
        if (args[0] == "Races") {
            answerList(game->races, request);
        } else if (args[0] == "Turns") {
            // Turn reports 0 to the current turn, numbered from 1.
            std::vector<std::string> turns;
            // With game->turn at 2, this lists "0", "1" and "2" under the keys 1 to 3, with Count
            // 3.
            for (int t = 0; t <= game->turn; ++t)
                turns.push_back(std::to_string(t));
            answerList(turns, request);
        } else {
            request["LastError"] = CString("This host cannot list ") + args[0].c_str();
            return;
        }
        // LastError is cleared only here, because every failing branch returns before it.
        request["LastError"] = "";
    });
    // Unlike the other functions, this one works on the world's current game rather than on
    // GameName. The first parameter is the view number as decimal text, compared with the text of
    // kRaceTableView or kFromToView.
    Serve("Selection", [this](CMapStringToString& request) {
        const auto args = parameters(request);
        if (args.size() != 2) {
            request["LastError"] = "Selection needs a view and a column";
            return;
        }
        Game* game = m_world.Current();
        std::vector<std::string> values;
        if (args[0] == std::to_string(kRaceTableView) && args[1] == "Name") {
            values = m_world.selectedRaces;
        } else if (args[0] == std::to_string(kFromToView) && (args[1] == "From" || args[1] == "To")) {
            // A selected index at or past the game's number of From/To rows adds nothing, so the
            // answer is then Count 0.
            if (game && m_world.selectedFromTo && *m_world.selectedFromTo < game->fromTo.size()) {
                const FromTo& row = game->fromTo[*m_world.selectedFromTo];
                values.push_back(args[1] == "From" ? row.from : row.to);
            }
        } else {
            request["LastError"] = "No such view or column";
            return;
        }
        // An empty selection is still a successful answer, with Count 0.
        answerList(values, request);
        request["LastError"] = "";
    });
    // Joins the parameters with single spaces, so "Move", "3" and "to" make "Move 3 to". An
    // unknown game still prints the order and clears LastError, but stores nothing.
    Serve("Add", [this](CMapStringToString& request) {
        Game* game = m_world.Find(request["GameName"].str());
        std::string order;
        for (const auto& word : parameters(request))
            order += (order.empty() ? "" : " ") + word;
        if (game)
            game->orders.push_back(order);
        m_out << "host: order added: " << order << '\n';
        request["LastError"] = "";
    });
    // The view number is the first parameter. With no parameters the line prints "?" and no view
    // is refreshed.
    Serve("Refresh", [this](CMapStringToString& request) {
        const auto args = parameters(request);
        m_out << "host: view " << (args.empty() ? std::string("?") : args[0]) << " refreshed\n";
        if (!args.empty())
            RefreshView(*this, platform::AtoI(args[0].c_str()));
        request["LastError"] = "";
    });
    Serve("Get", [this](CMapStringToString& request) {
        Game* game = m_world.Find(request["GameName"].str());
        const auto args = parameters(request);
        // A planet is looked up only for exactly the two parameters "Planet" and "#N", with at
        // least one character after '#'. For example, "#12" looks up "12"; anything else, or an
        // unknown game, gives "No such planet".
        Planet* planet = game && args.size() == 2 && args[0] == "Planet" && args[1].size() > 1 && args[1][0] == '#'
                             ? game->FindPlanet(args[1].substr(1))
                             : nullptr;
        if (!planet) {
            request["LastError"] = "No such planet";
            return;
        }
        // Turn and Num are written first and the planet's own values after them, so a value with
        // one of those names replaces them.
        request["Turn"] = number(std::size_t(game->turn));
        request["Num"] = planet->number.c_str();
        for (const auto& [key, value] : planet->values)
            request[key.c_str()] = value.c_str();
        request["LastError"] = "";
    });
}

} // namespace refhost
