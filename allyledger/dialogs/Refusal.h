// Refusing a dialog's OK: a message over the dialog says why, the focus goes back to the field
// that the data exchange took last, and the exchange ends, so that the dialog stays open.
#pragma once

#include <optional>

#include "allyledger/register/PactNames.h"
#include "platform/framework/DataExchange.h"

namespace allyledger {

// What to tell the user of a text with this fault; emptyText says what an empty field wants.
const char* RefusalText(pacts::NameFault fault, const char* emptyText);

[[noreturn]] void Refuse(CDataExchange* pDX, const char* message);
// Refuses a text the pact file or the dictionary cannot hold, if it has a fault; emptyText says
// what the field wants when it is empty.
void RefuseFault(CDataExchange* pDX, std::optional<pacts::NameFault> fault, const char* emptyText);

} // namespace allyledger
