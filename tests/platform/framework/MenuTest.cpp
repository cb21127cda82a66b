// Menus as a person works them: the menu bar by keys (Alt+letter, F10, arrows, Enter, Escape,
// letters) and by the pointer, submenus, disabled and checked items, accelerators, context
// menus, and where items and popups go.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/Automation.h"
#include "platform/framework/FrameWnd.h"
#include "platform/gdi/Pixel.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/NonClient.h"
#include "platform/win/WindowTable.h"
#include "MenuTestSupport.h"

namespace {

using platform::Automation;
using namespace menutest;

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Automation::Instance().Reset();
        frame = menutest::MakeMenuFrame();
        Automation::Instance().RunUntilIdle();
    }
    void TearDown() override { Automation::Instance().Reset(); }

    std::vector<UINT> Run()
    {
        Automation::Instance().RunUntilIdle();
        EXPECT_FALSE(platform::MenuIsOpen());
        return frame->commands;
    }
    CPoint BarItem(const char* label) { return *platform::MenuBarItemPoint(frame->m_hWnd, label); }
    // An item's label as shown, by command id (in the menu or its submenus) or by position.
    static std::string Label(HMENU menu, UINT item, UINT flags = MF_BYCOMMAND)
    {
        CString text;
        CMenu::FromHandle(menu)->GetMenuString(item, text, flags);
        return platform::ShownLabel(platform::SplitMenuText(text.GetString()).label);
    }
    // The open menus as the person sees them: the selected title of the bar, then the item
    // highlighted in each open popup, outermost first.
    static std::string MenuState()
    {
        const std::optional<platform::OpenMenuState> open = platform::CurrentOpenMenu();
        if (!open)
            return "closed";
        std::string state = open->bar && open->barSelected >= 0 ? Label(open->bar, UINT(open->barSelected), MF_BYPOSITION) : "";
        for (const platform::OpenMenuState::Popup& popup : open->popups) {
            state += state.empty() ? "" : " > ";
            state += popup.selected >= 0 ? Label(popup.menu, UINT(popup.selected), MF_BYPOSITION) : "(none)";
        }
        return state;
    }

    MenuFrame* frame = nullptr;
};

TEST_F(MenuTest, KeysWalkTheMenusAndPickWhatTheyReach)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, UINT>> keys; // virtual key and modifiers
        std::set<UINT> disabled;
        std::vector<UINT> chosen;
    };
    const Case cases[] = {
        {"Alt+F opens File, O picks Open", {{'F', MK_ALT}, {'O', 0}}, {}, {kOpen}},
        {"F10 selects the bar, Down opens File at its first item, Enter picks it", {{VK_F10, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, {}, {kOpen}},
        {"Down passes the separator; Right opens the submenu at its first item",
         {{'F', MK_ALT}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, {}, {kTwo}},
        {"a letter opens the submenu it underlines, the next picks in it", {{'F', MK_ALT}, {'R', 0}, {'O', 0}}, {}, {kOne}},
        {"Up from the first item goes round to the last", {{'F', MK_ALT}, {VK_UP, 0}, {VK_RETURN, 0}}, {}, {kExit}},
        {"Right on a plain item moves to the next menu of the bar", {{'F', MK_ALT}, {VK_RIGHT, 0}, {VK_RETURN, 0}}, {}, {kCopy}},
        {"Left in a submenu closes it, not the menu", {{'F', MK_ALT}, {'R', 0}, {VK_LEFT, 0}, {'X', 0}}, {}, {kExit}},
        {"Escape closes the submenu, the popup, then leaves the bar", {{'F', MK_ALT}, {'R', 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}}, {}, {}},
        {"Escape back to the bar, Down opens the popup again", {{'F', MK_ALT}, {VK_ESCAPE, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, {}, {kOpen}},
        {"a disabled item is selected but never chosen", {{'F', MK_ALT}, {'S', 0}, {VK_RETURN, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}}, {kSave}, {}},
        {"an underlined letter wins over an item that begins with it", {{'E', MK_ALT}, {'C', 0}}, {}, {kCopy}},
        {"with none underlined, a letter picks the item it begins", {{'E', MK_ALT}, {'S', 0}}, {}, {kSelectAll}},
        {"Alt+letter of no menu opens nothing", {{'Q', MK_ALT}, {'O', 0}}, {}, {}},
        {"Ctrl+O is the accelerator of Open", {{'O', MK_CONTROL}}, {}, {kOpen}},
        {"an accelerator of a disabled item sends nothing", {{'O', MK_CONTROL}}, {kOpen}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->commands.clear();
        frame->disabled = c.disabled;
        for (const auto& [key, modifiers] : c.keys)
            Automation::Instance().Key(key, modifiers);
        EXPECT_EQ(Run(), c.chosen);
    }
}

// The keyboard walk one key at a time: from a menu state reached by keys, one key, and the state
// it leaves. A state reads as the person sees it: "Edit" for the bar alone with Edit selected,
// "File > Recent > Two" for the open menus with the item highlighted in each, "(none)" where a
// popup highlights nothing, "chose Copy" when the key chose a command and "closed" when the
// menus closed choosing nothing. Save is grayed; File holds a separator and a submenu; in
// Help, Contents and Commands begin with C and no item underlines a letter; File and Help are
// the first and last menus of the bar.
TEST_F(MenuTest, EachKeyMovesFromOneMenuStateToTheNext)
{
    struct Press {
        int key;
        UINT modifiers = 0;
    };
    const Press altF{'F', MK_ALT}, altE{'E', MK_ALT}, altH{'H', MK_ALT}, f10{VK_F10};
    const Press down{VK_DOWN}, up{VK_UP}, left{VK_LEFT}, right{VK_RIGHT}, home{VK_HOME}, end{VK_END}, enter{VK_RETURN};
    struct Case {
        const char* what;
        std::vector<Press> reach;
        const char* before;
        Press key;
        const char* after;
    };
    const Case cases[] = {
        // Which items the keys may reach and choose.
        {"Down highlights a grayed item", {altF}, "File > Open...", down, "File > Save"},
        {"Enter on a grayed item chooses nothing and keeps it", {altF, down}, "File > Save", enter, "File > Save"},
        {"the letter of a grayed item highlights it only", {altF}, "File > Open...", {'S'}, "File > Save"},
        {"Down passes over the separator", {altF, down}, "File > Save", down, "File > Recent"},
        {"Up passes over the separator", {altF, down, down}, "File > Recent", up, "File > Save"},
        {"Enter on a submenu opens it at its first item", {altF, down, down}, "File > Recent", enter, "File > Recent > One"},
        {"Enter on an enabled command chooses it", {altF, down, down, down}, "File > Exit", enter, "chose Exit"},
        {"Down from the last item goes round to the first", {altF, up}, "File > Exit", down, "File > Open..."},
        // A typed letter.
        {"a letter that begins two items moves to the next of them", {altH}, "Help > Contents", {'C'}, "Help > Commands"},
        {"and from the last of them round to the first", {altH, {'C'}}, "Help > Commands", {'C'}, "Help > Contents"},
        {"a letter that begins one item chooses it", {altH}, "Help > Contents", {'K'}, "chose Keys"},
        {"a letter of a submenu opens it at its first item", {altF}, "File > Open...", {'R'}, "File > Recent > One"},
        {"a letter in the bar opens its menu", {f10}, "File", {'E'}, "Edit > Copy"},
        {"a letter of nothing changes nothing", {altF}, "File > Open...", {'Q'}, "File > Open..."},
        // Left and Right between a menu and its neighbours in the bar.
        {"Right opens the next menu at its first item", {altF, down}, "File > Save", right, "Edit > Copy"},
        {"Left opens the menu before", {altE}, "Edit > Copy", left, "File > Open..."},
        {"Left from the first menu goes round to the last", {altF}, "File > Open...", left, "Help > Contents"},
        {"Right from the last menu goes round to the first", {altH}, "Help > Contents", right, "File > Open..."},
        {"Right on a submenu opens it", {altF, down, down}, "File > Recent", right, "File > Recent > One"},
        {"Left in a submenu closes only it", {altF, {'R'}}, "File > Recent > One", left, "File > Recent"},
        {"Right in a submenu goes on to the next menu", {altF, {'R'}}, "File > Recent > One", right, "Edit > Copy"},
        {"Right in the bar alone selects the next title and opens nothing", {f10}, "File", right, "Edit"},
        {"Left in the bar alone goes round to the last title", {f10}, "File", left, "Help"},
        {"Down in the bar opens the selected menu", {f10, left}, "Help", down, "Help > Contents"},
        // Home and End.
        {"Home highlights the first item", {altF, down, down}, "File > Recent", home, "File > Open..."},
        {"End highlights the last item", {altF}, "File > Open...", end, "File > Exit"},
        {"End acts in the deepest menu", {altF, {'R'}}, "File > Recent > One", end, "File > Recent > Two"},
        {"Home acts in the deepest menu", {altF, {'R'}, down}, "File > Recent > Two", home, "File > Recent > One"},
    };
    auto& driver = Automation::Instance();
    frame->disabled = {kSave};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->commands.clear();
        std::string before, after;
        for (const Press& press : c.reach)
            driver.Key(press.key, press.modifiers);
        driver.Queue("look before", [&] { before = MenuState(); });
        driver.Key(c.key.key, c.key.modifiers);
        driver.Queue("look after", [&] { after = MenuState(); });
        const std::vector<UINT> chosen = Run();
        if (after == "closed" && chosen.size() == 1)
            after = "chose " + Label(frame->GetMenu()->m_hMenu, chosen.front());
        EXPECT_EQ(before, c.before);
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(MenuTest, ThePointerOpensPicksAndAClickElsewhereClosesWithoutAClick)
{
    Automation::Instance().Click(BarItem("File"));
    Automation::Instance().RunUntilIdle();
    // The menu ran dry of input and closed; now a click on File, then on Exit in its popup.
    frame->commands.clear();
    std::vector<UINT> seen;
    platform::SetMenuObserver({[&] {
                                   // Where Exit is: the last item of the popup in front.
                                   const auto windows = Automation::TopLevelWindows();
                                   CRect popup;
                                   GetWindowRect(windows.back(), &popup);
                                   Automation::Instance().Click(CPoint(popup.left + 20, popup.bottom - 10));
                               },
                               nullptr});
    Automation::Instance().Click(BarItem("File"));
    EXPECT_EQ(Run(), std::vector<UINT>{kExit});

    // A press outside the menu and its bar closes the menu and reaches no window.
    frame->commands.clear();
    CRect client;
    frame->GetClientRect(&client);
    const CPoint inside = Automation::ToScreen(frame->m_hWnd, client.CenterPoint());
    platform::SetMenuObserver({[&] { Automation::Instance().Click(inside); }, nullptr});
    Automation::Instance().Click(BarItem("Edit"));
    EXPECT_EQ(Run(), std::vector<UINT>{});
    EXPECT_TRUE(Automation::Instance().LogContains("menu bar: closed"));
    platform::SetMenuObserver({});
}

TEST_F(MenuTest, PopupsAreBroughtUpToDateThroughTheCommandRouteAsTheyOpen)
{
    frame->disabled = {kSave};
    platform::QueueMenuPicks({"Save"});
    Automation::Instance().Key('F', MK_ALT);
    Automation::Instance().RunUntilIdle();
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    ASSERT_FALSE(frame->initialised.empty());
    EXPECT_EQ(frame->initialised.front(), file->m_hMenu);
    EXPECT_EQ(file->GetMenuState(kSave, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_EQ(file->GetMenuState(kOpen, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_TRUE(frame->commands.empty()) << "a scripted pick of a disabled item chooses nothing";
    EXPECT_EQ(frame->GetMenu()->GetSubMenu(1)->GetMenuState(kCut, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));

    frame->disabled.clear();
    platform::QueueMenuPicks({"recent", "two"});
    Automation::Instance().Key('F', MK_ALT);
    EXPECT_EQ(Run(), std::vector<UINT>{kTwo}) << "labels compare without & and case";
}

TEST_F(MenuTest, AContextMenuComesFromTheRightButtonShiftF10AndTheMenuKey)
{
    CRect client;
    frame->GetClientRect(&client);
    const CPoint at = Automation::ToScreen(frame->m_hWnd, CPoint(30, 40));
    Automation::Instance().Click(at, 0, platform::MouseButton::Right);
    Automation::Instance().Key(VK_F10, MK_SHIFT);
    Automation::Instance().Key(VK_APPS);
    Automation::Instance().RunUntilIdle();
    const std::vector<CPoint> expected = {at, CPoint(-1, -1), CPoint(-1, -1)};
    EXPECT_EQ(frame->contextPoints, expected);
}

TEST_F(MenuTest, TrackPopupMenuReturnsTheCommandOrPostsIt)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCopy, "&Copy");
    menu.AppendMenu(MF_STRING | MF_GRAYED, kCut, "Cu&t");
    menu.AppendMenu(MF_STRING, kPaste, "&Paste");
    const CPoint at = Automation::ToScreen(frame->m_hWnd, CPoint(50, 50));

    // Down selects each item in turn, the disabled one too; Enter picks the third.
    Automation::Instance().Key(VK_DOWN);
    Automation::Instance().Key(VK_DOWN);
    Automation::Instance().Key(VK_DOWN);
    Automation::Instance().Key(VK_RETURN);
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, frame), BOOL(kPaste));
    EXPECT_TRUE(frame->commands.empty());

    // Without TPM_RETURNCMD the owner gets the command after the menu closed.
    Automation::Instance().Key('C');
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, frame));
    EXPECT_EQ(Run(), std::vector<UINT>{kCopy});

    // With no input the menu closes as cancelled instead of waiting.
    frame->commands.clear();
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, frame), 0);
    EXPECT_TRUE(Automation::Instance().LogContains("popup menu: input ran dry, cancelled"));
}

TEST_F(MenuTest, TheBarTakesItsHeightFromTheClientAreaAndAnswersHitTests)
{
    const platform::WindowRecord* record = platform::FindWindowRecord(frame->m_hWnd);
    const CRect bar = platform::MenuBarRect(*record);
    EXPECT_EQ(bar.Height(), GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(platform::ClientAreaInWindow(*record).top, bar.bottom);
    EXPECT_EQ(platform::NonClientHitTest(*record, bar.CenterPoint()), HTMENU);
    CRect withMenu;
    frame->GetClientRect(&withMenu);
    frame->SetMenu(nullptr);
    CRect without;
    frame->GetClientRect(&without);
    EXPECT_EQ(without.Height() - withMenu.Height(), GetSystemMetrics(SM_CYMENU));
}

TEST_F(MenuTest, TheOpenItemIsDrawnHighlightedInItsPopup)
{
    COLORREF selected = 0, other = 0;
    platform::SetMenuObserver({[&] {
                                   Automation::Instance().RunUntilIdle();
                                   const auto windows = Automation::TopLevelWindows();
                                   const platform::Surface picture = Automation::Capture(windows.back());
                                   // The first item is selected (opened by keys), the second not;
                                   // the probes lie in the column of check marks, left of the text.
                                   selected = platform::FromPixel(picture.Row(3 + 8)[5]);
                                   other = platform::FromPixel(picture.Row(3 + 17 + 8)[5]);
                               },
                               nullptr});
    Automation::Instance().Key('F', MK_ALT);
    Run();
    platform::SetMenuObserver({});
    EXPECT_EQ(selected, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(other, GetSysColor(COLOR_MENU));
}

// The pure parts: the item a letter names, the next item of an arrow, where a popup goes.
TEST(MenuLayoutTest, LettersArrowsAndPlacesFollowTheItems)
{
    platform::MenuData menu;
    for (const char* text : {"&Copy", "Cu&t", "", "Paste", "Pick", "E&xit\tAlt+F4"}) {
        platform::MenuItem item;
        item.text = text;
        item.flags = *text ? 0 : MF_SEPARATOR;
        menu.items.push_back(item);
    }
    EXPECT_EQ(platform::ItemsForCharacter(menu, 'c', -1), std::vector<int>{0});
    EXPECT_EQ(platform::ItemsForCharacter(menu, 'T', -1), std::vector<int>{1});
    EXPECT_EQ(platform::ItemsForCharacter(menu, 'p', -1), (std::vector<int>{3, 4})) << "none underlines p: both begin with it";
    EXPECT_EQ(platform::ItemsForCharacter(menu, 'p', 3), (std::vector<int>{4, 3})) << "from the selected item on";
    EXPECT_EQ(platform::ItemsForCharacter(menu, 'e', -1), std::vector<int>{5});
    EXPECT_TRUE(platform::ItemsForCharacter(menu, 'z', -1).empty());
    EXPECT_EQ(platform::NextItem(menu, 1, 1), 3) << "the separator is passed over";
    EXPECT_EQ(platform::NextItem(menu, 5, 1), 0);
    EXPECT_EQ(platform::NextItem(menu, -1, -1), 5);
    EXPECT_EQ(platform::MnemonicOf("Fish && &Chips"), 'C');
    EXPECT_EQ(platform::ShownLabel("Fish && &Chips"), "Fish & Chips");
    EXPECT_EQ(platform::SplitMenuText("&Open...\tCtrl+O").accelerator, "Ctrl+O");

    const CRect screen(0, 0, 1024, 768);
    const CSize size(100, 200);
    EXPECT_EQ(platform::PlacePopup(size, CRect(10, 20, 40, 39), platform::PopupAnchor::Below, 0, screen), CPoint(10, 39));
    EXPECT_EQ(platform::PlacePopup(size, CRect(10, 700, 40, 719), platform::PopupAnchor::Below, 0, screen), CPoint(10, 500))
        << "opens upwards at the screen's bottom";
    EXPECT_EQ(platform::PlacePopup(size, CRect(950, 100, 1000, 117), platform::PopupAnchor::Beside, 0, screen),
              CPoint(950 + 3 - 100, 97))
        << "a submenu opens to the left at the screen's right edge";
    EXPECT_EQ(platform::PlacePopup(size, CRect(CPoint(1000, 700), CSize()), platform::PopupAnchor::AtPoint, 0, screen),
              CPoint(900, 500))
        << "a context menu at a corner opens the other way";
    EXPECT_EQ(platform::PlacePopup(size, CRect(CPoint(500, 300), CSize()), platform::PopupAnchor::AtPoint, TPM_RIGHTALIGN, screen),
              CPoint(400, 300));
}

} // namespace
