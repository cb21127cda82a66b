// The plug-in's own texts, as the host and the user see them: the host views and table it works
// with, its menu entries and functions, the names of the settings it keeps, and its messages.
#pragma once

namespace allyledger {

// Host views, by the source id the host gives them, and the race table among the host's tables.
inline constexpr const char kRaceTableView[] = "51467";
inline constexpr const char kPlanetView[] = "1";
inline constexpr const char kFromToView[] = "51691";
inline constexpr const char kRaceTable[] = "13";

// Menu entries; the host sends the chosen one back as "Command".
inline constexpr const char kSubmenuText[] = "Allyledger";
inline constexpr const char kPactWarningsCommand[] = "Pact warnings";
inline constexpr const char kSignTreatyCommand[] = "Sign treaty";
inline constexpr const char kBreakTreatyCommand[] = "Break treaty";

// Functions offered to other callers through the host.
inline constexpr const char kGetPactFunction[] = "GetPact";
inline constexpr const char kGetPactExFunction[] = "GetPactEx";

// The condition dictionary in the host's settings: the count, then per entry its abbreviation
// and, under the same name followed by the suffix, its main text.
inline constexpr const char kConditionCountSetting[] = "Allyledger\\Conditions";
inline constexpr const char kConditionSettingFormat[] = "Allyledger\\Conditions\\%d";
inline constexpr const char kConditionTextSuffix[] = "\\string";

// Messages to the user, all under one caption.
inline constexpr const char kMessageCaption[] = "Allyledger";
inline constexpr const char kBreakQuestion[] = "Are you sure you want to break treaty with %d race(s)?";
inline constexpr const char kNothingToBreakText[] = "No race is selected, so there is no treaty to break.";
inline constexpr const char kPactFileUnreadableText[] =
    "The pact file could not be read. It is left as it is, and treaty changes are not saved to it.";

// Why the Sign treaty and New condition dialogs refuse OK.
inline constexpr const char kRaceMissingText[] = "Choose or type the race to sign the treaty with.";
inline constexpr const char kRaceCommaText[] = "A race name cannot contain a comma.";
inline constexpr const char kRaceOwnerMarkText[] = "A race name cannot begin with \"@\".";
inline constexpr const char kTurnOrderText[] = "The last turn of the treaty comes before its first turn.";
inline constexpr const char kAbbreviationMissingText[] = "Type an abbreviation for the condition.";
inline constexpr const char kAbbreviationSlashText[] = "An abbreviation cannot contain \"/\".";
inline constexpr const char kMainTextMissingText[] = "Type the main text of the condition.";
inline constexpr const char kLineBreakText[] = "Names and texts must fit on one line.";

} // namespace allyledger
