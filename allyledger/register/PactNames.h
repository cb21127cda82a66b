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
};

// Each trims white space from both ends of the text, which the file would not keep, and then
// says why the rest cannot be stored, or nothing when it can.
std::optional<NameFault> TrimRaceName(CString& race);
std::optional<NameFault> TrimAbbreviation(CString& abbreviation);
std::optional<NameFault> TrimConditionText(CString& text);

} // namespace allyledger::pacts
