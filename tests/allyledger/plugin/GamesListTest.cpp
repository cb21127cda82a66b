/*
 * Tests OnGamesListModified, which reads the host's "Count", "Game.n" and "Race.n" entries. For
 * each "Game/Race" owner not yet in SeenOwners, it sends a "List" request for "Turns" and works
 * out the turn from the reply. It also sets CurrentOwner and CurrentTurn, moves pacts filed under
 * the bare game name and can drop expired pacts. SetUp installs a List handler and clears
 * host.received after Initialize, so only the event's requests are counted.
 */
#include "PluginFixture.h"

using testing_support::Entries;

class GamesListTest : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        // "List" "Turns" answers keys 1 to turns[game] + 1, with "Count".
        host.functions["List"] = [this](CMapStringToString& request) {
            // Nova's 12 gives keys 1 to 13 and Count "13"; the turn read back is 12, one less than
            // the largest numeric key.
            const int last = turns[request["GameName"].str()] + 1;
            request["Count"] = std::to_string(last).c_str();
            for (int k = 1; k <= last; ++k)
                request[std::to_string(k).c_str()] = "t";
        };
        Initialize();
        host.received.clear();
    }
    void listGames(Entries map)
    {
        CMapStringToString m = MapOf(map);
        app->OnGamesListModified(m);
    }
    std::map<std::string, int> turns{{"Nova", 12}, {"Alpha", 4}, {"Beta", 0}};
};

TEST_F(GamesListTest, HandlesEachOwnerOnceWhileLoaded)
{
    const Entries three{{"Count", "3"}, {"Game.1", "Nova"}, {"Race.1", "Reds"}, {"Game.2", "Alpha"},
                        {"Race.2", "Zorg"}, {"Game.3", "Beta"}, {"Race.3", "Reds"}};
    listGames(three);
    const auto lists = host.Requests("List");
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], (Entries{{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "0"}, {"Function", "List"},
                                 {"Parameters.Count", "1"}, {"Parameter.1", "Turns"}}));
    // The context keeps the last entry, with its turn worked out from the reply's keys.
    EXPECT_EQ(app->CurrentOwner, "Beta/Reds");
    // Beta's reply has only key 1, so its turn is 1 - 1 = 0.
    EXPECT_EQ(app->CurrentTurn, 0);
    listGames(three);
    // All three owners are in SeenOwners, so the repeated list sends no further requests.
    EXPECT_EQ(host.Requests("List").size(), 3u);
    EXPECT_EQ(app->SeenOwners.GetCount(), 3);
}

TEST_F(GamesListTest, TakesTheTurnFromTheLargestKey)
{
    listGames({{"Count", "1"}, {"Game.1", "Nova"}, {"Race.1", "Reds"}});
    EXPECT_EQ(app->CurrentTurn, 12);
}

TEST_F(GamesListTest, KeysAtTheEndsOfTheNumberRangeGiveSoundTurns)
{
    struct Case {
        std::vector<const char*> keys;
        int turn;
    } cases[] = {
        {{"-2147483649", "Count"}, 0},  // reads as the smallest int; one less must not wrap
        {{"-2147483648"}, 0},
        {{"2147483648", "3"}, 2147483646},
    };
    for (const auto& c : cases) {
        // The handler reads c by reference; it is replaced on each pass before the event that uses
        // it.
        host.functions["List"] = [&c](CMapStringToString& request) {
            for (const char* key : c.keys)
                request[key] = "t";
        };
        // Nova/Reds was handled by SetUp's owner list or the previous case, so it is forgotten
        // here to make the event ask again.
        app->SeenOwners.RemoveAll();
        listGames({{"Count", "1"}, {"Game.1", "Nova"}, {"Race.1", "Reds"}});
        EXPECT_EQ(app->CurrentTurn, c.turn) << c.keys[0];
    }
}

TEST_F(GamesListTest, MovesPactsFiledUnderTheBareGameName)
{
    app->Register.AddPact("Nova", "Krell", 1, 20, "N");
    listGames({{"Count", "1"}, {"Game.1", "Nova"}, {"Race.1", "Reds"}});
    EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Krell", 5), 20);
    EXPECT_EQ(app->Register.GetExpiry("Nova", "Krell", 5), 0);
    // The next save writes them under the owner key.
    app->Register.Save(app->IniPath);
    CPactRegister reloaded;
    reloaded.Load(app->IniPath);
    EXPECT_EQ(reloaded.GetExpiry("Nova/Reds", "Krell", 5), 20);
    EXPECT_EQ(reloaded.FindOwner("Nova"), nullptr);
}

TEST_F(GamesListTest, AMissingEntryEndsTheEvent)
{
    listGames({{"Count", "3"}, {"Game.1", "Nova"}, {"Race.1", "Reds"}, {"Race.2", "Zorg"}, {"Game.3", "Beta"},
               {"Race.3", "Reds"}});
    // Game.2 is missing, so handling stops after Nova/Reds, and the Beta entry after the gap is
    // not reached.
    EXPECT_EQ(host.Requests("List").size(), 1u);
    EXPECT_EQ(app->SeenOwners.GetCount(), 1);
    listGames({{"Game.1", "Nova"}, {"Race.1", "Reds"}});
    EXPECT_EQ(host.Requests("List").size(), 1u);
}

TEST_F(GamesListTest, RemovesExpiredPactsWhenAsked)
{
    app->Register.AddPact("Nova/Reds", "Krell", 1, 5, "");
    app->Register.AddPact("Nova/Reds", "Krell", 6, 30, "");
    app->Settings.DeleteExpired = 1;
    // Nova's turn is 12, so the pact ending at 5 is removed and the one running 6 to 30 stays.
    listGames({{"Count", "1"}, {"Game.1", "Nova"}, {"Race.1", "Reds"}});
    EXPECT_EQ(app->Register.FindPact("Nova/Reds", "Krell")->GetCount(), 1);
}
