// The host's views with the real plug-ins: the race table with the plug-ins' columns, the planets
// and the From/To list as document windows, the submenus each view offers, and the selection a
// person makes in a view being the one the plug-ins are told of.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "host/Host.h"
#include "host/HostViews.h"
#include "host/Session.h"
#include "platform/access/AccessEvents.h"
#include "platform/access/AccessModel.h"
#include "platform/automation/Automation.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/win/MenuTracking.h"

namespace {

namespace fs = std::filesystem;
using platform::Automation;
using Lines = std::vector<std::vector<std::string>>;

class HostViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_start = fs::current_path();
        StartHost();
    }
    void TearDown() override
    {
        StopHost();
        fs::current_path(m_start);
        Automation::Instance().Reset();
    }
    // A host in a home of its own with the example's games loaded.
    void StartHost()
    {
        Automation::Instance().Reset();
        std::string pattern = (fs::temp_directory_path() / "refhost-views.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
        refhost::Options options;
        options.home = m_home.string();
        options.pluginFolder = PLUGIN_DIR;
        m_host = std::make_unique<refhost::Host>(m_out, m_err);
        ASSERT_FALSE(m_host->Start(options));
        m_session = std::make_unique<refhost::Session>(*m_host);
        m_session->SetBaseFolder(m_home.string());
        refhost::AddCoreCommands(*m_session);
        refhost::AddGameCommands(*m_session);
        refhost::AddPluginCommands(*m_session);
        refhost::AddWindowCommands(*m_session);
        refhost::AddViewCommands(*m_session);
        refhost::AddAutomationCommands(*m_session);
        Run(std::string("load-games ") + EXAMPLE_GAMES);
    }
    void StopHost()
    {
        m_host->Stop();
        m_session.reset();
        m_host.reset();
        fs::current_path(m_start);
        fs::remove_all(m_home);
    }

    // Runs lines as a script; what they printed.
    std::string Run(const std::string& lines)
    {
        m_out.str("");
        std::istringstream in(lines + "\n");
        EXPECT_EQ(m_session->Run(in, "test", false), 0) << m_err.str();
        return m_out.str();
    }
    CListCtrl& List(const char* title)
    {
        CMDIChildWnd* view = m_host->MainFrame()->MDIGetActive();
        EXPECT_TRUE(view);
        CString shown;
        view->GetWindowText(shown);
        EXPECT_EQ(shown, title);
        HWND list = Automation::FindByClass("SysListView32", view->GetSafeHwnd());
        EXPECT_TRUE(list);
        return *static_cast<CListCtrl*>(CWnd::FromHandle(list));
    }
    Lines Shown(const char* title)
    {
        m_host->Idle();
        return Automation::DrawnLines(List(title).GetSafeHwnd(), TRUE);
    }
    void ClickRow(const char* title, int row, UINT keys = 0)
    {
        CListCtrl& list = List(title);
        CRect rect;
        list.GetItemRect(row, &rect, LVIR_BOUNDS);
        Automation::Instance().Click(Automation::ToScreen(list.GetSafeHwnd(), CPoint(10, rect.CenterPoint().y)), keys);
        m_host->Idle();
    }
    // What the host answers a plug-in that asks for the selection of a view's column.
    std::vector<std::string> Selection(const char* view, const char* column)
    {
        CMapStringToString request = m_host->GetWorld().CurrentGameMap();
        request["Function"] = "Selection";
        request["Parameters.Count"] = "2";
        request["Parameter.1"] = view;
        request["Parameter.2"] = column;
        refhost::Host::Callback(&request);
        std::vector<std::string> values;
        for (int i = 1; i <= std::atoi(request["Count"].str().c_str()); ++i)
            values.push_back(request[CString(std::to_string(i).c_str())].str());
        return values;
    }
    static std::vector<std::string> TraceLines(const std::string& text, const std::string& start)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(start, 0) == 0)
                lines.push_back(line);
        return lines;
    }

    fs::path m_start, m_home;
    std::ostringstream m_out, m_err;
    std::unique_ptr<refhost::Host> m_host;
    std::unique_ptr<refhost::Session> m_session;
};

TEST_F(HostViewsTest, EachViewShowsItsRowsUnderItsHeader)
{
    const struct {
        const char* command;
        const char* title;
        std::vector<std::string> header;
        std::vector<std::string> firstRow;
        std::size_t rows;
    } views[] = {
        {"view races", "Races", {"Race", "Status", "Custom1", "Custom2", "Custom3"}, {"Reds"}, 5},
        {"view planets",
         "Planets",
         {"Number", "Name", "Owner", "Size", "Population", "Industry", "Resource", "MAT", "COL", "CAP", "Productivity",
          "Production"},
         {"17", "Terra", "Reds", "1000", "500", "200", "10", "0", "0", "0", "275", "Capital"},
         2},
        {"view fromto", "From/To", {"From", "To"}, {"Krell", "Reds"}, 2},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.title);
        Run(view.command);
        CListCtrl& list = List(view.title);
        EXPECT_EQ(list.GetItemCount(), int(view.rows));
        // The planets' columns are wider than the window: every text is there to scroll to.
        for (std::size_t c = 0; c < view.firstRow.size(); ++c)
            EXPECT_EQ(list.GetItemText(0, int(c)).str(), view.firstRow[c]);
        const Lines lines = Shown(view.title);
        ASSERT_FALSE(lines.empty());
        const std::vector<std::string> shownHeader(view.header.begin(),
                                                   view.header.begin() + std::min(view.header.size(), lines[0].size()));
        EXPECT_EQ(lines[0], shownHeader);
    }
    // Opening a view again brings the open one to the front rather than a second.
    Run("view races");
    EXPECT_EQ(Run("documents"), "document \"Planets\"\ndocument \"From/To\"\ndocument \"Races\" (active)\n");
    // Another game fills the views anew.
    Run("activate Alpha");
    EXPECT_EQ(List("Races").GetItemCount(), 3);
    EXPECT_EQ(List("Races").GetItemText(0, 0), "Zorg");
}

TEST_F(HostViewsTest, TheRaceTableShowsAPactOnceThePluginAsksForARedraw)
{
    Run("view races");
    EXPECT_EQ(Shown("Races")[3], (std::vector<std::string>{"Vex"}));
    Run("select-races Vex\n"
        "queue set-text 8004 25\n"
        "queue click 1\n"
        "command 51467 \"Sign treaty\"");
    EXPECT_EQ(Shown("Races")[3], (std::vector<std::string>{"Vex", "Pact(25)"}));
    // The selection made at the prompt shows in the view.
    CListCtrl& list = List("Races");
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), UINT(LVIS_SELECTED));
}

TEST_F(HostViewsTest, EveryViewOffersThePluginsSubmenuForItsOwnId)
{
    using Menu = std::vector<std::pair<std::string, std::vector<std::string>>>;
    const Menu treaties{{"Allyledger", {"Sign treaty", "Break treaty"}}};
    const struct {
        int view;
        Menu menu;
    } cases[] = {{51467, treaties}, {1, treaties}, {51691, treaties}, {0, {}}, {2, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        Menu menu;
        for (const refhost::ContextSubmenu& submenu : refhost::ContextMenuOf(*m_host, c.view)) {
            menu.push_back({submenu.text, {}});
            for (const refhost::PluginMenuItem& item : submenu.items) {
                menu.back().second.push_back(item.text);
                EXPECT_EQ(item.plugin->Name(), "Allyledger");
                EXPECT_EQ(item.view, std::to_string(c.view));
            }
        }
        EXPECT_EQ(menu, c.menu);
    }
}

TEST_F(HostViewsTest, TheSelectionMadeInAViewIsTheOneThePluginsAreToldOf)
{
    Run("view races");
    ClickRow("Races", 1);
    ClickRow("Races", 3, MK_CONTROL);
    EXPECT_EQ(Selection("51467", "Name"), (std::vector<std::string>{"Krell", "Oomi"}));
    ClickRow("Races", 4, MK_SHIFT);
    EXPECT_EQ(Selection("51467", "Name"), (std::vector<std::string>{"Oomi", "Blue Moon"}));

    Run("view fromto");
    ClickRow("From/To", 1);
    EXPECT_EQ(Selection("51691", "From"), (std::vector<std::string>{"Reds"}));
    EXPECT_EQ(Selection("51691", "To"), (std::vector<std::string>{"Vex"}));

    // A planet picked in the view is told to the plug-ins exactly as select-planet tells it.
    Run("view planets\ntrace on");
    m_out.str("");
    ClickRow("Planets", 1);
    const auto fromView = TraceLines(m_out.str(), "trace: call");
    EXPECT_EQ(m_host->GetWorld().selectedPlanet, "23");
    const auto fromPrompt = TraceLines(Run("select-planet 23"), "trace: call");
    ASSERT_FALSE(fromView.empty());
    EXPECT_EQ(fromView, fromPrompt);
    // Picking the planet at the prompt moved the view's selection there, and told nobody twice.
    EXPECT_EQ(List("Planets").GetNextItem(-1, LVNI_SELECTED), 1);
}

// The same treaty signed from the race table's context menu, with the race picked by keyboard, as
// from the prompt: the plug-in gets the same calls and asks the same, and the view shows the pact.
TEST_F(HostViewsTest, AContextMenuItemCallsThePluginAsTheCommandDoes)
{
    auto& driver = Automation::Instance();
    Run("view races\nselect-races Vex\ntrace on\nqueue set-text 8004 25\nqueue click 1");
    m_out.str("");
    Run("command 51467 \"Sign treaty\"");
    const std::string fromPrompt = m_out.str();
    StopHost();
    StartHost();

    Run("view races");
    for (int key : {VK_HOME, VK_DOWN, VK_DOWN})
        driver.Key(key);
    m_host->Idle();
    Run("trace on");
    std::vector<std::string> menus;
    driver.Key(VK_F10, MK_SHIFT);
    driver.Queue("look at the menu", [&menus] { menus = platform::OpenMenuLines(); });
    for (const char* item : {"Allyledger", "Sign treaty"})
        driver.Queue(std::string("pick ") + item, [item] { EXPECT_EQ(platform::PickOpenMenuItem(item), std::nullopt); });
    driver.SetControlText(8004, "25");
    driver.ClickButton(IDOK);
    m_out.str("");
    m_host->Idle();
    EXPECT_EQ(m_out.str(), fromPrompt);
    EXPECT_NE(fromPrompt.find("trace: call Allyledger OnUserCommand: GameName=Nova RaceName=Reds Turn=10 Command=\"Sign treaty\" SID=51467"),
              std::string::npos);
    EXPECT_NE(fromPrompt.find("trace:   answer: Count=1 1=Vex LastError="), std::string::npos);
    // Asked for by the keys, the menu opens on its first item.
    EXPECT_EQ(menus, (std::vector<std::string>{"menu:", "* Allyledger >"}));
    EXPECT_EQ(Shown("Races")[3], (std::vector<std::string>{"Vex", "Pact(25)"}));
}

// A screen reader reads the race table as the person sees it: the header's texts as column
// headers, every row with the plug-ins' column, the rows selected and the focus row; it reads
// the menu bar and works it, and hears the document windows take turns being active.
TEST_F(HostViewsTest, AScreenReaderReadsTheRaceTableAndWorksTheMenuBar)
{
    using namespace platform::access;
    Run("view races\nselect-races Vex\nqueue set-text 8004 25\nqueue click 1\ncommand 51467 \"Sign treaty\"");
    ClickRow("Races", 1);
    ClickRow("Races", 3, MK_CONTROL);
    const HWND hwnd = List("Races").GetSafeHwnd();
    const Node table = Node::Of(hwnd);
    EXPECT_EQ(RoleOf(table), Role::Table);
    EXPECT_TRUE(StatesOf(table).Has(State::Multiselectable)) << "several races are picked at once";
    const platform::AccessibleTable* cells = TableOfNode(table);
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->HeaderRowCount(), 1);
    const Lines drawn = Shown("Races");
    ASSERT_EQ(int(drawn.size()), cells->RowCount());
    for (int row = 0; row < cells->RowCount(); ++row) {
        std::vector<std::string> read;
        for (int col = 0; col < cells->ColumnCount(); ++col)
            read.push_back(NameOf(Node::CellOf(hwnd, row, col)));
        // What is drawn leaves the empty cells at a row's end out.
        while (!read.empty() && read.back().empty())
            read.pop_back();
        EXPECT_EQ(read, drawn[std::size_t(row)]) << "row " << row;
    }
    EXPECT_EQ(RoleOf(Node::CellOf(hwnd, 0, 1)), Role::ColumnHeader);
    EXPECT_EQ(NameOf(*TableCellNode(hwnd, 2, 1)), "Pact(25)") << testing::PrintToString(drawn);
    EXPECT_EQ(cells->SelectedRows(16), (std::vector<int>{2, 4}));
    EXPECT_EQ(cells->FocusCell(), (platform::TableCellPlace{4, 0}));
    const CRect oomi = ExtentsOf(Node::CellOf(hwnd, 4, 0));
    EXPECT_EQ(NodeAt(Node::Application(), oomi.CenterPoint()), Node::CellOf(hwnd, 4, 0));

    // The menu bar, and View > Planets worked through it.
    const Node bar = *ChildAt(Node::Of(m_host->MainFrame()->GetSafeHwnd()), 0);
    ASSERT_EQ(RoleOf(bar), Role::MenuBar);
    std::vector<std::string> titles;
    for (const Node& menu : Children(bar))
        titles.push_back(NameOf(menu));
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "View", "Plug-ins", "Window", "Help"}));
    const Node view = Children(bar)[1];
    const std::vector<Node> views = Children(view);
    const auto planets = std::find_if(views.begin(), views.end(), [](const Node& n) { return NameOf(n) == "Planets"; });
    ASSERT_NE(planets, views.end());
    EventTracker tracker;
    tracker.CatchUp();
    EXPECT_TRUE(DoAction(*planets, 0));
    Automation::Instance().RunUntilIdle();
    m_host->Idle();
    EXPECT_FALSE(StatesOf(Node::Of(List("Planets").GetSafeHwnd())).Has(State::Multiselectable)) << "one planet at a time";
    std::vector<std::string> told;
    for (const AccessEvent& event : tracker.CatchUp())
        told.push_back(Describe(event));
    for (const char* line : {"window-deactivate frame 'Races'", "window-activate frame 'Planets'"})
        EXPECT_NE(std::find(told.begin(), told.end(), line), told.end()) << line << '\n' << testing::PrintToString(told);

    // The Window menu lists both, the active one checked, and its items work as the others do.
    const std::vector<Node> windows = Children(Children(bar)[3]);
    std::vector<std::string> listed;
    for (const Node& item : windows)
        if (RoleOf(item) != Role::Separator)
            listed.push_back(NameOf(item) + (StatesOf(item).Has(State::Checked) ? " (checked)" : ""));
    EXPECT_EQ(std::vector<std::string>(listed.end() - 2, listed.end()),
              (std::vector<std::string>{"1 Races", "2 Planets (checked)"}));
    const auto races = std::find_if(windows.begin(), windows.end(), [](const Node& n) { return NameOf(n) == "1 Races"; });
    ASSERT_NE(races, windows.end());
    EXPECT_TRUE(DoAction(*races, 0));
    Automation::Instance().RunUntilIdle();
    m_host->Idle();
    EXPECT_EQ(m_host->MainFrame()->MDIGetActive()->GetSafeHwnd(), ::GetParent(List("Races").GetSafeHwnd()));
}

} // namespace
