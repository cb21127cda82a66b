/*
 * Checks how the plugin turns stored settings into its working values and writes them back. The
 * tests cover the five-flag text, the column choices, the start-up reads, the warnings-window
 * rectangle, the condition dictionary, the pact file read at start, confirming the settings page
 * and closing. Each test works through the fixture's host: host.settings stands for the registry,
 * and host.Requests lists the requests sent to the host by function name. MakeApp builds a fresh
 * app, and Initialize runs its start-up.
 */
#include <fstream>

#include "PluginFixture.h"

using testing_support::Entries;

using SettingsTest = PluginFixture;

TEST_F(SettingsTest, FlagsTextsSetTheFiveFlags)
{
    struct Case {
        const char* flags;
        int expected[5];
    } cases[] = {
        {"10100", {1, 0, 1, 0, 0}},
        {"010", {0, 1, 0, 1, 1}},   // flags 4 and 5 keep their defaults
        {"0000", {0, 0, 0, 0, 1}},  // the fifth position lies at the end of the text
        {"x0x0x", {1, 0, 1, 0, 1}}, // anything but "0" is on
        {"", {1, 0, 0, 1, 1}},      // empty keeps the defaults
    };
    // A fresh Settings per case, so flags set by one text never carry into the next case's
    // defaults.
    for (const auto& c : cases) {
        allyledger::Settings settings;
        settings.SetFlags(c.flags);
        const int actual[] = {settings.WarnOnReport, settings.WarnOnGame, settings.DeleteExpired,
                              settings.DeclarePeaceOnSign, settings.DeclareWarOnBreak};
        // std::equal walks all five read-back flags against the expected array; the flag text
        // names the failing case.
        EXPECT_TRUE(std::equal(std::begin(actual), std::end(actual), c.expected)) << c.flags;
    }
}

// In these cases StatusColumn is 8 for ColNum 0 and 16 + ColNum otherwise (3 gives 19), while
// InfoColumn is 17 + InfNum (2 gives 19).
TEST_F(SettingsTest, ColumnChoicesGiveTableCells)
{
    struct Case {
        int colNum, infNum, status, info;
    } cases[] = {{0, 0, 8, 17}, {1, 1, 17, 18}, {2, 2, 18, 19}, {3, 0, 19, 17}};
    for (const auto& c : cases) {
        // The stored choices are replaced before MakeApp, so each fresh app reads only this case's
        // two values.
        host.settings = {{"Allyledger\\ColNum", std::to_string(c.colNum)}, {"Allyledger\\InfNum", std::to_string(c.infNum)}};
        MakeApp();
        Initialize();
        EXPECT_EQ(app->Settings.StatusColumn, c.status) << c.colNum;
        EXPECT_EQ(app->Settings.InfoColumn, c.info) << c.infNum;
    }
}

TEST_F(SettingsTest, StartReadsEverySettingInOrderAndRegisters)
{
    // Only pos\right is stored, so the rectangle takes 0, 0 and 300 for the other sides.
    // Conditions\1 has no string entry, which is the entry dropped from the dictionary.
    host.settings = {{"Allyledger\\DefLen", "abc"}, {"Allyledger\\ExpThr", "7"}, {"Allyledger\\pos\\right", "640"},
                     {"Allyledger\\Conditions", "3"}, {"Allyledger\\Conditions\\0", "N"},
                     {"Allyledger\\Conditions\\0\\string", "Non-aggression"}, {"Allyledger\\Conditions\\1", "T"},
                     {"Allyledger\\Conditions\\2", "S"}, {"Allyledger\\Conditions\\2\\string", "Shared vision"}};
    // Initialize returns the map the app registers with the host; its keys are checked below in
    // insertion order.
    const CMapStringToString map = Initialize();

    std::vector<std::string> names;
    // The ReadRegistry requests are kept in the order they were sent. Conditions\1\string is still
    // read even though it is not stored.
    for (const auto& request : host.Requests("ReadRegistry"))
        names.push_back(request.at("Name"));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Allyledger\\DefLen", "Allyledger\\ExpThr", "Allyledger\\ColNum", "Allyledger\\InfNum",
                         "Allyledger\\ShowAll", "Allyledger\\ShowInfo", "Allyledger\\flags", "Allyledger\\pos\\left",
                         "Allyledger\\pos\\top", "Allyledger\\pos\\right", "Allyledger\\pos\\bottom",
                         "Allyledger\\Conditions", "Allyledger\\Conditions\\0", "Allyledger\\Conditions\\0\\string",
                         "Allyledger\\Conditions\\1", "Allyledger\\Conditions\\1\\string", "Allyledger\\Conditions\\2",
                         "Allyledger\\Conditions\\2\\string"}));
    // A non-numeric length keeps its text and reads as 0.
    EXPECT_EQ(app->Settings.DefLenText, "abc");
    EXPECT_EQ(app->Settings.DefLen, 0);
    EXPECT_EQ(app->Settings.ExpThr, 7);
    EXPECT_EQ(app->Settings.WarnRect, CRect(0, 0, 640, 300));
    // The entry with an empty main text is skipped.
    EXPECT_EQ(testing_support::EntriesOf(app->Register.GetConditionDictionary()),
              (Entries{{"N", "Non-aggression"}, {"S", "Shared vision"}}));

    std::vector<std::string> keys;
    // ForEach gives the keys in the order compared below.
    map.ForEach([&](const CString& k, const CString&) { keys.push_back(k.str()); });
    EXPECT_EQ(keys, (std::vector<std::string>{"DataManager", "MenuItem", "MenuItem:51467", "1:51467", "2:51467",
                                              "MenuItem:1", "1:1", "2:1", "MenuItem:51691", "1:51691", "2:51691",
                                              "PrepareTable:51467", "Function:GetPact", "Function:GetPactEx"}));
    // IniPath is built from the fixture's folder, under PLUGINS.
    EXPECT_EQ(app->IniPath, (folder / "PLUGINS" / "Allyledger.ini").string().c_str());
}

// Every case but the last two is rejected and falls back to 0,0,500,300. These include a right or
// bottom at or past the int range, an INT_MIN corner, a right left of its left, a zero height, and
// a width of 1025, one more than the 1024 accepted below.
TEST_F(SettingsTest, AWarningsWindowRectangleNoWindowCanHaveGivesTheDefault)
{
    struct Case {
        std::vector<const char*> leftTopRightBottom;
        CRect expected;
    } cases[] = {
        {{"", "", "2147483647", ""}, CRect(0, 0, 500, 300)},
        {{"", "", "", "99999999999"}, CRect(0, 0, 500, 300)},
        {{"-2147483648", "-2147483648", "", ""}, CRect(0, 0, 500, 300)},
        {{"2147483600", "", "2147483647", ""}, CRect(0, 0, 500, 300)},
        {{"300", "", "200", ""}, CRect(0, 0, 500, 300)},
        {{"", "", "", "0"}, CRect(0, 0, 500, 300)},
        {{"0", "0", "1025", "300"}, CRect(0, 0, 500, 300)},
        // Partly off the screen, or as large as the screen, is a window's place.
        {{"-40", "-20", "460", "280"}, CRect(-40, -20, 460, 280)},
        {{"0", "0", "1024", "768"}, CRect(0, 0, 1024, 768)},
    };
    const char* names[] = {"Allyledger\\pos\\left", "Allyledger\\pos\\top", "Allyledger\\pos\\right",
                           "Allyledger\\pos\\bottom"};
    for (const auto& c : cases) {
        host.settings.clear();
        // An empty text leaves that key unstored, so that side is read as if it had never been
        // saved.
        for (int i = 0; i < 4; ++i)
            if (*c.leftTopRightBottom[i])
                host.settings[names[i]] = c.leftTopRightBottom[i];
        MakeApp();
        Initialize();
        EXPECT_EQ(app->Settings.WarnRect, c.expected) << c.leftTopRightBottom[0] << " " << c.leftTopRightBottom[2];
    }
}

TEST_F(SettingsTest, AConditionCountBeyondTheStoredEntriesStopsSoon)
{
    // The count is INT_MAX, but only entries 0 and 1 exist.
    host.settings = {{"Allyledger\\Conditions", "2147483647"}, {"Allyledger\\Conditions\\0", "N"},
                     {"Allyledger\\Conditions\\0\\string", "Non-aggression"}, {"Allyledger\\Conditions\\1", "T"},
                     {"Allyledger\\Conditions\\1\\string", "Trade"}};
    Initialize();
    EXPECT_EQ(testing_support::EntriesOf(app->Register.GetConditionDictionary()),
              (Entries{{"N", "Non-aggression"}, {"T", "Trade"}}));
    // Fewer than 2100 reads shows that reading stops soon after the stored entries rather than
    // walking the whole count.
    EXPECT_LT(host.Requests("ReadRegistry").size(), 2100u);
}

TEST_F(SettingsTest, StartLoadsThePactFileBeforeReadingSettings)
{
    // The pact file has an owner line "@Nova/Reds", a pact for Krell from turn 10 to 20 with
    // condition N, CRLF line ends and a closing blank line.
    std::ofstream(folder / "PLUGINS" / "Allyledger.ini") << "@Nova/Reds\r\nKrell,10,20,N\r\n\r\n";
    Initialize();
    EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Krell", 15), 20);
}

TEST_F(SettingsTest, ConfirmingStoresEverythingAndRefreshesTheTableWhenAGameIsOpen)
{
    Initialize();
    host.received.clear();
    CMapStringToString map = MapOf({{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "12"}});
    app->OnOK(map);
    // These are the start-up defaults written back. "10011" is the same flag text that an empty
    // SetFlags leaves, namely 1,0,0,1,1.
    EXPECT_EQ(host.settings, (std::map<std::string, std::string>{
                                 {"Allyledger\\DefLen", "10"}, {"Allyledger\\ExpThr", "5"}, {"Allyledger\\ColNum", "0"},
                                 {"Allyledger\\InfNum", "0"}, {"Allyledger\\ShowInfo", "2"}, {"Allyledger\\ShowAll", "1"},
                                 {"Allyledger\\flags", "10011"}}));
    const auto refreshes = host.Requests("Refresh");
    ASSERT_EQ(refreshes.size(), 1u);
    // The refresh carries the confirmed context and names table 51467 as its single parameter.
    EXPECT_EQ(refreshes[0], (Entries{{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "12"}, {"Function", "Refresh"},
                                     {"Parameters.Count", "1"}, {"Parameter.1", "51467"}}));
    EXPECT_EQ(app->CurrentOwner, "Nova/Reds");
    EXPECT_EQ(app->CurrentTurn, 12);
}

// With no RaceName only CurrentGame changes. No refresh is sent, but all seven settings are still
// written.
TEST_F(SettingsTest, ConfirmingWithoutARaceChangesOnlyTheGame)
{
    Initialize();
    app->CurrentRace = "Reds";
    app->CurrentOwner = "Nova/Reds";
    host.received.clear();
    CMapStringToString map = MapOf({{"GameName", "Alpha"}, {"Turn", "3"}});
    app->OnOK(map);
    EXPECT_EQ(app->CurrentGame, "Alpha");
    EXPECT_EQ(app->CurrentOwner, "Nova/Reds");
    EXPECT_TRUE(host.Requests("Refresh").empty());
    EXPECT_EQ(host.Requests("WriteRegistry").size(), 7u);
}

TEST_F(SettingsTest, ClosingStoresTheWarningsWindowRectangle)
{
    Initialize();
    app->Settings.WarnRect = CRect(10, 20, 410, 320);
    app->OnClose();
    EXPECT_EQ(host.settings.at("Allyledger\\pos\\left"), "10");
    EXPECT_EQ(host.settings.at("Allyledger\\pos\\top"), "20");
    EXPECT_EQ(host.settings.at("Allyledger\\pos\\right"), "410");
    EXPECT_EQ(host.settings.at("Allyledger\\pos\\bottom"), "320");
}
