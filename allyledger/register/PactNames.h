// What the pact file and the condition dictionary can hold of a typed text. A race name is the
// start of a pact line up to its first ",", a line that begins with "@" is an owner line, a
// conditions string joins abbreviations with "/", every line loses the white space at its ends,
// and nothing spans two lines. A text that breaks one of these would come back changed, or not
// at all, after the next start.
#pragma once

#include <optional>

#include "platform/core/String.h"

namespace allyledger::pacts {

enum class NameFault {
    Empty,
    LineBreak,
    FieldSeparator,      // a race name with ","
    OwnerMark,           // a race name that begins with "@"
    ConditionSeparator,  // an abbreviation with "/"
    LeadingWhiteSpace,   // a race name that begins with white space, which its line loses
    GameSeparator,       // a game name with "/", which an owner key cannot tell apart
};

// Each trims white space from both ends of the text, which the file would not keep, and then
// says why the rest cannot be stored, or nothing when it can. For texts a person types.
std::optional<NameFault> TrimRaceName(CString& race);
std::optional<NameFault> TrimAbbreviation(CString& abbreviation);
std::optional<NameFault> TrimConditionText(CString& text);

// Why a race name exactly as the game has it cannot be stored, or nothing when it can. A pact
// line keeps white space at the end of its race name (a comma follows it), but not at its
// start.
std::optional<NameFault> RaceNameFault(const CString& race);

// The owner key of a game and the player's own race: the game, "/" and the race, without the
// white space at its end that the owner line loses, so that the key reads back as it was
// written. Two games never share a key: a game name holds no "/" (OwnerKeyFault), so the
// first "/" of a key ends its game name.
CString OwnerKey(const CString& game, const CString& race);
// Why the game and own race have no owner key that the pact file can keep, or nothing.
std::optional<NameFault> OwnerKeyFault(const CString& game, const CString& race);

} // namespace allyledger::pacts
