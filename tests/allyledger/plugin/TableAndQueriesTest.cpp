/*
 * Checks how the plugin marks race-table rows with pacts in force, and how it answers the GetPact
 * and GetPactEx queries and remembers a planet's owner. TableTest registers pacts under owner key
 * "Nova/Reds" and calls OnTableProcessor with a context for table 13 at turn 7. It then checks
 * which cells change. QueryTest fills the registers of three races and reads the "Return" that
 * OnCallFunction puts into the request map.
 */
#include "PluginFixture.h"

using testing_support::Entries;

namespace {

// Builds a row of size empty cells with the race name in cell 0 and the given cells filled. A size
// of 0 leaves even cell 0 unset.
CStringArray rowOf(const char* race, std::map<int, const char*> cells = {}, int size = 20)
{
    CStringArray row;
    row.SetSize(size);
    if (size > 0)
        row[0] = race;
    for (const auto& [i, text] : cells)
        row[i] = text;
    return row;
}

} // namespace

class TableTest : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        Initialize();
        // Krell's 5–9 and 10–20 periods meet. At turn 7 they read as one pact ending at 20, but
        // only the 5–9 period's condition "N" is shown.
        app->Register.AddPact("Nova/Reds", "Krell", 5, 9, "N");
        app->Register.AddPact("Nova/Reds", "Krell", 10, 20, "T");
        // Vex's pact ended at turn 3, before the table's turn 7.
        app->Register.AddPact("Nova/Reds", "Vex", 1, 3, "");
        app->Register.AddPact("Nova/Reds", "Oomi", 1, 30, "");
        app->Register.AddPact("Nova/Reds", "Reds", 1, 30, "S");
    }
    // ID 13 is the table that is marked; the tests pass 12 to show that another table is left
    // alone.
    CMapStringToString tableMap(const char* turn = "7", const char* id = "13")
    {
        return MapOf({{"ID", id}, {"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", turn}});
    }
};

TEST_F(TableTest, MarksRacesWithAPactInForce)
{
    struct Case {
        const char* name;
        int colNum, infNum;
        CStringArray row;
        std::map<int, std::string> expected;  // cells that must hold these texts afterwards
    } cases[] = {
        {"adjacent periods read as one pact; only the covering period's conditions",
         0, 0, rowOf("Krell"), {{8, "Pact(20)"}, {17, "N"}}},
        {"a pact that ended earlier shows nothing", 0, 0, rowOf("Vex", {{8, "host"}}), {{8, "host"}, {17, ""}}},
        {"no conditions: the mark alone", 0, 0, rowOf("Oomi"), {{8, "Pact(30)"}, {17, ""}}},
        {"the host's info text gets the conditions after a slash", 0, 1, rowOf("Krell", {{18, "ally"}}),
         {{8, "Pact(20)"}, {18, "ally/N"}}},
        {"the same custom column holds mark and conditions", 2, 1, rowOf("Krell"), {{18, "Pact(20)/N"}}},
        {"the user's own row is like any other", 0, 0, rowOf("Reds"), {{8, "Pact(30)"}, {17, "S"}}},
    };
    for (auto& c : cases) {
        app->Settings.ColNum = c.colNum;
        app->Settings.InfNum = c.infNum;
        // TakeChoices turns ColNum and InfNum into StatusColumn and InfoColumn. With ColNum 2 and
        // InfNum 1 both are 18, so the mark and the conditions share that cell.
        app->Settings.TakeChoices();
        CMapStringToString map = tableMap();
        app->OnTableProcessor(map, c.row);
        for (const auto& [cell, text] : c.expected)
            EXPECT_EQ(c.row[cell], text.c_str()) << c.name << ", cell " << cell;
        // The context map keeps its four entries, so the processor adds nothing to it.
        EXPECT_EQ(map.GetCount(), 4) << c.name;
    }
}

// Stored choices the settings page cannot make are taken as its nearest ones, so the mark and
// the conditions land in the table's own columns and never on the race name or outside the row.
TEST_F(TableTest, StoredColumnChoicesBeyondThePagesStayInTheRow)
{
    // Out-of-range texts act as the nearest page choice. For example, -1 and -17 act as 0 (cells 8
    // and 17), while 9 and 7 act as 3 and 2 (both cell 19). Overflowing texts go by their sign.
    struct Case {
        const char* colNum;
        const char* infNum;
        int status, info;
    } cases[] = {
        {"-1", "-17", 8, 17},
        {"9", "7", 19, 19},
        {"2147483647", "2147483647", 19, 19},
        {"-2147483648", "-2147483648", 8, 17},
        {"99999999999999999999", "-99999999999999999999", 19, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.colNum) + " " + c.infNum);
        host.settings = {{"Allyledger\\ColNum", c.colNum}, {"Allyledger\\InfNum", c.infNum}};
        MakeApp();
        Initialize();
        app->Register.AddPact("Nova/Reds", "Krell", 1, 20, "N");
        CStringArray row = rowOf("Krell");
        CMapStringToString map = tableMap();
        app->OnTableProcessor(map, row);
        CStringArray expected = rowOf("Krell");
        expected[c.status] = "Pact(20)";
        // When both columns are 19 the info cell already holds "Pact(20)", so "/N" is appended to
        // it.
        expected[c.info] += expected[c.info].IsEmpty() ? "N" : "/N";
        // All 20 cells are compared, so any write outside the two chosen cells fails the case.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(row[i], expected[i]) << "cell " << i;
    }
}

TEST_F(TableTest, LeavesOtherTablesShortRowsAndIncompleteCallsAlone)
{
    struct Case {
        const char* name;
        Entries map;
        int rowSize;
    } cases[] = {
        {"another table", {{"ID", "12"}, {"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "7"}}, 20},
        {"no turn", {{"ID", "13"}, {"GameName", "Nova"}, {"RaceName", "Reds"}}, 20},
        {"no race", {{"ID", "13"}, {"GameName", "Nova"}, {"Turn", "7"}}, 20},
        {"row shorter than the info column", {{"ID", "13"}, {"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "7"}}, 17},
        {"empty row", {{"ID", "13"}, {"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "7"}}, 0},
    };
    for (const auto& c : cases) {
        CStringArray row = rowOf("Krell", {}, c.rowSize);
        // A whole copy of the row, so any change to any cell is caught.
        const CStringArray before = row;
        CMapStringToString map = MapOf(c.map);
        app->OnTableProcessor(map, row);
        EXPECT_TRUE(row == before) << c.name;
    }
}

class QueryTest : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        // A's pact with B runs to 12, B's with A to 30 and C's with A to 9. These are chosen so
        // that the direction asked first decides the answer.
        app->Register.AddPact("Nova/A", "B", 1, 12, "");
        app->Register.AddPact("Nova/B", "A", 1, 30, "");
        app->Register.AddPact("Nova/C", "A", 1, 9, "");
    }
    // Calls a function and returns its "Return", or "(none)".
    std::string call(Entries map)
    {
        CMapStringToString m = MapOf(map);
        // OnCallFunction also takes a row, which these queries leave unused.
        CStringArray unused;
        app->OnCallFunction(m, unused);
        CString result;
        return m.Lookup("Return", result) ? result.str() : "(none)";
    }
};

TEST_F(QueryTest, AnswersGetPactAndGetPactEx)
{
    struct Case {
        const char* name;
        Entries map;
        const char* expected;
    } cases[] = {
        {"own register", {{"GameName", "Nova"}, {"RaceName", "A"}, {"Turn", "5"}, {"FuncName", "GetPact"},
                          {"Parameters.Count", "1"}, {"Parameter.1", "B"}}, "12"},
        {"ends exactly at the turn", {{"GameName", "Nova"}, {"RaceName", "A"}, {"Turn", "12"}, {"FuncName", "GetPact"},
                                      {"Parameters.Count", "1"}, {"Parameter.1", "B"}}, "12"},
        {"ended a turn earlier", {{"GameName", "Nova"}, {"RaceName", "A"}, {"Turn", "13"}, {"FuncName", "GetPact"},
                                  {"Parameters.Count", "1"}, {"Parameter.1", "B"}}, "0"},
        {"wrong count", {{"GameName", "Nova"}, {"RaceName", "A"}, {"Turn", "5"}, {"FuncName", "GetPact"},
                         {"Parameters.Count", "2"}, {"Parameter.1", "B"}}, "(none)"},
        {"missing count", {{"GameName", "Nova"}, {"RaceName", "A"}, {"Turn", "5"}, {"FuncName", "GetPact"}}, "(none)"},
        {"first direction wins", {{"GameName", "Nova"}, {"Turn", "5"}, {"FuncName", "GetPactEx"},
                                  {"Parameters.Count", "2"}, {"Parameter.1", "A"}, {"Parameter.2", "B"}}, "12"},
        {"other direction when the first has none", {{"GameName", "Nova"}, {"Turn", "5"}, {"FuncName", "GetPactEx"},
                                                     {"Parameters.Count", "2"}, {"Parameter.1", "A"}, {"Parameter.2", "C"}}, "9"},
        {"unknown races", {{"GameName", "Nova"}, {"Turn", "5"}, {"FuncName", "GetPactEx"},
                           {"Parameters.Count", "2"}, {"Parameter.1", "X"}, {"Parameter.2", "Y"}}, "0"},
        {"another function", {{"GameName", "Nova"}, {"Turn", "5"}, {"FuncName", "GetWar"},
                              {"Parameters.Count", "1"}, {"Parameter.1", "A"}}, "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(call(c.map), c.expected) << c.name;
    // The query does not touch the current context.
    EXPECT_TRUE(app->CurrentOwner.IsEmpty());
}

TEST_F(QueryTest, PlanetSelectionRemembersTheOwnerUnderTheCurrentRace)
{
    app->CurrentRace = "Reds";
    // The owner key is GameName joined to CurrentRace with "/".
    CMapStringToString map = MapOf({{"GameName", "Nova"}, {"Owner", "Krell"}});
    app->OnPlanetChanged(map);
    EXPECT_EQ(app->PlanetOwnerKey, "Nova/Reds");
    EXPECT_EQ(app->PlanetOwner, "Krell");
    // Without "Owner" the owner stays; without "GameName" nothing changes.
    map = MapOf({{"GameName", "Alpha"}});
    app->OnPlanetChanged(map);
    EXPECT_EQ(app->PlanetOwnerKey, "Alpha/Reds");
    EXPECT_EQ(app->PlanetOwner, "Krell");
    // Without GameName the call is ignored, so Vex is not taken.
    map = MapOf({{"Owner", "Vex"}});
    app->OnPlanetChanged(map);
    EXPECT_EQ(app->PlanetOwner, "Krell");
}
