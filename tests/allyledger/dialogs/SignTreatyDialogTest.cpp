/*
 * Tests the "Sign treaty" dialog and the "New condition" dialog it opens from its Add button. Most
 * tests first queue driver steps (clicks, texts, focus changes, Look callbacks that copy control
 * state into locals). They then call RunSignTreaty or OnUserCommand, which opens the modal dialog
 * that those steps act on, and check the locals and the returned SignTerms afterwards. Each
 * fixture starts its condition dictionary with T=Trade and N=No attack. The host's "List" reply
 * fills the race box, and its "Selection" reply names the race for the sign command. Cases in a
 * loop reset the driver, and FreshApp gives a case a new application object with that starting
 * dictionary.
 */
#include <fstream>
#include <sstream>

#include "DialogsFixture.h"
#include "platform/gdi/Png.h"

using namespace allyledger::resources::sign;
namespace newcondition = allyledger::resources::newcondition;
using platform::ControlActions;
using testing_support::Entries;

namespace {

using Range = std::pair<int, int>;

class SignTreatyDialogTest : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        AddDictionary();
    }
    void AddDictionary()
    {
        // Abbreviation first, main text second; Dictionary() prints these as "T=Trade".
        app->Register.AddCondition("T", "Trade");
        app->Register.AddCondition("N", "No attack");
    }
    // A new application object, for a case that needs the dictionary as it started.
    void FreshApp()
    {
        // Added conditions are written to host.settings at once, so without clearing them the new
        // application would load the previous case's dictionary.
        host.settings.clear();
        MakeApp();
        Initialize();
        // MakeApp builds a new application object, so the race the List request carries as
        // RaceName has to be set again.
        app->CurrentRace = "Reds";
        AddDictionary();
    }

    // Runs the New condition dialog from the Add button and confirms the texts.
    void AddCondition(const char* abbreviation, const char* mainText)
    {
        driver.ClickButton(kAdd);
        driver.SetControlText(newcondition::kAbbreviation, abbreviation);
        driver.SetControlText(newcondition::kMainText, mainText);
        // The New condition dialog is modal inside the sign dialog; ending it with IDOK returns
        // control to the sign dialog before any later queued step.
        EndNestedDialog(IDOK);
    }

    static std::vector<std::string> ComboItems(HWND dialog, int id)
    {
        HWND box = ::GetDlgItem(dialog, id);
        std::vector<std::string> items;
        // Reads the count each time round; each item text has to fit the 64-byte buffer.
        for (int i = 0; i < int(::SendMessage(box, CB_GETCOUNT, 0, 0)); ++i) {
            char text[64] = {};
            ::SendMessage(box, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    std::vector<std::string> Dictionary() const
    {
        std::vector<std::string> entries;
        // Entries come out in the order they were added, with a renamed condition keeping its
        // place, as the expected vectors below show.
        app->Register.GetConditionDictionary().ForEach(
            [&](const CString& abbreviation, const CString& text) { entries.push_back(abbreviation.str() + "=" + text.str()); });
        return entries;
    }
};

TEST_F(SignTreatyDialogTest, OpensWithTheProposedTurnsTheirArrowRangesAndTheGamesRaces)
{
    // With turn 10 passed to RunSignTreaty, the last turn is proposed as 10 + DefLen = 20.
    app->Settings.DefLen = 10;
    std::string from, till;
    Range fromRange, tillRange;
    std::vector<std::string> listed;
    Look([&](HWND dialog) {
        from = Text(dialog, kFrom);
        till = Text(dialog, kTill);
        fromRange = ArrowRange(dialog, kFromSpin);
        tillRange = ArrowRange(dialog, kTillSpin);
        listed = ComboItems(dialog, kRace);
    });
    driver.ClickButton(IDCANCEL);

    allyledger::SignTerms terms;
    terms.race = "Vega";
    terms.conditions = "T";
    EXPECT_FALSE(RunSignTreaty(terms, 10));

    EXPECT_EQ(from, "10");
    EXPECT_EQ(till, "20");
    // Each arrow range is bounded by the other field: From runs 0 to Till (20), and Till runs from
    // From (10) to 999.
    EXPECT_EQ(fromRange, Range(0, 20));
    EXPECT_EQ(tillRange, Range(10, 999));
    EXPECT_EQ(listed, (std::vector<std::string>{"Altair", "Antares", "Sirius", "Vega"}));
    // Exactly one "List" request, asking the host for the game's races for this owner and turn.
    const auto lists = host.Requests("List");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].at("GameName"), "Nova");
    EXPECT_EQ(lists[0].at("RaceName"), "Reds");
    EXPECT_EQ(lists[0].at("Turn"), "10");
    EXPECT_EQ(lists[0].at("Parameters.Count"), "1");
    EXPECT_EQ(lists[0].at("Parameter.1"), "Races");
    // Cancel leaves the terms as they came.
    EXPECT_EQ(terms.race, "Vega");
    EXPECT_EQ(terms.conditions, "T");
    EXPECT_EQ(terms.from, 0);
}

TEST_F(SignTreatyDialogTest, LeavingATurnFieldHoldsItBetweenZeroTheOtherTurnAnd999)
{
    const struct {
        int field;
        const char* typed;
        const char* from;
        const char* till;
        Range fromRange;
        Range tillRange;
    } cases[] = {
        // Beyond the last turn: the first turn takes it, and the last turn may go no lower.
        {kFrom, "30", "20", "20", {0, 20}, {20, 999}},
        {kFrom, "", "20", "20", {0, 20}, {20, 999}},
        {kFrom, "15", "15", "20", {0, 20}, {15, 999}},
        // Cleared, before the first turn or past 999: the last turn takes the first.
        {kTill, "", "10", "10", {0, 10}, {10, 999}},
        {kTill, "5", "10", "10", {0, 10}, {10, 999}},
        {kTill, "1000", "10", "10", {0, 10}, {10, 999}},
        {kTill, "40", "10", "40", {0, 40}, {10, 999}},
    };
    for (const auto& c : cases) {
        // Moving focus to the race box is what makes the edited turn field count as left.
        SCOPED_TRACE(std::string(c.field == kFrom ? "from " : "till ") + c.typed);
        driver.Reset();
        driver.FocusControl(c.field);
        driver.SetControlText(c.field, c.typed);
        driver.FocusControl(kRace);
        std::string from, till;
        Range fromRange, tillRange;
        Look([&](HWND dialog) {
            from = Text(dialog, kFrom);
            till = Text(dialog, kTill);
            fromRange = ArrowRange(dialog, kFromSpin);
            tillRange = ArrowRange(dialog, kTillSpin);
        });
        driver.ClickButton(IDOK);

        allyledger::SignTerms terms;
        // OK returns the clamped numbers, so terms.from and terms.till equal the texts the fields
        // showed.
        EXPECT_TRUE(RunSignTreaty(terms, 10));
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(till, c.till);
        EXPECT_EQ(fromRange, c.fromRange);
        EXPECT_EQ(tillRange, c.tillRange);
        EXPECT_EQ(terms.from, std::stoi(c.from));
        EXPECT_EQ(terms.till, std::stoi(c.till));
    }
}

TEST_F(SignTreatyDialogTest, PresetRaceSelectsTheFirstListedRaceBeginningWithItOrShowsAsTyped)
{
    const struct {
        const char* preset;
        const char* shown;
        int selected;
    } cases[] = {
        {"Zorg", "Zorg", -1},
        {"", "Altair", 0},
        {"sir", "Sirius", 2},
        {"Vega", "Vega", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        driver.Reset();
        std::string shown;
        LRESULT selected = 0;
        Look([&](HWND dialog) {
            shown = Text(dialog, kRace);
            selected = ::SendMessage(::GetDlgItem(dialog, kRace), CB_GETCURSEL, 0, 0);
        });
        driver.ClickButton(IDOK);

        allyledger::SignTerms terms;
        terms.race = c.preset;
        EXPECT_TRUE(RunSignTreaty(terms));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(terms.race, c.shown);
    }
}

TEST_F(SignTreatyDialogTest, RaceMayBeTypedAndAListWithoutCountLeavesTheBoxEmpty)
{
    // The reply has an item under key "1" but no "Count", and the box stays empty, so items are
    // read only up to Count.
    host.functions["List"] = [](CMapStringToString& request) { request["1"] = "Vega"; };
    LRESULT count = -1;
    Look([&](HWND dialog) { count = ::SendMessage(::GetDlgItem(dialog, kRace), CB_GETCOUNT, 0, 0); });
    // The race box takes free text, and OK returns it as typed.
    driver.SetControlText(kRace, "Krell");
    driver.ClickButton(IDOK);

    allyledger::SignTerms terms;
    terms.race = "Vega";
    EXPECT_TRUE(RunSignTreaty(terms));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(terms.race, "Krell");
}

TEST_F(SignTreatyDialogTest, ARaceCountBeyondTheListedRacesListsThoseThereAre)
{
    host.functions["List"] = [](CMapStringToString& request) {
        // Count is the largest int while only keys 1 and 3 exist; the missing key 2 is skipped and
        // the found names are listed sorted.
        request["Count"] = "2147483647";
        request["1"] = "Vega";
        request["3"] = "Altair";
    };
    std::vector<std::string> listed;
    Look([&](HWND dialog) { listed = ComboItems(dialog, kRace); });
    driver.ClickButton(IDCANCEL);
    allyledger::SignTerms terms;
    RunSignTreaty(terms);
    EXPECT_EQ(listed, (std::vector<std::string>{"Altair", "Vega"}));
}

// OK with a race the pact file cannot hold, or with a treaty that ends before it begins, says
// why and leaves the dialog open on the field to mend.
TEST_F(SignTreatyDialogTest, OkRefusesTermsThatCannotBeKeptAndStaysOpen)
{
    const struct {
        const char* race;
        const char* from;
        const char* till;
        int field;
        const char* message;
    } cases[] = {
        {"Vega,Altair", "10", "20", kRace, "A race name cannot contain a comma."},
        {"@Nova/Blues", "10", "20", kRace, "A race name cannot begin with \"@\"."},
        {"", "10", "20", kRace, "Choose or type the race to sign the treaty with."},
        {" \t ", "10", "20", kRace, "Choose or type the race to sign the treaty with."},
        {"Vega", "21", "20", kTill, "The last turn of the treaty comes before its first turn."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        driver.Reset();
        driver.SetControlText(kRace, c.race);
        driver.SetControlText(kFrom, c.from);
        driver.SetControlText(kTill, c.till);
        // The refusal happens on this click, so the Look below runs while the same dialog is still
        // open.
        driver.ClickButton(IDOK);
        std::string open;
        bool focusOnField = false;
        Look([&](HWND dialog) {
            char caption[64] = {};
            ::GetWindowText(dialog, caption, sizeof caption);
            open = caption;
            HWND field = ::GetDlgItem(dialog, c.field);
            // The race field is a combo box, whose focus can sit in its own child edit control,
            // hence the IsChild test.
            focusOnField = ::GetFocus() == field || ::IsChild(field, ::GetFocus());
        });
        driver.ClickButton(IDCANCEL);

        allyledger::SignTerms terms;
        EXPECT_FALSE(RunSignTreaty(terms));
        EXPECT_TRUE(driver.LogContains(std::string("message box 'Allyledger': ") + c.message));
        EXPECT_EQ(open, "Sign treaty");
        EXPECT_TRUE(focusOnField);
        // Cancel after the refusal leaves the race in the terms untouched, which is empty.
        EXPECT_TRUE(terms.race.IsEmpty());
    }
}

TEST_F(SignTreatyDialogTest, OkTakesTheRaceWithoutTheWhiteSpaceAtItsEnds)
{
    // Leading spaces and a trailing space and tab are removed, but not the name's inner text.
    driver.SetControlText(kRace, "  Vega \t");
    driver.ClickButton(IDOK);
    allyledger::SignTerms terms;
    EXPECT_TRUE(RunSignTreaty(terms));
    EXPECT_EQ(terms.race, "Vega");
}

TEST_F(SignTreatyDialogTest, TurnTextsAreReadFromTheirLeadingDigits)
{
    const struct {
        const char* from;
        const char* till;
        int first;
        int last;
    } cases[] = {
        {"12", "30", 12, 30},
        {"", "7x", 0, 7},
        {"0012", "99999999999", 12, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        driver.Reset();
        // Texts put in directly, without leaving the fields, reach OK as they are.
        driver.SetControlText(kFrom, c.from);
        driver.SetControlText(kTill, c.till);
        driver.ClickButton(IDOK);
        allyledger::SignTerms terms;
        EXPECT_TRUE(RunSignTreaty(terms));
        EXPECT_EQ(terms.from, c.first);
        EXPECT_EQ(terms.till, c.last);
    }
}

TEST_F(SignTreatyDialogTest, ConditionsAreTheTickedAbbreviationsInListOrder)
{
    app->Register.AddCondition("Z", "Zone");
    app->Register.AddCondition("A", "Alliance");
    std::vector<std::string> shown;
    Look([&](HWND dialog) { shown = CheckList(dialog, kConditions); });
    // Item matching ignores case, as "alliance" ticks "Alliance"; FALSE unticks the preset
    // "Trade".
    ControlActions::TickItem(kConditions, "Zone");
    ControlActions::TickItem(kConditions, "alliance");
    ControlActions::TickItem(kConditions, "Trade", FALSE);
    driver.ClickButton(IDOK);

    allyledger::SignTerms terms;
    terms.conditions = "T/N";
    // The preset "T/N" ticks Trade and No attack when the dialog opens.
    EXPECT_TRUE(RunSignTreaty(terms));
    // The preset conditions come ticked; the list sorts by main text.
    EXPECT_EQ(shown, (std::vector<std::string>{"[ ] Alliance", "[x] No attack", "[x] Trade", "[ ] Zone"}));
    // Ticked abbreviations joined by "/" in list order: Alliance (A), No attack (N), Zone (Z).
    EXPECT_EQ(terms.conditions, "A/N/Z");
}

TEST_F(SignTreatyDialogTest, AddPutsANewConditionIntoTheListAndKeepsTheTicks)
{
    const struct {
        const char* abbreviation;
        const char* mainText;
        std::vector<std::string> list;
        std::vector<std::string> dictionary;
    } cases[] = {
        {"P", "Passage", {"[ ] No attack", "[ ] Passage", "[x] Trade"}, {"T=Trade", "N=No attack", "P=Passage"}},
        // A main text that is listed already, whatever its case, changes nothing.
        {"X", "trade", {"[ ] No attack", "[x] Trade"}, {"T=Trade", "N=No attack"}},
        // A known abbreviation takes the new main text, and its tick stays with it.
        {"T", "Free trade", {"[x] Free trade", "[ ] No attack"}, {"T=Free trade", "N=No attack"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainText);
        driver.Reset();
        // Needed because the previous case's added condition is already in the dictionary.
        FreshApp();
        // A tick of the moment, not yet stored, survives the rebuilt list.
        ControlActions::TickItem(kConditions, "Trade");
        AddCondition(c.abbreviation, c.mainText);
        std::vector<std::string> shown;
        Look([&](HWND dialog) { shown = CheckList(dialog, kConditions); });
        driver.ClickButton(IDOK);

        allyledger::SignTerms terms;
        EXPECT_TRUE(RunSignTreaty(terms));
        EXPECT_EQ(shown, c.list);
        EXPECT_EQ(Dictionary(), c.dictionary);
        // In every case the tick on T survives: on Trade, on the ignored duplicate, and on the
        // renamed "Free trade".
        EXPECT_EQ(terms.conditions, "T");
        EXPECT_TRUE(driver.LogContains("dialog 'New condition': ended with IDOK"));
    }
}

TEST_F(SignTreatyDialogTest, NewConditionTypesItsAbbreviationInCapitalsAndStaysWhenSigningIsCancelled)
{
    driver.ClickButton(kAdd);
    driver.FocusControl(newcondition::kAbbreviation);
    // Typed keys rather than set text, so the capitals in "DMZ" come from the abbreviation field
    // itself.
    driver.Type("dmz");
    driver.FocusControl(newcondition::kMainText);
    driver.Type("Demilitarised zone");
    // Return confirms the New condition dialog.
    driver.Key(VK_RETURN);
    driver.ClickButton(kAdd);
    // A second condition is cancelled and must not reach the dictionary.
    driver.SetControlText(newcondition::kMainText, "Unused");
    EndNestedDialog(IDCANCEL);
    driver.ClickButton(IDCANCEL);

    allyledger::SignTerms terms;
    EXPECT_FALSE(RunSignTreaty(terms));
    EXPECT_EQ(Dictionary(), (std::vector<std::string>{"T=Trade", "N=No attack", "DMZ=Demilitarised zone"}));
}

TEST_F(SignTreatyDialogTest, NewConditionRefusesTextsTheDictionaryCannotKeepAndTrimsTheRest)
{
    const struct {
        const char* mainText;
        const char* abbreviation;
        const char* message;  // none: the condition is taken
        std::vector<std::string> dictionary;
    } cases[] = {
        {"", "P", "Type the main text of the condition.", {"T=Trade", "N=No attack"}},
        {"   ", "P", "Type the main text of the condition.", {"T=Trade", "N=No attack"}},
        {"Passage", "", "Type an abbreviation for the condition.", {"T=Trade", "N=No attack"}},
        {"Passage", "P/Q", "An abbreviation cannot contain \"/\".", {"T=Trade", "N=No attack"}},
        {"  Passage \t", " P ", nullptr, {"T=Trade", "N=No attack", "P=Passage"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "taken");
        driver.Reset();
        FreshApp();
        driver.ClickButton(kAdd);
        driver.SetControlText(newcondition::kMainText, c.mainText);
        driver.SetControlText(newcondition::kAbbreviation, c.abbreviation);
        std::string open;
        if (c.message) {
            // The refused OK must leave the New condition dialog open, which the caption read by
            // the following Look shows.
            driver.ClickButton(IDOK);
            Look([&](HWND dialog) {
                char caption[64] = {};
                ::GetWindowText(dialog, caption, sizeof caption);
                open = caption;
            });
            EndNestedDialog(IDCANCEL);
        } else {
            EndNestedDialog(IDOK);
        }
        driver.ClickButton(IDCANCEL);

        allyledger::SignTerms terms;
        RunSignTreaty(terms);
        EXPECT_EQ(Dictionary(), c.dictionary);
        if (c.message) {
            EXPECT_TRUE(driver.LogContains(std::string("message box 'Allyledger': ") + c.message));
            EXPECT_EQ(open, "New condition");
        }
    }
}

// The dictionary is stored as soon as it grows, so that a condition added while signing is
// kept even when the treaty is then cancelled.
TEST_F(SignTreatyDialogTest, ANewConditionIsStoredAtOnceEvenWhenTheCommandIsCancelled)
{
    // The host's selection names Vega as the race the command signs with.
    host.functions["Selection"] = [](CMapStringToString& request) {
        request["Count"] = "1";
        request["1"] = "Vega";
    };
    AddCondition("P", "Passage");
    driver.ClickButton(IDCANCEL);

    CMapStringToString command = MapOf(
        {{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "10"}, {"Command", "Sign treaty"}, {"SID", "51467"}});
    app->OnUserCommand(command);

    // Three conditions now, stored under zero-based keys, so the added "P" sits at index 2.
    EXPECT_EQ(host.settings["Allyledger\\Conditions"], "3");
    EXPECT_EQ(host.settings["Allyledger\\Conditions\\2"], "P");
    EXPECT_EQ(host.settings["Allyledger\\Conditions\\2\\string"], "Passage");
    // No Refresh request, because the command was cancelled.
    EXPECT_TRUE(host.Requests("Refresh").empty());
}

TEST_F(SignTreatyDialogTest, SignCommandThroughTheDialogRecordsThePact)
{
    host.functions["Selection"] = [](CMapStringToString& request) {
        request["Count"] = "1";
        request["1"] = "Vega";
    };
    driver.SetControlText(kFrom, "12");
    driver.SetControlText(kTill, "30");
    ControlActions::TickItem(kConditions, "No attack");
    driver.ClickButton(IDOK);

    CMapStringToString command = MapOf(
        {{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "10"}, {"Command", "Sign treaty"}, {"SID", "51467"}});
    app->OnUserCommand(command);

    // The pact runs from turn 12 to 30: asking at turn 11, before it begins, gives 0.
    EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Vega", 12), 30);
    EXPECT_EQ(app->Register.GetExpiry("Nova/Reds", "Vega", 11), 0);
    EXPECT_EQ(app->Register.GetConditions("Nova/Reds", "Vega", 20), "N");
    const auto adds = host.Requests("Add");
    ASSERT_EQ(adds.size(), 1u);
    // Signing also sends one "Add" request declaring peace with the race.
    EXPECT_EQ(adds[0].at("Parameter.1"), "DeclarePeace");
    EXPECT_EQ(adds[0].at("Parameter.2"), "Vega");
    EXPECT_EQ(host.Requests("Refresh").size(), 1u);
    std::ifstream file(folder / "PLUGINS" / "Allyledger.ini", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // The plug-in's INI file in the game folder holds the pact as race, first turn, last turn and
    // conditions.
    EXPECT_NE(text.str().find("Vega,12,30,N"), std::string::npos) << text.str();
    // Nothing was added, so the stored dictionary still counts the starting two conditions.
    EXPECT_EQ(host.settings["Allyledger\\Conditions"], "2");
}

TEST_F(SignTreatyDialogTest, BreakQuestionIsAYesNoBoxWhoseYesAloneConfirms)
{
    const struct {
        int answer;
        bool confirmed;
    } cases[] = {{IDYES, true}, {IDNO, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        driver.Reset();
        // Case 0 queues no answer, so the message box returns the way out the log line below
        // names.
        if (c.answer)
            driver.QueueMessageBoxAnswer(c.answer);
        allyledger::DialogTreatyUi ui;
        EXPECT_EQ(ui.ConfirmBreak("Are you sure you want to break treaty with 2 race(s)?"), c.confirmed);
        // With no answer queued the box takes its way out, which is No.
        EXPECT_TRUE(driver.LogContains("message box 'Allyledger': Are you sure you want to break treaty with 2 race(s)? -> " +
                                       std::string(c.answer ? "" : "no answer queued, ") + (c.confirmed ? "IDYES" : "IDNO")));
    }
}

TEST_F(SignTreatyDialogTest, ScreenshotOfTheDialog)
{
    // A long main text shows how the condition list lays out text wider than usual.
    app->Register.AddCondition("P", "Free passage through home systems");
    const std::string path = PicturePath("allyledger-sign-treaty.png");
    BOOL saved = FALSE;
    CRect window;
    ControlActions::TickItem(kConditions, "Trade");
    driver.FocusControl(kFrom);
    Look([&](HWND dialog) {
        // Taken inside Look, so the picture shows the dialog open with Trade ticked and focus on
        // From.
        saved = platform::Automation::Screenshot(dialog, path);
        ::GetWindowRect(dialog, &window);
    });
    driver.ClickButton(IDCANCEL);

    allyledger::SignTerms terms;
    terms.race = "Sirius";
    terms.conditions = "N";
    // Turn 42 with preset race Sirius and condition N fills the fields the screenshot shows.
    RunSignTreaty(terms, 42);
    ASSERT_TRUE(saved);
    platform::Surface picture;
    ASSERT_TRUE(platform::ReadPng(path.c_str(), picture));
    EXPECT_EQ(picture.width, window.Width());
    EXPECT_EQ(picture.height, window.Height());
}

} // namespace
