// What a screen reader is told as the person works: the focus moving from item to item of a
// list or a tree (as the list's active descendant, and a focus of its own), a check list item
// ticked, a document's frame coming back from a dialog, a combo box's pick.
#include <gtest/gtest.h>

#include <algorithm>

#include "AccessTestSupport.h"
#include "DialogTestSupport.h"
#include "platform/access/AccessEvents.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"

using namespace dialogtest;
using namespace platform::access;
using accesstest::Has;
using accesstest::Lines;

namespace {

int CountStarting(const std::vector<std::string>& lines, const std::string& head)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; }));
}

// In a check list the keys move from item to item: each item the keys reach is the list's active
// descendant and takes the focus, and its check mark, ticked by the space bar, is told on the
// item. Moving on to an item with another mark is no change of a mark.
TEST_F(DialogFixture, AChecklistsFocusItemAndItsMarkAreTold)
{
    TreatyOptionsDialog dialog;
    EventTracker tracker;
    std::vector<std::string> entered, moved, ticked, unticked, movedOn;
    driver.Queue("first look", [&] { tracker.CatchUp(); });
    driver.FocusControl(kConditions);
    driver.Queue("look", [&] { entered = Lines(tracker.CatchUp()); });
    driver.Key(VK_DOWN);
    driver.Queue("look", [&] { moved = Lines(tracker.CatchUp()); });
    driver.Key(VK_SPACE);
    driver.Queue("look", [&] { ticked = Lines(tracker.CatchUp()); });
    driver.Key(VK_DOWN);
    driver.Queue("look", [&] { movedOn = Lines(tracker.CatchUp()); });
    driver.Key(VK_UP);
    driver.Queue("look", [&] { tracker.CatchUp(); });
    driver.Key(VK_SPACE);
    driver.Queue("look", [&] { unticked = Lines(tracker.CatchUp()); });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();

    // Sorted: Non-aggression, Passage, Research, Trade.
    EXPECT_TRUE(Has(entered, "focus check box 'Non-aggression'")) << testing::PrintToString(entered);
    EXPECT_EQ(CountStarting(entered, "active-descendant"), 0) << "the focus came from another control";
    EXPECT_EQ(moved, (std::vector<std::string>{"state check box 'Non-aggression' focused off",
                                               "active-descendant list box 'Additional conditions:' -> check box 'Passage'",
                                               "state check box 'Passage' focused on", "focus check box 'Passage'"}));
    EXPECT_EQ(ticked, std::vector<std::string>{"state check box 'Passage' checked on"});
    EXPECT_EQ(CountStarting(movedOn, "state check box 'Research' checked"), 0) << testing::PrintToString(movedOn);
    EXPECT_TRUE(Has(movedOn, "focus check box 'Research'"));
    EXPECT_EQ(unticked, std::vector<std::string>{"state check box 'Passage' checked off"});
}

// In a tree the keys move from item to item the same way: the item the keys reach is the tree's
// active descendant and has the focus.
TEST_F(DialogFixture, ATreesFocusItemIsToldAsItsActiveDescendant)
{
    CWnd settings;
    settings.CreateEx(0, nullptr, "Settings", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr);
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS, CRect(10, 10, 200, 200), &settings, 300));
    const HTREEITEM plugins = tree.InsertItem("Plug-ins");
    tree.InsertItem("Allyledger", plugins);
    tree.InsertItem("Display");
    tree.Expand(plugins, TVE_EXPAND);
    tree.SelectItem(plugins);
    EventTracker tracker;
    tracker.CatchUp();
    tree.SetFocus();
    const std::vector<std::string> entered = Lines(tracker.CatchUp());
    driver.Key(VK_DOWN);
    driver.RunUntilIdle();
    const std::vector<std::string> moved = Lines(tracker.CatchUp());

    EXPECT_TRUE(Has(entered, "focus tree item 'Plug-ins'")) << testing::PrintToString(entered);
    EXPECT_TRUE(Has(moved, "state tree item 'Plug-ins' focused off")) << testing::PrintToString(moved);
    EXPECT_TRUE(Has(moved, "active-descendant tree 'Settings' -> tree item 'Allyledger'"));
    EXPECT_TRUE(Has(moved, "state tree item 'Allyledger' focused on"));
    EXPECT_TRUE(Has(moved, "focus tree item 'Allyledger'"));
}

// A frame with two documents, the first one active.
class FrameWithDocuments : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        main->ShowWindow(SW_SHOW);
        for (const char* title : {"Planets", "Races"}) {
            auto* document = new CMDIChildWnd;
            ASSERT_TRUE(document->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), main));
            documents.push_back(document);
        }
        main->MDIActivate(documents[1]);
        driver.RunUntilIdle();
    }
    CMDIFrameWnd* main = nullptr;
    std::vector<CMDIChildWnd*> documents;
};

// Coming back from a dialog is the frame's activation alone: its document stayed active
// meanwhile and is not announced again. A move between documents still is.
TEST_F(FrameWithDocuments, ReturningFromADialogActivatesTheFrameButNotItsDocumentAgain)
{
    EventTracker tracker;
    tracker.CatchUp();
    TreatyOptionsDialog dialog;
    std::vector<std::string> opened;
    driver.Queue("look", [&] { opened = Lines(tracker.CatchUp()); });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();
    driver.RunUntilIdle();
    const std::vector<std::string> back = Lines(tracker.CatchUp());
    main->MDIActivate(documents[0]);
    driver.RunUntilIdle();
    const std::vector<std::string> switched = Lines(tracker.CatchUp());

    EXPECT_TRUE(Has(opened, "window-activate dialog 'Treaty options'")) << testing::PrintToString(opened);
    EXPECT_EQ(CountStarting(opened, "window-deactivate frame 'Races'"), 0) << testing::PrintToString(opened);
    EXPECT_TRUE(Has(back, "window-activate frame 'Host'")) << testing::PrintToString(back);
    EXPECT_EQ(CountStarting(back, "window-activate"), 1);
    EXPECT_TRUE(Has(switched, "window-deactivate frame 'Races'")) << testing::PrintToString(switched);
    EXPECT_TRUE(Has(switched, "window-activate frame 'Planets'"));
}

// A combo box's pick puts the item's text into its field: told as that text inserted from the
// start, with no deletion of the text it replaced, so that a reader says the new text. Typing
// in the field is told as it changes it, deletion and insertion.
TEST_F(DialogFixture, AComboBoxPickIsToldAsTheNewTextAndTypingAsItsChanges)
{
    TreatyOptionsDialog dialog;
    EventTracker tracker;
    std::vector<std::string> first, second, erased, typed;
    std::string shown;
    driver.FocusControl(kRace);
    driver.Queue("first look", [&] {
        tracker.CatchUp();
        shown = TextOf(Node::Of(::GetFocus()));
    });
    driver.Key(VK_DOWN);
    driver.Queue("look", [&] { first = Lines(tracker.CatchUp()); });
    driver.Key(VK_DOWN);
    driver.Queue("look", [&] { second = Lines(tracker.CatchUp()); });
    driver.Key(VK_END);
    driver.Key(VK_BACK);
    driver.Queue("look", [&] { erased = Lines(tracker.CatchUp()); });
    driver.Type("i");
    driver.Queue("look", [&] { typed = Lines(tracker.CatchUp()); });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();

    // Sorted: Altair, Antares, Sirius, Vega; the field shows the first.
    ASSERT_EQ(shown, "Altair");
    EXPECT_EQ(first, (std::vector<std::string>{"text-insert entry '' 0 'Antares'", "selection combo box 'With'"}));
    EXPECT_EQ(second, (std::vector<std::string>{"text-insert entry '' 0 'Sirius'", "selection combo box 'With'"}));
    EXPECT_EQ(erased, (std::vector<std::string>{"text-delete entry '' 5 's'", "caret entry '' 5"}));
    EXPECT_EQ(typed, (std::vector<std::string>{"text-insert entry '' 5 'i'", "caret entry '' 6"}));
}

} // namespace
