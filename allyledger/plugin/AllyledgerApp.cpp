#include "AllyledgerApp.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "AllyledgerTexts.h"
#include "WarnDoc.h"
#include "WarnView.h"
#include "allyledger/register/PactNames.h"
#include "allyledger/dialogs/DialogTreatyUi.h"
#include "allyledger/dialogs/Refusal.h"
#include "allyledger/dialogs/SettingsPage.h"
#include "platform/core/Convert.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/ModuleState.h"
#include "platform/framework/MultiDocTemplate.h"
#include "platform/framework/TreeCtrl.h"

namespace {

// The host's rules for this plug-in: the race goes with every request, and refusals are retried.
constexpr hostlink::HostLinkPolicy kLinkPolicy{
    .sendRaceName = true,
    .repeatRefusedRequests = true,
    .readRequiresNoError = false,
    .repeatWritesUntilAccepted = true,
};

// "Treaty register", in code page 1251 as the host shows it.
constexpr const char* kDescription = "\xD0\xE5\xE3\xE8\xF1\xF2\xF0\xE0\xF2\xEE\xF0\x20\xE4\xEE\xE3\xEE\xE2\xEE\xF0\xEE\xE2";

CAllyledgerApp* s_instance = nullptr;

constexpr UINT kWarnResourceId = 8003;

// The stored count of conditions is believed this far at most: no dictionary that a person
// keeps comes near it, and a count beyond it would only make the start read empty entries.
constexpr int kMostStoredConditions = 1000;

// The process's current directory, however long it is.
CString currentDirectory()
{
    std::vector<char> buffer(256);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return CString();
        buffer.resize(buffer.size() * 2);
    }
    return CString(buffer.data());
}

} // namespace

CAllyledgerApp::CAllyledgerApp() : CPluginApp(kLinkPolicy), m_ui(allyledger::MakeDialogTreatyUi()) { s_instance = this; }

CAllyledgerApp::~CAllyledgerApp()
{
    // The warnings windows read the settings while they close, so they go while those exist.
    CloseAllDocuments(TRUE);
    if (s_instance == this)
        s_instance = nullptr;
}

CAllyledgerApp& CAllyledgerApp::Instance() { return *s_instance; }

void CAllyledgerApp::SetTreatyUi(std::unique_ptr<allyledger::TreatyUi> ui) { m_ui = std::move(ui); }

void CAllyledgerApp::OnInitialize(CMapStringToString& map)
{
    WarnTemplate = new CMultiDocTemplate(kWarnResourceId, RUNTIME_CLASS(CWarnDoc), RUNTIME_CLASS(CMDIChildWnd),
                                         RUNTIME_CLASS(CWarnView), "\nAllyledger\nAllyledger");
    AddDocTemplate(WarnTemplate);
    CPluginApp::OnInitialize(map);
    IniPath = currentDirectory() + "/PLUGINS/Allyledger.ini";
    m_pactFileUnreadable = Register.Load(IniPath) == CPactRegister::FileState::Unreadable;
    Settings.Read(*this);
    ReadConditions();
    WriteRegistration(map);
}

void CAllyledgerApp::ReadConditions()
{
    CString count;
    ReadRegistry(allyledger::kConditionCountSetting, count);
    if (count.IsEmpty())
        return;
    const int n = std::min(platform::AtoI(count), kMostStoredConditions);
    for (int i = 0; i < n; ++i) {
        CString name, abbreviation, text;
        name.Format(allyledger::kConditionSettingFormat, i);
        ReadRegistry(name, abbreviation);
        ReadRegistry(name + allyledger::kConditionTextSuffix, text);
        if (!abbreviation.IsEmpty() && !text.IsEmpty())
            Register.AddCondition(abbreviation, text);
    }
}

// The entries the plug-in registers with the host, in the order the host reads them: its menu
// entry, a submenu with both treaty commands for each of the three views, the race table's hook
// and the two functions with their numbers of parameters.
void CAllyledgerApp::WriteRegistration(CMapStringToString& map) const
{
    using namespace allyledger;
    map["MenuItem"] = kPactWarningsCommand;
    for (const CString view : {kRaceTableView, kPlanetView, kFromToView}) {
        map["MenuItem:" + view] = kSubmenuText;
        map["1:" + view] = kSignTreatyCommand;
        map["2:" + view] = kBreakTreatyCommand;
    }
    map[CString("PrepareTable:") + kRaceTableView] = kRaceTable;
    map[CString("Function:") + kGetPactFunction] = "1";
    map[CString("Function:") + kGetPactExFunction] = "2";
}

void CAllyledgerApp::OnOK(CMapStringToString& map)
{
    Settings.Store(*this);
    if (!map.Lookup("GameName", CurrentGame) || !map.Lookup("RaceName", CurrentRace))
        return;
    RebuildOwner();
    CString turn;
    if (!map.Lookup("Turn", turn))
        return;
    CurrentTurn = platform::AtoI(turn);
    RefreshRaceTable();
}

// Pacts that a failed save left unsaved get one more try; when that fails too, the user hears
// that they are lost.
void CAllyledgerApp::OnClose()
{
    Settings.StoreWindowRect(*this);
    if (!m_pactsUnsaved)
        return;
    const auto problem = Register.Save(IniPath);
    m_pactsUnsaved = problem.has_value();
    if (!problem)
        return;
    CString message;
    message.Format(allyledger::kPactsUnsavedAtCloseFormat, IniPath.GetString(), problem->c_str());
    Ui().Tell(message);
}

void CAllyledgerApp::OnAbout(CMapStringToString& map)
{
    map["Name"] = "Allyledger";
    map["Author"] = "Vellmor";
    map["Version"] = "v.2.2";
    map["Date"] = "09/05/2001";
    map["Description"] = kDescription;
}

namespace {

// The owner key of a game and own race as the register files it, or empty when there is none.
CString StorableOwnerKey(const CString& game, const CString& race)
{
    using namespace allyledger::pacts;
    return OwnerKeyFault(game, race) ? CString() : OwnerKey(game, race);
}

} // namespace

void CAllyledgerApp::RebuildOwner() { CurrentOwner = StorableOwnerKey(CurrentGame, CurrentRace); }

bool CAllyledgerApp::RefuseOwner()
{
    const auto fault = allyledger::pacts::OwnerKeyFault(CurrentGame, CurrentRace);
    if (!fault)
        return false;
    CString message;
    message.Format(allyledger::kOwnerNotStorableFormat, CurrentGame.GetString(),
                   allyledger::RefusalText(*fault, allyledger::kLineBreakText));
    Ui().Tell(message);
    return true;
}

bool CAllyledgerApp::TakeGameAndRace(CMapStringToString& map)
{
    if (!map.Lookup("GameName", CurrentGame) || !map.Lookup("RaceName", CurrentRace))
        return false;
    RebuildOwner();
    return true;
}

void CAllyledgerApp::OnTableProcessor(CMapStringToString& map, CStringArray& row)
{
    CString id, turn;
    if (!map.Lookup("ID", id) || id != allyledger::kRaceTable)
        return;
    if (!TakeGameAndRace(map) || !map.Lookup("Turn", turn))
        return;
    CurrentTurn = platform::AtoI(turn);
    // A row that lacks the chosen columns is left as the host made it; cell 0 is the race's name.
    const auto inRow = [&row](int column) { return column > 0 && column < row.GetSize(); };
    if (!inRow(Settings.StatusColumn) || !inRow(Settings.InfoColumn))
        return;
    const CString race = row[0];
    const int expiry = Register.GetExpiry(CurrentOwner, race, CurrentTurn);
    if (expiry == 0)
        return;
    row[Settings.StatusColumn].Format("Pact(%d)", expiry);
    const CString conditions = Register.GetConditions(CurrentOwner, race, CurrentTurn);
    if (conditions.IsEmpty())
        return;
    CString& info = row[Settings.InfoColumn];
    info = info.IsEmpty() ? conditions : info + "/" + conditions;
}

void CAllyledgerApp::OnReportLoaded(CMapStringToString& map)
{
    platform::HostModuleScope hostContext;
    CString turn;
    if (!TakeGameAndRace(map) || !map.Lookup("Turn", turn))
        return;
    CurrentTurn = platform::AtoI(turn);
    if (Settings.DeleteExpired)
        Register.RemoveExpired(CurrentOwner, CurrentTurn);
    if (Settings.WarnOnReport)
        WarnIfExpiring();
}

void CAllyledgerApp::WarnIfExpiring()
{
    CStringArray lines;
    Register.GetExpiryWarnings(CurrentOwner, CurrentTurn, Settings.ExpThr, lines, CPactRegister::ConditionLines::Omit);
    if (lines.GetSize() == 0)
        return;
    WarnShowAll = Settings.ShowAll > allyledger::ShowExplicit;
    WarnShowConditions = Settings.ShowInfo > allyledger::ShowExplicit;
    OpenWarnings();
}

void CAllyledgerApp::OnCallFunction(CMapStringToString& map, CStringArray&)
{
    // Missing keys read as empty texts, and are added so.
    const CString game = map["GameName"];
    const CString race = map["RaceName"];
    const int turn = platform::AtoI(map["Turn"]);
    const CString function = map["FuncName"];
    if (function == allyledger::kGetPactFunction) {
        if (map["Parameters.Count"] != "1")
            return;
        map["Return"].Format("%d", Register.GetExpiry(StorableOwnerKey(game, race), map["Parameter.1"], turn));
    } else if (function == allyledger::kGetPactExFunction) {
        if (map["Parameters.Count"] != "2")
            return;
        const CString first = map["Parameter.1"];
        const CString second = map["Parameter.2"];
        int result = Register.GetExpiry(StorableOwnerKey(game, first), second, turn);
        if (result == 0)
            result = Register.GetExpiry(StorableOwnerKey(game, second), first, turn);
        map["Return"].Format("%d", result);
    }
}

void CAllyledgerApp::OnPlanetChanged(CMapStringToString& map)
{
    if (!map.Lookup("GameName", CurrentGame))
        return;
    RebuildOwner();
    PlanetOwnerKey = CurrentOwner;
    map.Lookup("Owner", PlanetOwner);
}

int CAllyledgerApp::ListCurrentTurn()
{
    CStringList parameters;
    parameters.AddTail("Turns");
    CMapStringToString answer;
    CallHost(CurrentGame, CurrentRace, 0, "List", parameters, answer);
    int turn = 0;
    answer.ForEach([&](const CString& key, const CString&) {
        const int k = platform::AtoI(key);
        if (k > turn)
            turn = k - 1;
    });
    return turn;
}

void CAllyledgerApp::OnGamesListModified(CMapStringToString& map)
{
    platform::HostModuleScope hostContext;
    CString count;
    if (!map.Lookup("Count", count))
        return;
    const int n = platform::AtoI(count);
    for (int i = 1; i <= n; ++i) {
        CString gameKey, raceKey;
        gameKey.Format("Game.%d", i);
        raceKey.Format("Race.%d", i);
        if (!map.Lookup(gameKey, CurrentGame) || !map.Lookup(raceKey, CurrentRace))
            return;
        RebuildOwner();
        // A game whose pacts the file cannot keep apart has none to move, expire or warn of.
        if (CurrentOwner.IsEmpty() || SeenOwners.Find(CurrentOwner))
            continue;
        SeenOwners.AddTail(CurrentOwner);
        Register.RenameOwner(CurrentGame, CurrentOwner);
        CurrentTurn = ListCurrentTurn();
        if (Settings.DeleteExpired)
            Register.RemoveExpired(CurrentOwner, CurrentTurn);
        if (Settings.WarnOnGame)
            WarnIfExpiring();
    }
}

void CAllyledgerApp::OnActivate(CMapStringToString& map)
{
    if (!TakeGameAndRace(map) || !WarnTemplate)
        return;
    for (POSITION pos = WarnTemplate->GetFirstDocPosition(); pos;)
        WarnTemplate->GetNextDoc(pos)->UpdateAllViews(nullptr, CWarnView::HintVisibility);
}

// The host hands over its settings tree and the item that plug-in pages hang under, both as
// decimal addresses; the page itself is the new item's data.
void CAllyledgerApp::CreateConfig(CMapStringToString& map)
{
    const CString* treeText = map.PLookup("TreeCtrl");
    if (!treeText || platform::AtoL64(*treeText) == 0)
        return;
    const CString* itemText = map.PLookup("Item");
    if (!itemText || platform::AtoL64(*itemText) == 0)
        return;
    auto* tree = reinterpret_cast<CTreeCtrl*>(intptr_t(platform::AtoL64(*treeText)));
    const auto parentItem = reinterpret_cast<HTREEITEM>(intptr_t(platform::AtoL64(*itemText)));
    CSettingsPage* page = CSettingsPage::Open(Settings, tree->GetParent());
    if (!page)
        return;
    tree->InsertItem(TVIF_TEXT | TVIF_PARAM, allyledger::kSubmenuText, 0, 0, 0, 0, reinterpret_cast<LPARAM>(page),
                     parentItem, TVI_LAST);
}

void CAllyledgerApp::OpenWarnings()
{
    if (!WarnTemplate)
        return;
    // The window belongs in the host's main frame, whoever asked for it.
    platform::HostModuleScope hostContext;
    WarnTemplate->OpenDocumentFile(nullptr);
}
