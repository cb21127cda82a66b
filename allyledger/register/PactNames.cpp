#include "PactNames.h"

#include "PactTexts.h"

namespace allyledger::pacts {

namespace {

// Trims the white space that the pact file trims from its lines.
std::optional<NameFault> TrimText(CString& text)
{
    text.Trim();
    if (text.IsEmpty())
        return NameFault::Empty;
    if (text.FindOneOf("\r\n") >= 0)
        return NameFault::LineBreak;
    return std::nullopt;
}

} // namespace

std::optional<NameFault> TrimRaceName(CString& race)
{
    if (const auto fault = TrimText(race))
        return fault;
    if (race.Find(kFieldSeparator) >= 0)
        return NameFault::FieldSeparator;
    if (race[0] == kOwnerMark)
        return NameFault::OwnerMark;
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
