// Menus as a screen reader reads and works them: the bar, its menus and their items with roles,
// names, keys and states; the item the person is on told as the focus while the keys walk the
// menus; an item's action choosing what a person's pick would choose, and nothing the menu
// would refuse; a context menu as a menu of its own while it is open.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuTestSupport.h"
#include "platform/access/AccessEvents.h"
#include "platform/access/AccessModel.h"
#include "platform/automation/Automation.h"
#include "platform/win/MenuTracking.h"

namespace {

using platform::Automation;
using namespace platform::access;
using namespace menutest;

class AccessMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Automation::Instance().Reset();
        frame = menutest::MakeMenuFrame();
        Automation::Instance().RunUntilIdle();
    }
    void TearDown() override { Automation::Instance().Reset(); }

    Node Bar() const { return *ChildAt(Node::Of(frame->m_hWnd), 0); }
    // The item reached from the bar by names.
    Node Item(std::initializer_list<const char*> names) const
    {
        Node at = Bar();
        for (const char* name : names) {
            const std::vector<Node> children = Children(at);
            const auto found = std::find_if(children.begin(), children.end(), [&](const Node& n) { return NameOf(n) == name; });
            EXPECT_NE(found, children.end()) << name;
            if (found == children.end())
                return at;
            at = *found;
        }
        return at;
    }

    menutest::MenuFrame* frame = nullptr;
};

TEST_F(AccessMenuTest, TheBarIsTheFramesFirstChildAndItsMenusHoldTheirItems)
{
    const Node bar = Bar();
    EXPECT_EQ(RoleOf(bar), Role::MenuBar);
    EXPECT_EQ(ParentOf(bar), Node::Of(frame->m_hWnd));
    struct Case {
        std::initializer_list<const char*> path;
        Role role;
        const char* keys;  // the click action's keys
    };
    const Case cases[] = {
        {{"File"}, Role::Menu, "f;;"},
        {{"File", "Open..."}, Role::MenuItem, "o;;<Control>o"},
        {{"File", "Recent"}, Role::Menu, "r;;"},
        {{"File", "Recent", "Two"}, Role::MenuItem, "t;;"},
        {{"File", "Exit"}, Role::MenuItem, "x;;"},
        {{"Edit", "Cut"}, Role::CheckMenuItem, "t;;"},
    };
    for (const Case& c : cases) {
        const Node item = Item(c.path);
        SCOPED_TRACE(NameOf(item));
        EXPECT_EQ(RoleOf(item), c.role);
        ASSERT_EQ(ActionsOf(item).size(), 1u);
        EXPECT_EQ(ActionsOf(item)[0].name, "click");
        EXPECT_EQ(ActionsOf(item)[0].keys, c.keys);
        // Up and down the tree agree.
        EXPECT_EQ(ChildAt(ParentOf(item), IndexInParent(item)), item);
        EXPECT_TRUE(Exists(item));
    }
    std::vector<std::string> file;
    for (const Node& item : Children(Item({"File"})))
        file.push_back(std::string(RoleName(RoleOf(item))) + " " + NameOf(item));
    EXPECT_EQ(file, (std::vector<std::string>{"menu item Open...", "menu item Save", "separator ", "menu Recent", "menu item Exit"}));
    EXPECT_TRUE(StatesOf(Item({"Edit", "Cut"})).Has(State::Checked));

    // The bar's items lie in the bar, on the frame; a closed menu's items are not showing.
    CRect window;
    frame->GetWindowRect(&window);
    const CRect fileTitle = ExtentsOf(Item({"File"}));
    EXPECT_FALSE(fileTitle.IsRectEmpty());
    EXPECT_TRUE(window.PtInRect(fileTitle.CenterPoint()));
    EXPECT_EQ(NodeAt(Node::Application(), fileTitle.CenterPoint()), Item({"File"}));
    EXPECT_TRUE(StatesOf(Item({"File"})).Has(State::Showing));
    EXPECT_FALSE(StatesOf(Item({"File", "Save"})).Has(State::Showing));
}

TEST_F(AccessMenuTest, TheItemThePersonIsOnIsToldAsTheFocusWhileKeysWalkTheMenus)
{
    EventTracker tracker;
    tracker.CatchUp();
    std::vector<std::vector<std::string>> looks;
    auto look = [&] {
        std::vector<std::string> lines;
        for (const AccessEvent& event : tracker.CatchUp())
            if (event.type == AccessEvent::Type::Focus || event.type == AccessEvent::Type::StateChanged)
                lines.push_back(Describe(event));
        looks.push_back(lines);
    };
    auto& driver = Automation::Instance();
    std::vector<std::string> openShowing;
    driver.Key('F', MK_ALT);
    driver.Queue("look", [&] {
        look();
        // While File is open its items are showing, and where they are drawn.
        const Node save = Item({"File", "Save"});
        openShowing.push_back(StatesOf(save).Has(State::Showing) ? "showing" : "hidden");
        EXPECT_EQ(NodeAt(Node::Application(), ExtentsOf(save).CenterPoint()), save);
    });
    driver.Key(VK_DOWN);
    driver.Queue("look", look);
    driver.Key(VK_ESCAPE);
    driver.Key(VK_ESCAPE);
    driver.Queue("look", look);
    driver.RunUntilIdle();
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_EQ(looks[0], (std::vector<std::string>{"state frame 'Menus' focused off", "state menu item 'Open...' selected on",
                                                  "state menu item 'Open...' focused on", "focus menu item 'Open...'"}));
    EXPECT_EQ(looks[1], (std::vector<std::string>{"state menu item 'Open...' selected off", "state menu item 'Open...' focused off",
                                                  "state menu item 'Save' selected on", "state menu item 'Save' focused on",
                                                  "focus menu item 'Save'"}));
    // Escape to the bar: the bar's File is where the person is; the second leaves the menus.
    EXPECT_EQ(openShowing, std::vector<std::string>{"showing"});
    EXPECT_TRUE(std::find(looks[2].begin(), looks[2].end(), "focus frame 'Menus'") != looks[2].end())
        << testing::PrintToString(looks[2]);
    // A screen reader speaks of a focus event only when the object says it is focused.
    EXPECT_TRUE(StatesOf(Node::Of(frame->m_hWnd)).Has(State::Focused));
}

TEST_F(AccessMenuTest, AnItemsActionChoosesWhatAPersonsPickWouldAndNothingElse)
{
    // Closed: the menus open down to the item, which is chosen.
    EXPECT_TRUE(DoAction(Item({"File", "Recent", "Two"}), 0));
    EXPECT_TRUE(frame->commands.empty()) << "the action waits for the loop";
    Automation::Instance().RunUntilIdle();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kTwo});
    EXPECT_FALSE(platform::MenuIsOpen());

    // A command the frame disables when the menu opens is not chosen; a grayed one is refused.
    frame->commands.clear();
    frame->disabled = {kSave};
    EXPECT_TRUE(DoAction(Item({"File", "Save"}), 0));
    Automation::Instance().RunUntilIdle();
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_FALSE(DoAction(Item({"File", "Save"}), 0)) << "the menu's last look grayed it";

    // Open: the item is picked in the open menu.
    auto& driver = Automation::Instance();
    driver.Key('E', MK_ALT);
    driver.Queue("act", [&] { EXPECT_TRUE(DoAction(Item({"Edit", "Copy"}), 0)); });
    driver.RunUntilIdle();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kCopy});
}

TEST_F(AccessMenuTest, AnOpenContextMenuIsAMenuOfTheApplication)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCopy, "&Copy");
    menu.AppendMenu(MF_STRING, kCut, "Cu&t");
    const CPoint at = Automation::ToScreen(frame->m_hWnd, CPoint(50, 50));
    std::vector<std::string> seen;
    EventTracker tracker;
    tracker.CatchUp();
    Automation::Instance().Key(VK_DOWN);
    Automation::Instance().Queue("look", [&] {
        const std::vector<Node> windows = Children(Node::Application());
        const auto popup = std::find_if(windows.begin(), windows.end(), [](const Node& n) { return RoleOf(n) == Role::Menu; });
        ASSERT_NE(popup, windows.end());
        for (const Node& item : Children(*popup)) {
            seen.push_back(NameOf(item));
            EXPECT_EQ(ParentOf(item), *popup);
        }
        const Node cut = Children(*popup)[1];
        EXPECT_EQ(NodeAt(Node::Application(), ExtentsOf(cut).CenterPoint()), cut);
        std::vector<std::string> lines;
        for (const AccessEvent& event : tracker.CatchUp())
            lines.push_back(Describe(event));
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), "focus menu item 'Copy'") != lines.end()) << testing::PrintToString(lines);
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), "window-create menu ''") != lines.end());
        EXPECT_TRUE(DoAction(cut, 0));
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, frame), BOOL(kCut));
    EXPECT_EQ(seen, (std::vector<std::string>{"Copy", "Cut"}));
}

} // namespace
