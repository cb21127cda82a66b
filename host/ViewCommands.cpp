// The host's views and its game data on the desktop: the View menu's three views, File > Open
// game data with the Open dialog and the pick of a game, and the `view` command that opens a
// view at the prompt.
#include <filesystem>
#include <ostream>

#include "Host.h"
#include "HostActions.h"
#include "HostCommands.h"
#include "HostViews.h"
#include "Session.h"
#include "platform/core/Codepage.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/MDIFrameWnd.h"

namespace refhost {

namespace {

using Result = std::optional<std::string>;

// Pairs of a label and a pattern, ended by an empty pair, as CFileDialog takes its filter.
constexpr const char* kGameDataFilter = "Game data (*.txt)|*.txt|All files (*.*)|*.*||";
// The control id of the picker's list box; BindCommand and GetDlgItem both find the list by it.
constexpr int kGameList = 1000;

// The games of the file just loaded, one picked with a double click, Enter or OK.
class GamePicker : public CDialog {
public:
    GamePicker(World& world, CWnd* parent) : CDialog(Template(), parent), m_world(world)
    {
        // A double click on a line acts as OK; the LBS_NOTIFY style in the template makes the list
        // send that notification.
        BindCommand(kGameList, LBN_DBLCLK, [this] { OnOK(); });
    }

    // The chosen game's name; it stays empty unless OnOK ended the dialog with IDOK.
    std::string picked;

protected:
    BOOL OnInitDialog() override
    {
        auto* list = static_cast<CListBox*>(GetDlgItem(kGameList));
        for (const Game& game : m_world.Games())
            list->AddString((game.name + "  (" + game.ownRace + ", turn " + std::to_string(game.turn) + ")").c_str());
        const Game* current = m_world.Current();
        // The current game's index is its offset in the Games() array; with no current game, the
        // first line is selected.
        list->SetCurSel(current ? int(current - m_world.Games().data()) : 0);
        CDialog::OnInitDialog();
        GotoDlgCtrl(list);
        // FALSE because GotoDlgCtrl has already placed the focus on the list; TRUE would let the
        // dialog move it to its first control.
        return FALSE;
    }
    void OnOK() override
    {
        const int index = static_cast<CListBox*>(GetDlgItem(kGameList))->GetCurSel();
        // With no line selected (-1), OK does nothing and the dialog stays open.
        if (index < 0 || std::size_t(index) >= m_world.Games().size())
            return;
        picked = m_world.Games()[std::size_t(index)].name;
        EndDialog(IDOK);
    }

private:
    static platform::DialogTemplate Template()
    {
        constexpr DWORD child = WS_CHILD | WS_VISIBLE;
        platform::DialogTemplate t;
        t.caption = "Games";
        t.cx = 180;
        t.cy = 110;
        t.style = DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.items = {
            {"Static", "The games of the file:", platform::kNoControlId, 7, 7, 160, 8, child},
            {"ListBox", "", kGameList, 7, 18, 166, 64, child | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY},
            {"Button", "OK", IDOK, 66, 89, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
            {"Button", "Cancel", IDCANCEL, 123, 89, 50, 14, child | WS_TABSTOP},
        };
        return t;
    }

    World& m_world;
};

// File > Open game data: the Open dialog in the folder refhost was started in.
void openGameData(Host& host, const Session& session)
{
    // TRUE makes this an Open dialog; OFN_FILEMUSTEXIST refuses a name that does not exist.
    CFileDialog open(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kGameDataFilter, host.MainFrame());
    // The string must outlive DoModal, since lpstrInitialDir only points into it.
    const std::string folder = session.Resolve(".");
    open.m_ofn.lpstrInitialDir = folder.c_str();
    if (open.DoModal() == IDOK)
        OpenGameDataFile(host, open.GetPathName().str());
}

} // namespace

void OpenGameDataFile(Host& host, const std::string& path)
{
    CMDIFrameWnd* frame = host.MainFrame();
    // LoadGames returns a message when the file cannot be loaded; the message is converted from
    // UTF-8 for the message box.
    if (auto problem = LoadGames(host, path, path)) {
        platform::ShowMessageBox(frame->GetSafeHwnd(), platform::Utf8ToCp1251(*problem).c_str(), "refhost", MB_OK | MB_ICONERROR);
        return;
    }
    World& world = host.GetWorld();
    // With one game or none, there is nothing to pick.
    if (world.Games().size() < 2)
        return;
    GamePicker picker(world, frame);
    // The game is switched only when the picked one differs from the current one.
    if (picker.DoModal() == IDOK && world.Current() && picker.picked != world.Current()->name)
        ActivateGame(host, picker.picked, "");
}

void OpenDroppedFiles(Host& host, const std::vector<std::string>& items)
{
    // Only a single item that begins with '/' is opened; two items, or one such as a link, get a
    // warning that says why.
    if (items.size() == 1 && !items.front().empty() && items.front().front() == '/') {
        OpenGameDataFile(host, items.front());
        return;
    }
    const std::string problem = items.size() != 1
                                    ? std::to_string(items.size()) + " items were dropped; drop one game data file at a time."
                                    : items.front() + " is not a file of this computer; only such a file opens as game data.";
    platform::ShowMessageBox(host.MainFrame()->GetSafeHwnd(), platform::Utf8ToCp1251(problem).c_str(), "refhost",
                             MB_OK | MB_ICONWARNING);
}

void AddViewCommands(Session& session)
{
    Host& host = session.GetHost();
    ShowGameState(host);
    const std::pair<unsigned, ViewKind> views[] = {
        {kCommandViewRaces, ViewKind::Races}, {kCommandViewPlanets, ViewKind::Planets}, {kCommandViewFromTo, ViewKind::FromTo}};
    for (const auto& [id, kind] : views)
        host.SetCommand(id, [&host, kind = kind] { OpenView(host, kind); });
    // The lambda holds session by reference, so the Open dialog can start in the folder the
    // session resolves.
    host.SetCommand(kCommandOpenGameData, [&host, &session] { openGameData(host, session); });
    session.Add("view", {"view races|planets|fromto", "opens a view of the current game as a document window (the View menu's Races, "
                                                      "Planets and From/To list), or brings the open one to the front",
                         [&host](const CommandLine& c) -> Result {
                             const std::pair<const char*, ViewKind> names[] = {
                                 {"races", ViewKind::Races}, {"planets", ViewKind::Planets}, {"fromto", ViewKind::FromTo}};
                             for (const auto& [name, kind] : names)
                                 if (c.words.size() == 1 && c.words[0] == name) {
                                     if (!OpenView(host, kind))
                                         return std::string("cannot open the view ") + name;
                                     return std::nullopt;
                                 }
                             return "usage: view races|planets|fromto";
                         }});
}

} // namespace refhost
