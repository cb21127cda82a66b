/*
 * Tests the checks that decide which names a pact line or a conditions string can hold.
 * TrimRaceName, TrimAbbreviation and TrimConditionText strip white space from both ends of the
 * text in place and return the first fault or nullopt. RaceNameFault judges a race name as it
 * stands, without trimming it. OwnerKey joins a game and a race with "/", and OwnerKeyFault says
 * why that key could be ambiguous or unfit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "allyledger/register/PactNames.h"

namespace {

using allyledger::pacts::NameFault;

// One table row: the text as typed, the text expected after the trim, and the fault expected,
// where nullopt means the name is accepted.
struct Case {
    const char* typed;
    const char* kept;
    std::optional<NameFault> fault;
};

// Runs each case through the given trim function and checks both the returned fault and the text
// left behind, so a case also shows that trimming happens even when a fault is reported.
void check(std::optional<NameFault> (*trim)(CString&), const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        // A fresh copy for each case, because the trim edits its argument.
        CString text = c.typed;
        // Streaming the typed text names the failing case in the test output.
        EXPECT_EQ(trim(text), c.fault) << c.typed;
        EXPECT_EQ(text, c.kept) << c.typed;
    }
}

} // namespace

TEST(PactNames, RaceNamesKeepWhatAPactLineCanHold)
{
    // Any white space around the name goes, including \r\n at the ends. "@" and "/" are fine
    // inside a name, but a leading "@" after trimming is an OwnerMark fault. A "," anywhere or a
    // line break inside the name is refused, and white space alone trims to "" and is reported as
    // Empty.
    check(allyledger::pacts::TrimRaceName, {
                                               {"Vega", "Vega", std::nullopt},
                                               {" \tVega Prime \r\n", "Vega Prime", std::nullopt},
                                               {"Vega@Home", "Vega@Home", std::nullopt},
                                               {"Vega/Altair", "Vega/Altair", std::nullopt},
                                               {"", "", NameFault::Empty},
                                               {" \t\v\f", "", NameFault::Empty},
                                               {"Vega,Altair", "Vega,Altair", NameFault::FieldSeparator},
                                               {" @Nova/Blues", "@Nova/Blues", NameFault::OwnerMark},
                                               {"Vega\nAltair", "Vega\nAltair", NameFault::LineBreak},
                                               {"Vega\rAltair", "Vega\rAltair", NameFault::LineBreak},
                                           });
}

TEST(PactNames, ConditionsKeepWhatAConditionsStringCanHold)
{
    // Unlike a race name, an abbreviation may hold "," or a leading "@", but never "/", which
    // separates abbreviations in a conditions string such as "N/T".
    check(allyledger::pacts::TrimAbbreviation, {
                                                   {" DMZ ", "DMZ", std::nullopt},
                                                   {"N,T", "N,T", std::nullopt},
                                                   {"@N", "@N", std::nullopt},
                                                   {"N/T", "N/T", NameFault::ConditionSeparator},
                                                   {"  ", "", NameFault::Empty},
                                                   {"N\nT", "N\nT", NameFault::LineBreak},
                                               });
    // Condition text is free prose: commas and slashes are kept, and only an empty text or a line
    // break is refused.
    check(allyledger::pacts::TrimConditionText, {
                                                    {"  Free passage, both ways / always ", "Free passage, both ways / always",
                                                     std::nullopt},
                                                    {"", "", NameFault::Empty},
                                                    {"two\nlines", "two\nlines", NameFault::LineBreak},
                                                });
}

// Names as the game has them: a pact line keeps white space at the end of a race name, which a
// comma follows, but loses it at the start.
TEST(PactNames, RaceNamesOfTheGameAreTakenExactlyOrRefused)
{
    using allyledger::pacts::RaceNameFault;
    // This local Case has no kept text, since RaceNameFault does not change its argument.
    struct Case {
        const char* race;
        std::optional<NameFault> fault;
    } cases[] = {
        {"Vex", std::nullopt},
        {"Vex ", std::nullopt},
        {"Vex\t", std::nullopt},
        {"Blue Moon", std::nullopt},
        {" Vex", NameFault::LeadingWhiteSpace},
        {"\tVex", NameFault::LeadingWhiteSpace},
        {"Vex\r", NameFault::LineBreak},
        {"Vex\n", NameFault::LineBreak},
        {"", NameFault::Empty},
        {"Vex,Krell", NameFault::FieldSeparator},
        {"@Vex", NameFault::OwnerMark},
    };
    // Trailing spaces and tabs pass and leading ones fail. A trailing \r or \n counts as a
    // LineBreak, not as white space. The quotes around the name make trailing white space visible
    // in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(RaceNameFault(c.race), c.fault) << '"' << c.race << '"';
}

// An owner key reads back as it was written, and no two games share one.
TEST(PactNames, OwnerKeysTellEveryGameAndRaceApart)
{
    using allyledger::pacts::OwnerKey;
    using allyledger::pacts::OwnerKeyFault;
    // One table row: the game and race given, the key OwnerKey is expected to build, and the fault
    // OwnerKeyFault is expected to report.
    struct Case {
        const char *game, *race;
        const char* key;
        std::optional<NameFault> fault;
    } cases[] = {
        {"Nova", "Reds", "Nova/Reds", std::nullopt},
        {"Nova", "Reds \t", "Nova/Reds", std::nullopt},
        {" Nova ", " Reds", " Nova / Reds", std::nullopt},
        {"A", "B/C", "A/B/C", std::nullopt},
        {"A/B", "C", "A/B/C", NameFault::GameSeparator},
        {"/Nova", "Reds", "/Nova/Reds", NameFault::GameSeparator},
        {"Nova/", "Reds", "Nova//Reds", NameFault::GameSeparator},
        {"/", "Reds", "//Reds", NameFault::GameSeparator},
        {"Nova\r", "Reds", "Nova\r/Reds", NameFault::LineBreak},
        {"Nova", "Reds\nBlues", "Nova/Reds\nBlues", NameFault::LineBreak},
    };
    // OwnerKey strips only the race's trailing white space ("Reds \t" gives "Nova/Reds") and keeps
    // the game and the race's leading white space as given. It builds the key even when a fault
    // applies. A "/" in the game is a GameSeparator fault because "A/B"+"C" and "A"+"B/C" both
    // give "A/B/C"; a "/" in the race is allowed.
    for (const auto& c : cases) {
        EXPECT_EQ(OwnerKey(c.game, c.race), c.key) << c.game << "/" << c.race;
        EXPECT_EQ(OwnerKeyFault(c.game, c.race), c.fault) << c.game << "/" << c.race;
    }
}

// Trimming keeps the space inside "Vega ," and drops only the outer tab.
TEST(PactNames, AFieldSeparatorAnywhereInARaceNameIsRefused)
{
    // A pact line's race name ends at its first ",", wherever that is; the white space around the
    // name goes first, so a separator behind it counts as the first character.
    check(allyledger::pacts::TrimRaceName, {
                                               {",", ",", NameFault::FieldSeparator},
                                               {",Vega", ",Vega", NameFault::FieldSeparator},
                                               {"  ,Vega", ",Vega", NameFault::FieldSeparator},
                                               {"V,ega", "V,ega", NameFault::FieldSeparator},
                                               {"Vega,", "Vega,", NameFault::FieldSeparator},
                                               {"Vega ,\t", "Vega ,", NameFault::FieldSeparator},
                                           });
}
