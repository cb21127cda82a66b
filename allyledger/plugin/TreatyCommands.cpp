// The menu commands: "Sign treaty" and "Break treaty" in three host views, and "Pact warnings".
#include <algorithm>

#include "AllyledgerApp.h"
#include "AllyledgerTexts.h"
#include "TreatyUi.h"
#include "allyledger/dialogs/Refusal.h"
#include "allyledger/register/PactNames.h"
#include "hostlink/NumberedEntries.h"
#include "platform/core/Convert.h"

using namespace allyledger;

// A command is ignored when it lacks Turn, Command or SID. Pact warnings only opens the window.
// Sign treaty and Break treaty find their races in the view that SID names. A command stops, with
// no refresh or save, when finding targets, the dialog or the confirmation fails.
void CAllyledgerApp::OnUserCommand(CMapStringToString& map)
{
    if (!TakeGameAndRace(map))
        return;
    CString turn, command, view;
    if (!map.Lookup("Turn", turn) || !map.Lookup("Command", command) || !map.Lookup("SID", view))
        return;
    CurrentTurn = platform::AtoI(turn);
    const bool ownCommand =
        command == kPactWarningsCommand || command == kSignTreatyCommand || command == kBreakTreatyCommand;
    if (ownCommand && RefuseOwner())
        return;
    if (command == kPactWarningsCommand) {
        // Explicit and Always both open the window with the option on; only Never turns it off.
        WarnShowAll = Settings.ShowAll > ShowNever;
        WarnShowConditions = Settings.ShowInfo > ShowNever;
        OpenWarnings();
        return;
    }
    CommandTargets targets;
    if (!FindTargets(view, targets))
        return;
    if (command == kSignTreatyCommand && !SignTreaty(targets))
        return;
    if (command == kBreakTreatyCommand && !BreakTreaties(targets))
        return;
    FinishCommand();
}

// Asks the host which rows of a view are selected, named by one column; FindTargets reads a Count
// and entries numbered from 1 out of the answer.
void CAllyledgerApp::SelectionOf(const char* view, const char* column, CMapStringToString& answer)
{
    CStringList parameters;
    parameters.AddTail(view);
    parameters.AddTail(column);
    CallHost(CurrentGame, CurrentRace, uint32_t(CurrentTurn), "Selection", parameters, answer);
}

bool CAllyledgerApp::FindTargets(const CString& view, CommandTargets& targets)
{
    CMapStringToString answer;
    CString count;
    if (view == kRaceTableView) {
        SelectionOf(kRaceTableView, "Name", answer);
        if (!answer.Lookup("Count", count))
            return false;
        // Every selected name becomes a target; the first comes from entry 1 and stays empty if
        // the answer lacks it.
        targets.races = hostlink::NumberedEntries(answer, platform::AtoI(count));
        answer.Lookup("1", targets.first);
        return true;
    }
    if (view == kPlanetView) {
        // The planet view gives a target only while CurrentOwner is PlanetOwnerKey; PlanetOwner is
        // then the one race.
        if (CurrentOwner != PlanetOwnerKey)
            return false;
        targets.races = {PlanetOwner};
        targets.first = PlanetOwner;
        return true;
    }
    if (view == kFromToView) {
        SelectionOf(kFromToView, "From", answer);
        // Only a single selected row is taken; two rows or none give no target.
        if (!answer.Lookup("Count", count) || count != "1")
            return false;
        answer.Lookup("1", targets.first);
        if (targets.first == CurrentRace) {
            // The user's own row: the treaty is with the race it was written to.
            SelectionOf(kFromToView, "To", answer);
            // Emptied first so that, when the answer has no entry 1, the target is empty rather
            // than still the user's own race.
            targets.first.Empty();
            answer.Lookup("1", targets.first);
        }
        targets.races = {targets.first};
        return true;
    }
    return false;
}

bool CAllyledgerApp::SignTreaty(CommandTargets& targets)
{
    SignTerms terms;
    terms.race = targets.first;
    // The dialog opens with the conditions of the pact that is in force with that race at this
    // turn.
    terms.conditions = Register.GetConditions(CurrentOwner, targets.first, CurrentTurn);
    if (!Ui().SignTreaty(*this, CurrentGame, CurrentTurn, terms))
        return false;
    // The dialog refuses terms that cannot be recorded and kept; whatever still cannot be is
    // neither declared nor saved. A race the command was given is the game's, taken exactly;
    // another one was typed, and loses its blanks at both ends.
    const bool given = std::find(targets.races.begin(), targets.races.end(), terms.race) != targets.races.end();
    if (const auto fault = given ? pacts::RaceNameFault(terms.race) : pacts::TrimRaceName(terms.race)) {
        CString message;
        message.Format(kRaceNotStorableFormat, terms.race.GetString(), RefusalText(*fault, kRaceMissingText));
        Ui().Tell(message);
        return false;
    }
    // When the register does not add the pact, the command ends with no message here and no peace
    // declared.
    if (!Register.AddPact(CurrentOwner, terms.race, terms.from, terms.till, terms.conditions))
        return false;
    if (Settings.DeclarePeaceOnSign) {
        CStringList parameters;
        parameters.AddTail("DeclarePeace");
        parameters.AddTail(terms.race);
        Tell("Add", parameters);
    }
    return true;
}

// Only the races the answer names are broken: entries missing from its numbering and rows
// without a name are no races.
bool CAllyledgerApp::BreakTreaties(CommandTargets& targets)
{
    CStringList races;
    for (const CString& race : targets.races)
        if (!race.IsEmpty())
            races.AddTail(race);
    if (races.IsEmpty()) {
        Ui().Tell(kNothingToBreakText);
        return false;
    }
    CString question;
    // The question counts only the races that have a name, for example 2 when three rows were
    // selected and one was blank.
    question.Format(kBreakQuestion, int(races.GetCount()));
    if (!Ui().ConfirmBreak(question))
        return false;
    for (POSITION pos = races.GetHeadPosition(); pos;)
        Register.BreakPact(CurrentOwner, races.GetNext(pos), CurrentTurn);
    if (Settings.DeclareWarOnBreak) {
        // DeclareWar goes in front of the race names, so one host call declares war on each broken
        // race.
        races.AddHead("DeclareWar");
        Tell("Add", races);
    }
    return true;
}

void CAllyledgerApp::Tell(const char* function, const CStringList& parameters)
{
    CMapStringToString answer;
    CallHost(CurrentGame, CurrentRace, uint32_t(CurrentTurn), function, parameters, answer);
}

void CAllyledgerApp::RefreshRaceTable()
{
    CStringList parameters;
    parameters.AddTail(kRaceTableView);
    Tell("Refresh", parameters);
}

void CAllyledgerApp::FinishCommand()
{
    RefreshRaceTable();
    // The conditions are stored even when the pact file was not saved.
    SavePactFile();
    StoreConditions();
}

bool CAllyledgerApp::SavePactFile()
{
    // While the pact file could not be read, it is never written over; the user hears this once,
    // and the save reports failure.
    if (m_pactFileUnreadable) {
        if (!m_toldPactFileKept) {
            m_toldPactFileKept = true;
            Ui().Tell(kPactFileUnreadableText);
        }
        return false;
    }
    const auto problem = Register.Save(IniPath);
    // Only the first of a run of failed saves is reported: fail, fail, succeed, fail gives two
    // messages, at the first and the fourth.
    if (problem && !m_pactsUnsaved) {
        CString message;
        message.Format(kPactsNotSavedFormat, IniPath.GetString(), problem->c_str());
        Ui().Tell(message);
    }
    m_pactsUnsaved = problem.has_value();
    return !problem;
}

void CAllyledgerApp::StoreConditions()
{
    CStringArray abbreviations, texts;
    Register.ExportConditions(abbreviations, texts);
    CString name;
    // The count goes first. Entries past it, left from a longer earlier list, stay in the store,
    // so the count is what bounds them.
    name.Format("%d", abbreviations.GetSize());
    WriteRegistry(kConditionCountSetting, name);
    for (int i = 0; i < abbreviations.GetSize(); ++i) {
        name.Format(kConditionSettingFormat, i);
        WriteRegistry(name, abbreviations[i]);
        WriteRegistry(name + kConditionTextSuffix, texts[i]);
    }
}
