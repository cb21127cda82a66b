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
// A save that failed: the file and the reason. Told once, until a save succeeds again.
inline constexpr const char kPactsNotSavedFormat[] =
    "The pacts could not be saved in %s: %s. The old file is left as it was; the pacts are kept "
    "and saved with the next treaty command or when the host closes.";
// The host closes while the pacts are still not saved.
inline constexpr const char kPactsUnsavedAtCloseFormat[] =
    "The pacts are not saved: %s could not be written (%s). The treaty changes made since the "
    "last save are lost when the host closes.";

// Why the Sign treaty and New condition dialogs refuse OK.
inline constexpr const char kRaceMissingText[] = "Choose or type the race to sign the treaty with.";
inline constexpr const char kRaceCommaText[] = "A race name cannot contain a comma.";
inline constexpr const char kRaceOwnerMarkText[] = "A race name cannot begin with \"@\".";
inline constexpr const char kTurnOrderText[] = "The last turn of the treaty comes before its first turn.";
inline constexpr const char kAbbreviationMissingText[] = "Type an abbreviation for the condition.";
inline constexpr const char kAbbreviationSlashText[] = "An abbreviation cannot contain \"/\".";
inline constexpr const char kMainTextMissingText[] = "Type the main text of the condition.";
inline constexpr const char kLineBreakText[] = "Names and texts must fit on one line.";
inline constexpr const char kRaceLeadingBlankText[] =
    "A race name that begins with a blank or a tab cannot be kept in the pact file.";

inline constexpr const char kGameSlashText[] = "A game name with \"/\" would share its pacts with another game.";

// Why a treaty command keeps no pacts for the current game and own race: the game and the reason.
inline constexpr const char kOwnerNotStorableFormat[] = "Pacts cannot be kept for the game \"%s\". %s";
// Why a race the game names can have no pact: the race and the reason.
inline constexpr const char kRaceNotStorableFormat[] = "No pact can be kept with the race \"%s\". %s";

} // namespace allyledger
