/*
 * Asks the user about treaties through the plug-in's own windows. SignTreaty fetches the game's
 * races from the host, runs the Sign treaty dialog and copies its results into terms only on OK.
 * ConfirmBreak and Tell show message boxes under the plug-in's caption.
 */
#include "DialogTreatyUi.h"

#include "SignTreatyDlg.h"
#include "allyledger/plugin/AllyledgerApp.h"
#include "allyledger/plugin/AllyledgerTexts.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/ResourceTable.h"
#include "resources/allyledger/AllyledgerResources.h"

namespace allyledger {

bool DialogTreatyUi::SignTreaty(CAllyledgerApp& app, const CString& game, int turn, SignTerms& terms)
{
    CStringList parameters;
    parameters.AddTail("Races");
    CMapStringToString races;
    app.CallHost(game, app.CurrentRace, uint32_t(turn), "List", parameters, races);

    // Makes the plug-in's resources current until the function returns, so the dialog is built
    // from them.
    platform::ResourceScope ownResources(resources::ResourceHandle());
    // New conditions are stored right away through the callback, even when the dialog is then
    // cancelled.
    CSignTreatyDlg dialog(app.Register, app.Settings.DefLen, races, turn, terms.conditions,
                          [&app] { app.StoreConditions(); });
    dialog.m_race = terms.race;
    // On Cancel, terms stays exactly as the caller passed it.
    if (dialog.DoModal() != IDOK)
        return false;
    terms.race = dialog.m_race;
    terms.from = dialog.FirstTurn();
    terms.till = dialog.LastTurn();
    terms.conditions = dialog.m_conditions;
    return true;
}

bool DialogTreatyUi::ConfirmBreak(const CString& question)
{
    return platform::ShowMessageBox(nullptr, question, kMessageCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void DialogTreatyUi::Tell(const CString& message)
{
    platform::ShowMessageBox(nullptr, message, kMessageCaption, MB_OK | MB_ICONEXCLAMATION);
}

std::unique_ptr<TreatyUi> MakeDialogTreatyUi() { return std::make_unique<DialogTreatyUi>(); }

} // namespace allyledger
