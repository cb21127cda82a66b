/*
 * Tests the pact-expiry warnings window: which pacts it lists and in what order, the colour of
 * each line's band, when it opens, hides and closes, and where it is placed. The fixture creates a
 * host MDI main frame and makes it the application object's main window. It then registers the
 * same five pacts for the owner Nova/Reds in every test. Tests drive the app through reportLoaded
 * and activate, which run queued automation work until idle so that the windows exist before
 * anything is checked. openWindows and frameOf reach the documents and their frames through the
 * app's warnings template.
 */
#include <filesystem>

#include "platform/win/ClientDC.h"

#include "PluginFixture.h"
#include "allyledger/plugin/WarnDoc.h"
#include "allyledger/plugin/WarnView.h"
#include "platform/automation/Automation.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/ModuleState.h"
#include "platform/framework/MultiDocTemplate.h"
#include "platform/framework/WinApp.h"

namespace {

// The program's application object stands for the host's.
CWinApp hostApp("host");

// Every document the warnings template holds, in the template's order; an empty vector means no
// window is open.
std::vector<CWarnDoc*> openWindows(CAllyledgerApp& app)
{
    std::vector<CWarnDoc*> docs;
    for (POSITION pos = app.WarnTemplate->GetFirstDocPosition(); pos;)
        docs.push_back(static_cast<CWarnDoc*>(app.WarnTemplate->GetNextDoc(pos)));
    return docs;
}

// The frame of the document's first view; the result of GetNextView is used unchecked, so the
// document must have a view.
CFrameWnd* frameOf(CWarnDoc* doc)
{
    POSITION pos = doc->GetFirstViewPosition();
    return doc->GetNextView(pos)->GetParentFrame();
}

} // namespace

class WarningsWindowTest : public PluginFixture {
protected:
    void SetUp() override
    {
        platform::Automation::Instance().Reset();
        mainFrame = new CMDIFrameWnd;
        mainFrame->Create(nullptr, "Host");
        // The plugin's windows are created under this frame, which is why the first test can check
        // them with IsChild against it.
        hostApp.m_pMainWnd = mainFrame;
        mainFrame->ShowWindow(SW_SHOW);
        PluginFixture::SetUp();
        Initialize();
        app->Register.AddCondition("N", "Non-aggression");
        // At turn 10 only Vex (0 turns left) and Krell (2) are listed; Oomi and Blue show only
        // through the Show All command. Krell's condition N is registered and shows by its name,
        // while X is not and shows as it stands.
        app->Register.AddPact("Nova/Reds", "Krell", 1, 12, "N/X");
        app->Register.AddPact("Nova/Reds", "Vex", 1, 10, "");
        app->Register.AddPact("Nova/Reds", "Oomi", 1, 16, "");
        // Blue's periods 5–9 and 10–40 meet, so they count as one pact ending at turn 40.
        app->Register.AddPact("Nova/Reds", "Blue", 5, 9, "");
        app->Register.AddPact("Nova/Reds", "Blue", 10, 40, "");
    }
    void TearDown() override
    {
        app.reset();
        platform::Automation::Instance().Reset();
        hostApp.m_pMainWnd = nullptr;
        PluginFixture::TearDown();
    }
    // Passes the report notification as a string map and then runs queued work until idle, so a
    // window that the report opens exists before the test looks.
    void reportLoaded(const char* game, const char* race, const char* turn)
    {
        CMapStringToString map = MapOf({{"GameName", game}, {"RaceName", race}, {"Turn", turn}});
        app->OnReportLoaded(map);
        platform::Automation::Instance().RunUntilIdle();
    }
    // Same as reportLoaded, but the map has no turn; switching games this way hides or shows
    // windows.
    void activate(const char* game, const char* race)
    {
        CMapStringToString map = MapOf({{"GameName", game}, {"RaceName", race}});
        app->OnActivate(map);
        platform::Automation::Instance().RunUntilIdle();
    }

    CMDIFrameWnd* mainFrame = nullptr;
};

TEST_F(WarningsWindowTest, AReportOpensAWindowOfPactsAboutToExpire)
{
    reportLoaded("Nova", "Reds", "10");
    const auto docs = openWindows(*app);
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetTitle(), "Pact expiry warnings (Nova/Reds turn 10)");
    std::vector<std::string> lines;
    for (const CString& line : docs[0]->m_lines)
        lines.push_back(line.str());
    // Pacts come in the order of their last turn, so Vex (turn 10) comes before Krell (turn 12).
    // Each pact line has its condition lines under it, indented by two spaces, and a pact without
    // conditions gets a single line saying so.
    EXPECT_EQ(lines, (std::vector<std::string>{"Pact with Vex will expire at the turn 10 (after 0 turns)",
                                               "  \x95 No special conditions",
                                               "Pact with Krell will expire at the turn 12 (after 2 turns)",
                                               "  \xA7 Non-aggression", "  \xA7 X"}));
    // The window is an MDI child of the host's main frame.
    CFrameWnd* frame = frameOf(docs[0]);
    EXPECT_TRUE(::IsChild(mainFrame->GetSafeHwnd(), frame->GetSafeHwnd()));
}

TEST_F(WarningsWindowTest, BandsAreColouredByTurnsLeft)
{
    reportLoaded("Nova", "Reds", "10");
    CWarnDoc* doc = openWindows(*app).at(0);
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    const platform::Surface shot = platform::Automation::Capture(view->GetSafeHwnd());
    std::filesystem::create_directories(folder);
    platform::Automation::Screenshot(frameOf(doc)->GetSafeHwnd(), (folder / "warnings.png").string());
    // Line heights come from the view's font; find each band by walking down the left column.
    CClientDC dc(view);
    // One line step is the text height plus 2. Besides that, each pact line has one pixel above
    // it.
    const int h = dc.GetTextExtent("Pact").cy + 2;
    // The capture holds the whole window; client points sit past its border.
    CRect window;
    view->GetWindowRect(&window);
    // This is the client origin's offset inside the captured window. Client points must be shifted
    // by it, past the border.
    const CSize origin = platform::Automation::ToScreen(view->GetSafeHwnd(), CPoint(0, 0)) - window.TopLeft();
    // The mask drops the top byte, so only RGB is compared.
    auto pixelAt = [&](int x, int y) { return shot.Row(origin.cy + y)[origin.cx + x] & 0xFFFFFF; };
    // Surface pixels are 0x00RRGGBB.
    EXPECT_EQ(pixelAt(0, 0), 0xFFFFFFu);          // the pixel of room above the first pact line
    EXPECT_EQ(pixelAt(0, 1), 0x700000u);          // 0 turns left: dark red
    // The condition line's band begins at 1 + h (the pixel above the first pact line plus one
    // step). The sample is taken one row lower.
    EXPECT_EQ(pixelAt(0, 1 + h + 1), 0xFFFFFFu);  // its condition line: white
    // Krell's band begins at 1 + 2h + 1: the first pixel of room, two line steps, and Krell's own
    // pixel above.
    EXPECT_EQ(pixelAt(0, 1 + 2 * h + 1), 0x606060u);  // 2 turns left: grey
}

TEST_F(WarningsWindowTest, ShowAllListsEveryPactOnDemandAndColoursTheFarOnesGreen)
{
    CMapStringToString map = MapOf({{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "10"},
                                    {"Command", "Pact warnings"}, {"SID", "whatever"}});
    // No RunUntilIdle runs before the check, so the user command opens its window inside
    // OnUserCommand itself.
    app->OnUserCommand(map);
    const auto docs = openWindows(*app);
    ASSERT_EQ(docs.size(), 1u);
    // Blue's two adjacent periods are one pact, to turn 40.
    EXPECT_NE(docs[0]->m_lines[docs[0]->m_lines.GetSize() - 2].Find("Blue will expire at the turn 40 (after 30"), -1);
    EXPECT_EQ(CWarnView::ColoursOf("Pact with Blue will expire at the turn 40 (after 30 turns)", 5).band, 0x007020u);
    EXPECT_EQ(CWarnView::ColoursOf("Pact with Oomi will expire at the turn 15 (after 5 turns)", 5).band, 0x606060u);
    EXPECT_EQ(CWarnView::ColoursOf("  \xA7 Non-aggression", 5).band, 0xFFFFFFu);
}

TEST_F(WarningsWindowTest, NothingToWarnAboutOpensNoWindow)
{
    // At turn 41 every pact has ended, so there is nothing to list and no window opens. The second
    // report has pacts due, but WarnOnReport 0 keeps the window from opening on a report.
    reportLoaded("Nova", "Reds", "41");
    EXPECT_TRUE(openWindows(*app).empty());
    app->Settings.WarnOnReport = 0;
    reportLoaded("Nova", "Reds", "10");
    EXPECT_TRUE(openWindows(*app).empty());
}

TEST_F(WarningsWindowTest, SwitchingGameHidesTheWindowAndSwitchingBackShowsIt)
{
    reportLoaded("Nova", "Reds", "10");
    CFrameWnd* frame = frameOf(openWindows(*app).at(0));
    EXPECT_TRUE(frame->IsWindowVisible());
    // Another game's activation hides the same frame instead of closing it, and the pointer stays
    // valid for showing it again.
    activate("Alpha", "Zorg");
    EXPECT_FALSE(frame->IsWindowVisible());
    activate("Nova", "Reds");
    EXPECT_TRUE(frame->IsWindowVisible());
}

TEST_F(WarningsWindowTest, EscapeClosesTheWindow)
{
    reportLoaded("Nova", "Reds", "10");
    CWarnDoc* doc = openWindows(*app).at(0);
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    // Char goes to the focused window, so the view must have the focus first.
    view->SetFocus();
    auto& automation = platform::Automation::Instance();
    automation.Char(27);
    automation.RunUntilIdle();
    EXPECT_TRUE(openWindows(*app).empty());
}

TEST_F(WarningsWindowTest, PlacementComesFromAndGoesBackToTheStoredRectangle)
{
    app->Settings.WarnRect = CRect(20, 30, 420, 230);
    reportLoaded("Nova", "Reds", "10");
    CFrameWnd* frame = frameOf(openWindows(*app).at(0));
    WINDOWPLACEMENT placement;
    ::GetWindowPlacement(frame->GetSafeHwnd(), &placement);
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(20, 30, 420, 230));
    // MoveWindow takes a width and a height, so the normal rectangle becomes (40, 50, 340, 250).
    frame->MoveWindow(40, 50, 300, 200);
    // A second window takes the activation; the first stores where it was.
    app->Settings.WarnRect = CRect(0, 0, 500, 300);
    reportLoaded("Nova", "Reds", "11");
    ::GetWindowPlacement(frame->GetSafeHwnd(), &placement);
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(40, 50, 340, 250));
}

TEST_F(WarningsWindowTest, AStoredRectangleNoWindowCanHaveOpensItAtTheDefaultPlace)
{
    host.settings = {{"Allyledger\\pos\\right", "2147483647"}, {"Allyledger\\pos\\bottom", "99999999999"}};
    // MakeApp builds a new app that reads host.settings. The stored right and bottom make a
    // rectangle that no window can have, so the window opens at the default (0, 0, 500, 300).
    MakeApp();
    Initialize();
    app->Register.AddPact("Nova/Reds", "Vex", 1, 10, "");
    reportLoaded("Nova", "Reds", "10");
    CFrameWnd* frame = frameOf(openWindows(*app).at(0));
    WINDOWPLACEMENT placement;
    ::GetWindowPlacement(frame->GetSafeHwnd(), &placement);
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(0, 0, 500, 300));
}
