/*
 * Trims and checks texts a person types (race names, abbreviations, condition texts) and the game
 * and race of an owner key against what the pact file can hold. Each check returns the first fault
 * it finds, or nothing. TrimText gives the common empty and line-break checks after trimming, and
 * the race and abbreviation checks build on it.
 */
#include "PactNames.h"

#include "PactTexts.h"

namespace allyledger::pacts {

namespace {

// Trims the white space that the pact file trims from its lines.
std::optional<NameFault> TrimText(CString& text)
{
    // Trimming comes first, so a text of nothing but white space reports Empty.
    text.Trim();
    if (text.IsEmpty())
        return NameFault::Empty;
    if (text.FindOneOf("\r\n") >= 0)
        return NameFault::LineBreak;
    return std::nullopt;
}

bool isWhiteSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }

bool hasLineBreak(const CString& text) { return text.FindOneOf("\r\n") >= 0; }

} // namespace

std::optional<NameFault> RaceNameFault(const CString& race)
{
    if (race.IsEmpty())
        return NameFault::Empty;
    if (hasLineBreak(race))
        return NameFault::LineBreak;
    // Safe to index: the empty case has returned already.
    if (isWhiteSpace(race[0]))
        return NameFault::LeadingWhiteSpace;
    if (race.Find(kFieldSeparator) >= 0)
        return NameFault::FieldSeparator;
    // A race name that begins with the mark would be read back as an owner line.
    if (race[0] == kOwnerMark)
        return NameFault::OwnerMark;
    return std::nullopt;
}

std::optional<NameFault> TrimRaceName(CString& race)
{
    if (const auto fault = TrimText(race))
        return fault;
    return RaceNameFault(race);
}

CString OwnerKey(const CString& game, const CString& race)
{
    CString key = game + CString(kOwnerKeySeparator) + race;
    key.TrimRight();
    return key;
}

std::optional<NameFault> OwnerKeyFault(const CString& game, const CString& race)
{
    // Line breaks are checked first, so a game with both a break and a "/" reports LineBreak; a
    // race may hold "/", since the first one ends the game.
    if (hasLineBreak(game) || hasLineBreak(race))
        return NameFault::LineBreak;
    if (game.Find(kOwnerKeySeparator) >= 0)
        return NameFault::GameSeparator;
    return std::nullopt;
}

std::optional<NameFault> TrimAbbreviation(CString& abbreviation)
{
    if (const auto fault = TrimText(abbreviation))
        return fault;
    if (abbreviation.Find(kConditionSeparator) >= 0)
        return NameFault::ConditionSeparator;
    return std::nullopt;
}

std::optional<NameFault> TrimConditionText(CString& text) { return TrimText(text); }

} // namespace allyledger::pacts
