#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "PluginFixture.h"

using testing_support::Entries;

namespace {

// Answers the treaty questions as a test scripts them, and remembers what was asked.
struct ScriptedUi : allyledger::TreatyUi {
    bool confirm = true;
    allyledger::SignTerms chosen;  // terms returned on OK; an empty race keeps the offered one
    std::vector<std::string> offered;  // race and conditions offered, per dialog
    std::vector<std::string> questions;
    std::vector<std::string> told;

    bool SignTreaty(CAllyledgerApp&, const CString&, int, allyledger::SignTerms& terms) override
    {
        offered.push_back(terms.race.str() + "|" + terms.conditions.str());
        if (!confirm)
            return false;
        const CString race = chosen.race.IsEmpty() ? terms.race : chosen.race;
        terms = chosen;
        terms.race = race;
        return true;
    }
    bool ConfirmBreak(const CString& question) override
    {
        questions.push_back(question.str());
        return confirm;
    }
    void Tell(const CString& message) override { told.push_back(message.str()); }
};

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

class TreatyCommandsTest : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        host.functions["Selection"] = [this](CMapStringToString& request) {
            const auto& rows = selection[request["Parameter.1"].str() + ":" + request["Parameter.2"].str()];
            if (rows.size() == 1 && rows[0] == "(no count)")
                return;
            request["Count"] = std::to_string(rows.size()).c_str();
            for (size_t i = 0; i < rows.size(); ++i)
                if (!rows[i].empty())
                    request[std::to_string(i + 1).c_str()] = rows[i].c_str();
        };
        Initialize();
        auto scripted = std::make_unique<ScriptedUi>();
        ui = scripted.get();
        app->SetTreatyUi(std::move(scripted));
        app->Register.AddCondition("N", "Non-aggression");
        app->Register.AddPact("Nova/Reds", "Krell", 1, 30, "N");
        app->Register.AddPact("Nova/Reds", "Vex", 1, 30, "");
        host.received.clear();
    }
    void command(const char* text, const char* view)
    {
        CMapStringToString map = MapOf({{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "10"},
                                        {"Command", text}, {"SID", view}});
        app->OnUserCommand(map);
    }
    std::vector<std::string> adds()
    {
        std::vector<std::string> out;
        for (const auto& request : host.Requests("Add")) {
            std::string line;
            for (int i = 1; request.count("Parameter." + std::to_string(i)); ++i)
                line += (i > 1 ? " " : "") + request.at("Parameter." + std::to_string(i));
            out.push_back(line);
        }
        return out;
    }
    std::filesystem::path pactFile() const { return folder / "PLUGINS" / "Allyledger.ini"; }

    std::map<std::string, std::vector<std::string>> selection;
    ScriptedUi* ui = nullptr;
};

TEST_F(TreatyCommandsTest, SignFromTheRaceTableOffersTheFirstSelectedRace)
{
    selection["51467:Name"] = {"Krell", "Vex", "Oomi"};
    ui->chosen = {"", 10, 25, "N"};
    command("Sign treaty", "51467");
    EXPECT_EQ(ui->offered, (std::vector<std::string>{"Krell|N"}));
    EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Krell", 10), 25);
    EXPECT_EQ(adds(), (std::vector<std::string>{"DeclarePeace Krell"}));
    // The final steps: refresh, the pact file, the condition dictionary.
    EXPECT_EQ(host.Requests("Refresh").size(), 1u);
    EXPECT_NE(fileText(pactFile()).find("Krell,1,25,N\r\n"), std::string::npos);
    EXPECT_EQ(host.settings.at("Allyledger\\Conditions"), "1");
    EXPECT_EQ(host.settings.at("Allyledger\\Conditions\\0"), "N");
    EXPECT_EQ(host.settings.at("Allyledger\\Conditions\\0\\string"), "Non-aggression");
}

TEST_F(TreatyCommandsTest, BreakAsksAboutEveryTargetAndDeclaresWarInReplyOrder)
{
    selection["51467:Name"] = {"Vex", "Krell", "Oomi"};
    command("Break treaty", "51467");
    EXPECT_EQ(ui->questions, (std::vector<std::string>{"Are you sure you want to break treaty with 3 race(s)?"}));
    EXPECT_EQ(adds(), (std::vector<std::string>{"DeclareWar Vex Krell Oomi"}));
    EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Krell", 10), 10);
    EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Vex", 10), 10);
}

TEST_F(TreatyCommandsTest, BreakWithNoRaceSaysThereIsNothingToBreakAndSendsNothing)
{
    struct Case {
        const char* name;
        const char* view;
        std::map<std::string, std::vector<std::string>> selection;
    } cases[] = {
        {"no row selected", "51467", {{"51467:Name", {}}}},
        {"rows without names", "51467", {{"51467:Name", {""}}}},
        {"a From/To row without its race", "51691", {{"51691:From", {""}}}},
    };
    for (const auto& c : cases) {
        selection = c.selection;
        host.received.clear();
        ui->told.clear();
        command("Break treaty", c.view);
        EXPECT_EQ(ui->told, (std::vector<std::string>{"No race is selected, so there is no treaty to break."})) << c.name;
        EXPECT_TRUE(ui->questions.empty()) << c.name;
        EXPECT_TRUE(adds().empty()) << c.name;
        EXPECT_TRUE(host.Requests("Refresh").empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(pactFile())) << c.name;
    }
}

TEST_F(TreatyCommandsTest, BreakTakesOnlyTheRacesTheReplyNames)
{
    struct Case {
        const char* name;
        std::function<void(CMapStringToString&)> reply;
        const char* question;
        const char* declared;
    } cases[] = {
        {"a gap in the numbering",
         [](CMapStringToString& r) { r["Count"] = "3", r["1"] = "Vex", r["3"] = "Krell"; },
         "Are you sure you want to break treaty with 2 race(s)?", "DeclareWar Vex Krell"},
        // A count far beyond the reply's entries costs no more than the entries.
        {"the largest count",
         [](CMapStringToString& r) { r["Count"] = "2147483647", r["1"] = "Krell", r["2"] = "Vex"; },
         "Are you sure you want to break treaty with 2 race(s)?", "DeclareWar Krell Vex"},
        {"a count smaller than the entries",
         [](CMapStringToString& r) { r["Count"] = "1", r["1"] = "Krell", r["2"] = "Vex"; },
         "Are you sure you want to break treaty with 1 race(s)?", "DeclareWar Krell"},
    };
    for (const auto& c : cases) {
        host.functions["Selection"] = c.reply;
        host.received.clear();
        ui->questions.clear();
        command("Break treaty", "51467");
        EXPECT_EQ(ui->questions, (std::vector<std::string>{c.question})) << c.name;
        EXPECT_EQ(adds(), (std::vector<std::string>{c.declared})) << c.name;
    }
    EXPECT_EQ(app->Register.FindOwner("Nova/Reds")->FindPact(""), nullptr);
}

TEST_F(TreatyCommandsTest, TheFromToListTargetsTheOtherRaceOfTheRow)
{
    struct Case {
        std::vector<std::string> from, to;
        const char* offered;
    } cases[] = {
        {{"Reds"}, {"Vex"}, "Vex|"},    // a row the user wrote: its "To" race
        {{"Krell"}, {"Reds"}, "Krell|N"},  // a row another race wrote: its "From" race
    };
    for (const auto& c : cases) {
        selection["51691:From"] = c.from;
        selection["51691:To"] = c.to;
        ui->offered.clear();
        ui->confirm = false;
        command("Sign treaty", "51691");
        EXPECT_EQ(ui->offered, (std::vector<std::string>{c.offered}));
    }
}

TEST_F(TreatyCommandsTest, CommandsThatFindNoTargetChangeNothing)
{
    struct Case {
        const char* name;
        const char* view;
        std::map<std::string, std::vector<std::string>> selection;
    } cases[] = {
        {"race table reply without Count", "51467", {{"51467:Name", {"(no count)"}}}},
        {"From/To list with two rows", "51691", {{"51691:From", {"Krell", "Vex"}}}},
        {"From/To list with none", "51691", {{"51691:From", {}}}},
        {"planet view without a planet", "1", {}},
        {"unknown view", "7", {}},
    };
    for (const auto& c : cases) {
        selection = c.selection;
        host.received.clear();
        command("Break treaty", c.view);
        EXPECT_TRUE(ui->questions.empty()) << c.name;
        EXPECT_TRUE(host.Requests("Refresh").empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(pactFile())) << c.name;
    }
}

TEST_F(TreatyCommandsTest, ThePlanetViewActsOnlyForTheOwnerKeyOfThePlanetSelection)
{
    CMapStringToString planet = MapOf({{"GameName", "Nova"}, {"Owner", "Vex"}});
    app->CurrentRace = "Reds";
    app->OnPlanetChanged(planet);
    ui->confirm = false;
    command("Sign treaty", "1");
    EXPECT_EQ(ui->offered, (std::vector<std::string>{"Vex|"}));

    // After a switch of race the planet belongs to another owner key's context.
    CMapStringToString activate = MapOf({{"GameName", "Nova"}, {"RaceName", "Blues"}});
    app->OnActivate(activate);
    CMapStringToString map = MapOf({{"GameName", "Nova"}, {"RaceName", "Blues"}, {"Turn", "10"},
                                    {"Command", "Sign treaty"}, {"SID", "1"}});
    app->OnUserCommand(map);
    EXPECT_EQ(ui->offered.size(), 1u);
}

TEST_F(TreatyCommandsTest, ACancelledCommandChangesAndSavesNothing)
{
    selection["51467:Name"] = {"Krell"};
    ui->confirm = false;
    for (const char* text : {"Sign treaty", "Break treaty"})
        command(text, "51467");
    EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Krell", 10), 30);
    EXPECT_TRUE(adds().empty());
    EXPECT_TRUE(host.Requests("Refresh").empty());
    EXPECT_TRUE(host.Requests("WriteRegistry").empty());
    EXPECT_FALSE(std::filesystem::exists(pactFile()));
}

// The dialog refuses such terms; terms that reach the command all the same are not recorded,
// and what is not recorded is neither declared nor saved.
TEST_F(TreatyCommandsTest, TermsThatCannotBeRecordedAreNeitherDeclaredNorSaved)
{
    struct Case {
        const char* name;
        allyledger::SignTerms terms;
    } cases[] = {
        {"last turn before the first", {"Oomi", 20, 10, ""}},
        {"a race the pact file cannot hold", {"Oomi,Vex", 10, 20, ""}},
        {"an owner line for a race", {"@Nova/Blues", 10, 20, ""}},
    };
    selection["51467:Name"] = {"Oomi"};
    for (const auto& c : cases) {
        ui->chosen = c.terms;
        host.received.clear();
        command("Sign treaty", "51467");
        EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", c.terms.race, 15), 0) << c.name;
        EXPECT_TRUE(adds().empty()) << c.name;
        EXPECT_TRUE(host.Requests("Refresh").empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(pactFile())) << c.name;
    }
}

TEST_F(TreatyCommandsTest, ARaceIsRecordedWithoutTheWhiteSpaceAtItsEnds)
{
    selection["51467:Name"] = {"Oomi"};
    ui->chosen = {" \tOomi  ", 10, 20, ""};
    command("Sign treaty", "51467");
    EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Oomi", 15), 20);
    EXPECT_EQ(adds(), (std::vector<std::string>{"DeclarePeace Oomi"}));
}

// A pact file that is there but cannot be read holds pacts the register lacks: it is not
// replaced by the register's few, and the user hears of it once.
TEST_F(TreatyCommandsTest, APactFileThatCannotBeReadIsNeverReplaced)
{
    std::filesystem::create_directory(folder / "PLUGINS" / "elsewhere");
    std::filesystem::create_directory_symlink("elsewhere", pactFile());
    MakeApp();
    Initialize();
    auto scripted = std::make_unique<ScriptedUi>();
    ui = scripted.get();
    app->SetTreatyUi(std::move(scripted));
    selection["51467:Name"] = {"Krell"};
    ui->chosen = {"", 10, 25, ""};
    command("Sign treaty", "51467");
    command("Sign treaty", "51467");
    EXPECT_TRUE(std::filesystem::is_symlink(pactFile()));
    EXPECT_EQ(ui->told, (std::vector<std::string>{
                            "The pact file could not be read. It is left as it is, and treaty changes are not saved to it."}));
    // The rest of the command goes on: the pact is in force while the host runs.
    EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Krell", 10), 25);
    EXPECT_EQ(host.Requests("Refresh").size(), 2u);
}

TEST_F(TreatyCommandsTest, IncompleteCommandsDoNothing)
{
    for (const auto& missing : {"GameName", "RaceName", "Turn", "Command", "SID"}) {
        Entries entries{{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "10"}, {"Command", "Pact warnings"},
                        {"SID", "51467"}};
        entries.erase(missing);
        CMapStringToString map = MapOf(entries);
        host.received.clear();
        app->OnUserCommand(map);
        EXPECT_TRUE(host.received.empty()) << missing;
    }
}

// Race names come from the game as the host has them. One whose line in the pact file keeps it
// exactly (blanks, tabs at its end) is recorded, declared and shown exactly; one that a line
// would change (white space at its start, a line break) is refused with a message, and nothing
// goes to the host.
TEST_F(TreatyCommandsTest, RacesOfTheGameAreKeptExactlyOrRefusedWithAMessage)
{
    struct Case {
        const char* race;
        bool kept;
    } cases[] = {{"Vex ", true}, {"Vex\t", true}, {" Vex", false}, {"\tVex", false}, {"Vex\r", false}};
    for (const auto& c : cases) {
        selection["51467:Name"] = {c.race};
        ui->chosen = {"", 10, 20, ""};
        ui->told.clear();
        host.received.clear();
        command("Sign treaty", "51467");
        if (!c.kept) {
            ASSERT_EQ(ui->told.size(), 1u) << '"' << c.race << '"';
            EXPECT_NE(ui->told[0].find("No pact can be kept with the race"), std::string::npos) << ui->told[0];
            EXPECT_TRUE(adds().empty()) << '"' << c.race << '"';
            EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Oomi", 15), 0) << '"' << c.race << '"';
            continue;
        }
        EXPECT_TRUE(ui->told.empty()) << '"' << c.race << '"';
        EXPECT_EQ(adds(), (std::vector<std::string>{std::string("DeclarePeace ") + c.race}));
        // The next start reads the pact back under the race's own name, and its row shows it.
        MakeApp();
        Initialize();
        EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", c.race, 15), 20) << '"' << c.race << '"';
        EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Oomi", 15), 0) << '"' << c.race << '"';
        CMapStringToString row = MapOf({{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "15"}, {"ID", "13"}});
        CStringArray cells;
        cells.SetSize(20);
        cells[0] = c.race;
        app->OnTableProcessor(row, cells);
        EXPECT_EQ(cells[8], "Pact(20)") << '"' << c.race << '"';
        std::filesystem::remove(pactFile());
        MakeApp();
        Initialize();
        auto scripted = std::make_unique<ScriptedUi>();
        ui = scripted.get();
        app->SetTreatyUi(std::move(scripted));
    }
}

// The owner key joins the game and the own race with "/". The player's race with a blank at its
// end keeps its pacts across a restart, and a game named with "/" keeps none, so that game
// "A/B" with race "C" and game "A" with race "B/C" never share a register.
TEST_F(TreatyCommandsTest, EveryGameAndOwnRaceHasARegisterOfItsOwn)
{
    const auto sign = [this](const char* game, const char* race, const char* other) {
        CMapStringToString map = MapOf({{"GameName", game}, {"RaceName", race}, {"Turn", "10"},
                                        {"Command", "Sign treaty"}, {"SID", "51467"}});
        selection["51467:Name"] = {other};
        ui->chosen = {"", 10, 20, ""};
        app->OnUserCommand(map);
    };
    const auto shown = [this](const char* game, const char* race, const char* other) {
        CMapStringToString map = MapOf({{"GameName", game}, {"RaceName", race}, {"Turn", "15"}, {"ID", "13"}});
        CStringArray cells;
        cells.SetSize(20);
        cells[0] = other;
        app->OnTableProcessor(map, cells);
        return cells[8].str();
    };
    sign("Nova", "Reds ", "Oomi");
    sign("A", "B/C", "Krell");
    sign("A/B", "C", "Vex");
    EXPECT_EQ(ui->told, (std::vector<std::string>{"Pacts cannot be kept for the game \"A/B\". A game name with \"/\" "
                                                  "would share its pacts with another game."}));
    MakeApp();
    Initialize();
    EXPECT_EQ(shown("Nova", "Reds ", "Oomi"), "Pact(20)");
    EXPECT_EQ(shown("A", "B/C", "Krell"), "Pact(20)");
    EXPECT_EQ(shown("A/B", "C", "Krell"), "");
    EXPECT_EQ(shown("A/B", "C", "Vex"), "");
}

// A save that fails is told once, with the file and the reason; the pacts stay and are saved by
// the next command that can, or when the host closes; a host that closes while they still
// cannot be saved says that they are lost.
TEST_F(TreatyCommandsTest, AFailedPactSaveIsToldOnceAndTriedAgainAtTheEnd)
{
    // A folder where the save's temporary file belongs stops every save, whoever runs it.
    const auto blocker = folder / "PLUGINS" / ("Allyledger.ini." + std::to_string(::getpid()) + ".tmp");
    std::filesystem::create_directory(blocker);
    selection["51467:Name"] = {"Oomi"};
    ui->chosen = {"", 10, 20, ""};
    const std::string path = (std::filesystem::current_path() / "PLUGINS" / "Allyledger.ini").string();
    const std::vector<std::string> toldOnce{"The pacts could not be saved in " + path +
                                            ": Is a directory. The old file is left as it was; the pacts are "
                                            "kept and saved with the next treaty command or when the host closes."};
    // The first save that fails is told at once; the next one that fails is not told again.
    command("Sign treaty", "51467");
    EXPECT_EQ(ui->told, toldOnce);
    command("Break treaty", "51467");
    EXPECT_EQ(ui->told, toldOnce);
    EXPECT_FALSE(std::filesystem::exists(pactFile()));

    ui->told.clear();
    app->OnClose();
    EXPECT_EQ(ui->told, (std::vector<std::string>{"The pacts are not saved: " + path + " could not be written (Is a "
                                                  "directory). The treaty changes made since the last save are lost "
                                                  "when the host closes."}));

    std::filesystem::remove(blocker);
    ui->told.clear();
    app->OnClose();
    EXPECT_TRUE(ui->told.empty());
    EXPECT_EQ(fileText(pactFile()), "@Nova/Reds\r\nKrell,1,30,N\r\nVex,1,30,\r\nOomi,10,10,\r\n\r\n");
}
