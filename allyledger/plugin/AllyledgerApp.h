// The application object of the treaty register plug-in: the register, the settings and the
// current context live here, for as long as the library is loaded.
#pragma once

#include <memory>
#include <vector>

#include "Settings.h"
#include "TreatyUi.h"
#include "allyledger/register/PactRegister.h"
#include "hostlink/PluginApp.h"

class CMultiDocTemplate;

class CAllyledgerApp : public CPluginApp {
public:
    CAllyledgerApp();
    ~CAllyledgerApp() override;

    // The application object that handlers and windows of this plug-in work with.
    static CAllyledgerApp& Instance();

    void OnInitialize(CMapStringToString& map) override;
    void OnClose() override;
    void OnGamesListModified(CMapStringToString& map) override;
    void OnReportLoaded(CMapStringToString& map) override;
    void OnUserCommand(CMapStringToString& map) override;
    void OnPlanetChanged(CMapStringToString& map) override;
    void OnAbout(CMapStringToString& map) override;
    void OnTableProcessor(CMapStringToString& map, CStringArray& row) override;
    void CreateConfig(CMapStringToString& map) override;
    void OnOK(CMapStringToString& map) override;

    // Entry points of this plug-in alone; the host reaches them by name, not through the table.
    void OnCallFunction(CMapStringToString& map, CStringArray& unused);
    void OnActivate(CMapStringToString& map);

    CPactRegister Register;
    CString IniPath;
    allyledger::Settings Settings;

    // The latest game, own race, owner key and turn a handler was told about.
    CString CurrentGame;
    CString CurrentRace;
    CString CurrentOwner;
    int CurrentTurn = 0;
    // The owner key and the owner of the planet the user last selected.
    CString PlanetOwnerKey;
    CString PlanetOwner;
    // Owner keys the games list has already been handled for since the plug-in was loaded.
    CStringList SeenOwners;

    // The template of the warnings windows; it keeps the list of open ones.
    CMultiDocTemplate* WarnTemplate = nullptr;
    // Options of the next warnings window to open.
    bool WarnShowAll = false;
    bool WarnShowConditions = false;
    // Opens a warnings window for the current owner key and turn.
    void OpenWarnings();

    // Where the treaty commands ask the user: the plug-in's dialogs, unless a test gives its own.
    void SetTreatyUi(std::unique_ptr<allyledger::TreatyUi> ui);
    allyledger::TreatyUi& Ui() { return *m_ui; }

    // Stores the condition dictionary in the host's settings, every entry anew.
    void StoreConditions();

private:
    std::unique_ptr<allyledger::TreatyUi> m_ui;
    // The pact file was there at start but could not be read: it holds pacts the register lacks,
    // so it is never replaced, and the user is told so once.
    bool m_pactFileUnreadable = false;
    bool m_toldPactFileKept = false;
    // The last save of the pact file failed, and the user was told why.
    bool m_pactsUnsaved = false;

    // The races a treaty command is meant for, as the host's answer lists them, and the one the
    // Sign treaty dialog offers (the answer's first entry).
    struct CommandTargets {
        std::vector<CString> races;
        CString first;
    };
    bool FindTargets(const CString& view, CommandTargets& targets);
    void SelectionOf(const char* view, const char* column, CMapStringToString& answer);
    // A request about the current context whose answer nothing reads ("Refresh", "Add").
    void Tell(const char* function, const CStringList& parameters);
    void RefreshRaceTable();
    bool SignTreaty(CommandTargets& targets);
    bool BreakTreaties(CommandTargets& targets);
    void FinishCommand();
    // Saves the pact file; a failure is told once, until a save succeeds again. False when the
    // pacts are not saved.
    bool SavePactFile();
    // The owner key of the current game and race; empty, which no pact is filed under, when
    // the pact file could not keep it apart from another game's.
    void RebuildOwner();
    // Tells the user why the current game and race can keep no pacts; false when they can.
    bool RefuseOwner();
    // Takes "GameName" and "RaceName" into the current context; false when one is missing.
    bool TakeGameAndRace(CMapStringToString& map);
    void ReadConditions();
    void WriteRegistration(CMapStringToString& map) const;
    // Opens a warnings window when a pact of the current owner expires within ExpThr turns.
    void WarnIfExpiring();
    int ListCurrentTurn();
};
