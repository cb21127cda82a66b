// The MDI frame's Window menu and the keys of its document windows: the list of windows kept
// current, its commands, Ctrl+F6, Ctrl+Shift+F6 and Ctrl+F4, and the arrangements.
#include <algorithm>

#include "DocViewFixture.h"

#include "platform/automation/Automation.h"
#include "platform/framework/MdiArrangement.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"

using namespace docview;
using platform::TileDirection;

namespace {

class WindowMenuTest : public DocViewTest {
protected:
    // WM_MDISETMENU with a zero wParam keeps the frame's menu bar and hands the MDI client
    // windowMenu. The document windows' list is then shown in that popup, after its two commands.
    void SetUp() override
    {
        DocViewTest::SetUp();
        windowMenu = ::CreatePopupMenu();
        ::AppendMenu(windowMenu, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
        ::AppendMenu(windowMenu, MF_STRING, ID_WINDOW_TILE_HORZ, "Tile &Horizontally");
        HMENU bar = ::CreateMenu();
        ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu), "&Window");
        ::SetMenu(mainFrame->m_hWnd, bar);
        ::SendMessage(mainFrame->m_hWndMDIClient, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(windowMenu));
    }

    // The Window menu as shown: each item's text, "*" after a checked one, "----" a separator.
    std::vector<std::string> Items() const
    {
        // Reads the menu by position. A title containing "&" shows as "&&" here, as the "Pacts &&
        // more" expectation shows.
        std::vector<std::string> items;
        for (int i = 0; i < ::GetMenuItemCount(windowMenu); ++i) {
            char text[128] = {};
            ::GetMenuString(windowMenu, UINT(i), text, int(sizeof text), MF_BYPOSITION);
            const UINT state = ::GetMenuState(windowMenu, UINT(i), MF_BYPOSITION);
            items.push_back((state & MF_SEPARATOR) ? "----" : std::string(text) + ((state & MF_CHECKED) ? " *" : ""));
        }
        return items;
    }
    // Opens a document and sets its frame's caption, the text the Window menu lists. Returns
    // nullptr if the open failed.
    CMDIChildWnd* Titled(const char* title)
    {
        CDvDoc* doc = Open(title);
        CMDIChildWnd* frame = doc ? FrameOf(doc) : nullptr;
        if (frame)
            frame->SetWindowText(title);
        return frame;
    }
    // Converts the two corners of the frame's screen rectangle into MDI client coordinates, the
    // space in which the arrangement functions give their rectangles. The casts rely on CRect
    // storing left, top, right, bottom in that order.
    CRect InClient(CWnd* frame) const
    {
        CRect rect;
        frame->GetWindowRect(&rect);
        ::ScreenToClient(mainFrame->m_hWndMDIClient, reinterpret_cast<POINT*>(&rect.left));
        ::ScreenToClient(mainFrame->m_hWndMDIClient, reinterpret_cast<POINT*>(&rect.right));
        return rect;
    }
    // The MDI client's client size, the area that tiles, cascades and icon rows fill.
    CSize Area() const
    {
        CRect client;
        ::GetClientRect(mainFrame->m_hWndMDIClient, &client);
        return client.Size();
    }

    HMENU windowMenu = nullptr;
};

TEST_F(WindowMenuTest, TheListFollowsTheWindowsAsTheyOpenChangeAndGo)
{
    CMDIChildWnd* races = Titled("Races");
    CMDIChildWnd* planets = Titled("Planets");
    CMDIChildWnd* warnings = Titled("Pacts & more");
    ASSERT_TRUE(races && planets && warnings);
    // The last window opened is the active one, hence checked.
    EXPECT_EQ(Items(), (std::vector<std::string>{"&Cascade", "Tile &Horizontally", "----", "&1 Races", "&2 Planets",
                                                 "&3 Pacts && more *"}));

    // The list is numbered in opening order. A hidden window drops out and the rest are
    // renumbered. Shown again, it returns to its first place rather than the end. Closing the
    // active "Pacts" window makes Races active. Command AFX_IDM_FIRST_MDICHILD + 1 picks the
    // second entry, Planets.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> list; // the items after the menu's own and the separator
    } steps[] = {
        {"activated", [&] { races->MDIActivate(); }, {"&1 Races *", "&2 Planets", "&3 Pacts && more"}},
        {"retitled", [&] { planets->SetWindowText("Planets (Nova)"); }, {"&1 Races *", "&2 Planets (Nova)", "&3 Pacts && more"}},
        {"hidden", [&] { races->ShowWindow(SW_HIDE); }, {"&1 Planets (Nova)", "&2 Pacts && more *"}},
        {"shown again in its place", [&] { races->ShowWindow(SW_SHOW); }, {"&1 Races", "&2 Planets (Nova)", "&3 Pacts && more *"}},
        {"closed", [&] { warnings->SendMessage(WM_CLOSE); }, {"&1 Races *", "&2 Planets (Nova)"}},
        {"picked from the list", [&] { mainFrame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 1); },
         {"&1 Races", "&2 Planets (Nova) *"}},
    };
    for (const Step& step : steps) {
        step.change();
        // Pending work is run before the menu is read, so any refresh queued by the change has
        // been done.
        platform::RunUntilIdle();
        std::vector<std::string> expected = {"&Cascade", "Tile &Horizontally", "----"};
        expected.insert(expected.end(), step.list.begin(), step.list.end());
        EXPECT_EQ(Items(), expected) << step.name;
    }
    EXPECT_EQ(mainFrame->MDIGetActive(), planets);

    // The last window gone takes the separator with it; a tenth window is not listed.
    races->SendMessage(WM_CLOSE);
    planets->SendMessage(WM_CLOSE);
    EXPECT_EQ(Items(), (std::vector<std::string>{"&Cascade", "Tile &Horizontally"}));
    // Ten windows are opened, but only w0 to w8 are listed, as &1 to &9. The count is therefore
    // the two commands, the separator and nine entries.
    for (int i = 0; i < 10; ++i)
        Titled(("w" + std::to_string(i)).c_str());
    const auto items = Items();
    EXPECT_EQ(items.size(), 2u + 1u + 9u);
    EXPECT_EQ(items.back(), "&9 w8");
}

TEST_F(WindowMenuTest, ArrangingIsEnabledOnlyWithADocumentWindow)
{
    // With no document window open, Cascade is disabled.
    EXPECT_FALSE(platform::IsCommandEnabled(mainFrame, ID_WINDOW_CASCADE));
    ASSERT_NE(Titled("Races"), nullptr);
    for (const UINT id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT, ID_WINDOW_ARRANGE})
        EXPECT_TRUE(platform::IsCommandEnabled(mainFrame, id)) << id;
}

// Ctrl+F6 and Ctrl+Shift+F6 go round every window, the one forwards and the other backwards;
// Ctrl+F4 closes the active one.
TEST_F(WindowMenuTest, TheKeysCycleThroughTheWindowsAndCloseTheActiveOne)
{
    CMDIChildWnd* a = Titled("a");
    CMDIChildWnd* b = Titled("b");
    CMDIChildWnd* c = Titled("c");
    ASSERT_TRUE(a && b && c);
    auto& automation = platform::Automation::Instance();
    // Sends F6 with the given modifiers, runs idle work, and returns the caption of whichever
    // child is then active.
    const auto titleAfter = [&](UINT modifiers) {
        automation.Key(VK_F6, modifiers);
        automation.RunUntilIdle();
        return std::string(Caption(mainFrame->MDIGetActive()));
    };
    std::vector<std::string> forwards, backwards;
    for (int i = 0; i < 3; ++i)
        forwards.push_back(titleAfter(MK_CONTROL));
    for (int i = 0; i < 3; ++i)
        backwards.push_back(titleAfter(MK_CONTROL | MK_SHIFT));
    // Starting from c, the last opened and active window, Ctrl+F6 visits b, a, c. Ctrl+Shift+F6
    // then visits a, b, c.
    EXPECT_EQ(forwards, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(backwards, (std::vector<std::string>{"a", "b", "c"}));

    // The handle is kept before closing, since only the handle can be checked once the window is
    // gone.
    const HWND closed = c->GetSafeHwnd();
    automation.Key(VK_F4, MK_CONTROL);
    automation.RunUntilIdle();
    EXPECT_FALSE(::IsWindow(closed));
    // Two documents left shows that Ctrl+F4 closed c's document with its window.
    EXPECT_EQ(DocumentCount(), 2);
    EXPECT_NE(mainFrame->MDIGetActive(), nullptr);
    // Plain F6 and F4 are the windows' own.
    automation.Key(VK_F4);
    automation.RunUntilIdle();
    EXPECT_EQ(DocumentCount(), 2);
}

TEST(MdiArrangement, TilesShareTheAreaAndCascadesStepBackToTheCorner)
{
    using R = CRect;
    // Traces: a height of 401 split in three gives rows of 133, and the last row takes the
    // leftover pixel (266 to 401). The cascade's third window would reach (360, 210) inside a 400
    // by 200 area, past the bottom, so it starts over at the corner. Icons 160 wide fit two to a
    // 350-wide row, so the third opens a new row 30 higher.
    struct Case {
        const char* name;
        std::vector<CRect> got, expected;
    } cases[] = {
        {"one window fills the area", platform::TileRects(CSize(600, 400), 1, TileDirection::Vertical), {R(0, 0, 600, 400)}},
        {"three side by side", platform::TileRects(CSize(600, 400), 3, TileDirection::Vertical),
         {R(0, 0, 200, 400), R(200, 0, 400, 400), R(400, 0, 600, 400)}},
        {"three one above the other, the last taking the odd pixel",
         platform::TileRects(CSize(600, 401), 3, TileDirection::Horizontal),
         {R(0, 0, 600, 133), R(0, 133, 600, 266), R(0, 266, 600, 401)}},
        {"four in a grid", platform::TileRects(CSize(600, 400), 4, TileDirection::Vertical),
         {R(0, 0, 300, 200), R(0, 200, 300, 400), R(300, 0, 600, 200), R(300, 200, 600, 400)}},
        {"five in columns of one, two and two", platform::TileRects(CSize(600, 400), 5, TileDirection::Vertical),
         {R(0, 0, 200, 400), R(200, 0, 400, 200), R(200, 200, 400, 400), R(400, 0, 600, 200), R(400, 200, 600, 400)}},
        {"five in rows of one, two and two", platform::TileRects(CSize(600, 300), 5, TileDirection::Horizontal),
         {R(0, 0, 600, 100), R(0, 100, 300, 200), R(300, 100, 600, 200), R(0, 200, 300, 300), R(300, 200, 600, 300)}},
        {"a cascade back at the corner when the next would not fit", platform::CascadeRects(CSize(400, 200), 3, 30),
         {R(0, 0, 300, 150), R(30, 30, 330, 180), R(0, 0, 300, 150)}},
        {"icons along the bottom, a new row above", platform::IconRects(CSize(350, 300), 3, CSize(160, 30)),
         {R(0, 270, 160, 300), R(160, 270, 320, 300), R(0, 240, 160, 270)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

// The frame's commands put the shown windows where the arrangements say, the active one first
// for tiles, maximised ones restored and minimised ones left to Arrange Icons.
TEST_F(WindowMenuTest, TheCommandsPlaceTheWindowsAsTheArrangementsSay)
{
    CMDIChildWnd* a = Titled("a");
    CMDIChildWnd* b = Titled("b");
    CMDIChildWnd* c = Titled("c");
    CMDIChildWnd* icon = Titled("icon");
    ASSERT_TRUE(a && b && c && icon);
    // The minimised window is left out of tiling and cascading. That is why the expected tiles are
    // computed for 3 windows, not 4.
    icon->ShowWindow(SW_MINIMIZE);
    c->MDIMaximize();
    a->MDIActivate();

    mainFrame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_VERT);
    const auto tiles = platform::TileRects(Area(), 3, TileDirection::Vertical);
    // The active window takes the first tile.
    EXPECT_EQ(InClient(a), tiles[0]) << "the active window first";
    EXPECT_FALSE(a->IsZoomed() || b->IsZoomed() || c->IsZoomed());
    EXPECT_TRUE(icon->IsIconic());

    mainFrame->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
    // Each cascade step is one caption height plus one sizing-frame height.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const auto cascade = platform::CascadeRects(Area(), 3, step);
    // a is placed last in the cascade, furthest from the corner, and stays active.
    EXPECT_EQ(InClient(a), cascade[2]) << "the active window in front, furthest in";
    EXPECT_EQ(mainFrame->MDIGetActive(), a);

    mainFrame->SendMessage(WM_COMMAND, ID_WINDOW_ARRANGE);
    CRect iconRect = InClient(icon);
    // Arrange Icons puts the one minimised window in the first icon slot of the area, at the
    // window's own size.
    EXPECT_EQ(iconRect, platform::IconRects(Area(), 1, iconRect.Size())[0]);
}

} // namespace
