// The host lists the items of an answer as entries "1" to "Count" of the answer map. The count is
// the host's word only: entries may be missing, and a count far beyond the entries must cost no
// more than the entries that are there.
#pragma once

#include <vector>

#include "platform/core/Collections.h"

namespace hostlink {

// The values of the entries "1" to count (written in decimal, without sign or leading zeros)
// that the map holds, in the order of their numbers.
std::vector<CString> NumberedEntries(const CMapStringToString& map, int count);

} // namespace hostlink
