/*
 * Checks the events that accessibility clients are told as dialogs and tables change. Each test
 * builds a window and queues steps on the driver that run in turn inside DoModal's loop; the final
 * Cancel click ends that loop. In each step, EventTracker::CatchUp gives the events since the
 * tracker's last look, Lines turns them into text, and the test compares that text after the loop
 * returns. A tracker's first look only records the state and reports nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AccessTestSupport.h"
#include "DialogTestSupport.h"
#include "platform/access/AccessEvents.h"

using namespace dialogtest;
using namespace platform::access;
using accesstest::Has;
using accesstest::Lines;
using accesstest::FakeTable;

namespace {

TEST_F(DialogFixture, FocusMovingBetweenFieldsIsToldWithTheFieldsNamesAndTypingAsText)
{
    TreatyOptionsDialog dialog;
    EventTracker tracker;
    std::vector<std::string> opened, moved, typed;
    driver.Queue("first look", [&] { opened = Lines(tracker.CatchUp()); });
    // Emptying the field first makes the typed "7" an insert at offset 0, which leaves the caret
    // at 1.
    driver.SetControlText(kTill, "");
    driver.FocusControl(kFrom);
    // This look drains the events from focusing kFrom, so `moved` holds only the move to kTill.
    driver.Queue("look", [&] { tracker.CatchUp(); });
    driver.FocusControl(kTill);
    driver.Queue("look after the move", [&] { moved = Lines(tracker.CatchUp()); });
    driver.Type("7");
    driver.Queue("look after typing", [&] { typed = Lines(tracker.CatchUp()); });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();

    // The first look only takes note.
    EXPECT_TRUE(opened.empty());
    // The old field losing focus and the new one gaining it are both expected in the same look.
    EXPECT_TRUE(Has(moved, "state spin button 'From turn' focused off")) << testing::PrintToString(moved);
    EXPECT_TRUE(Has(moved, "state spin button 'till the turn' focused on"));
    EXPECT_TRUE(Has(moved, "focus spin button 'till the turn'"));
    EXPECT_EQ(typed, (std::vector<std::string>{"text-insert spin button 'till the turn' 0 '7'", "caret spin button 'till the turn' 1"}));
}

TEST_F(DialogFixture, AClientThatHasJustComeIsToldTheActiveWindowAndTheFocusAsTheyStand)
{
    TreatyOptionsDialog dialog;
    EventTracker tracker;
    std::vector<std::string> announced, after;
    driver.FocusControl(kTill);
    // The CatchUp before Announce takes in the opening's events, so `announced` holds only what
    // Announce tells.
    driver.Queue("look", [&] {
        tracker.CatchUp();
        announced = Lines(tracker.Announce());
        after = Lines(tracker.CatchUp());
    });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();

    EXPECT_EQ(announced, (std::vector<std::string>{"state dialog 'Treaty options' active on", "window-activate dialog 'Treaty options'",
                                                   "state spin button 'till the turn' focused on",
                                                   "focus spin button 'till the turn'"}));
    // Telling is not a change: the next look finds nothing new.
    EXPECT_TRUE(after.empty()) << testing::PrintToString(after);
}

TEST_F(DialogFixture, WindowsOpeningAndClosingAreToldAsTheApplicationsChildren)
{
    NotificationSink main;
    main.Make();
    EventTracker tracker;
    // Looking before the dialog exists means its creation shows up as a change in the next look.
    tracker.CatchUp();
    TreatyOptionsDialog dialog;
    std::vector<std::string> opened;
    driver.Queue("look", [&] { opened = Lines(tracker.CatchUp()); });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();
    // DoModal has returned by now, so this look sees the dialog closed.
    const std::vector<std::string> closed = Lines(tracker.CatchUp());

    EXPECT_TRUE(Has(opened, "child-add application 'refhost' -> dialog 'Treaty options'")) << testing::PrintToString(opened);
    EXPECT_TRUE(Has(opened, "window-create dialog 'Treaty options'"));
    EXPECT_TRUE(Has(opened, "window-activate dialog 'Treaty options'"));
    // The dialog is gone by then, and so are its role and name.
    auto starts = [&](const char* head) {
        // `rfind(head, 0) == 0` tests for a prefix, because the destroyed dialog's line can no
        // longer carry its role and name.
        return std::any_of(closed.begin(), closed.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    };
    EXPECT_TRUE(starts("window-destroy")) << testing::PrintToString(closed);
    EXPECT_TRUE(starts("child-remove application 'refhost'"));
}

// Moving the focus cell of a table is told as the table's active descendant, naming the cell;
// a shown cell whose text changes is told with its new text.
TEST_F(DialogFixture, FocusCellMovesAreToldAsTheTablesActiveDescendant)
{
    NotificationSink sink;
    sink.Make();
    FakeTable table;
    const HWND hwnd = table.Make(sink.m_hWnd);
    ::SetFocus(hwnd);
    EventTracker tracker;
    // This look records the table with its focus on cell 1.1, which is the focus the first
    // expected line takes off.
    tracker.CatchUp();

    // No loop runs between the change and the look; CatchUp finds the new focus cell by itself.
    table.focus = {2, 1};
    const std::vector<std::string> moved = Lines(tracker.CatchUp());
    EXPECT_EQ(moved, (std::vector<std::string>{"state table cell '1.1' focused off",
                                               "active-descendant table '' -> table cell '2.1'",
                                               "state table cell '2.1' focused on", "focus table cell '2.1'",
                                               "selection table ''"}));
    // A move is told only once, so a second look finds nothing.
    EXPECT_TRUE(tracker.CatchUp().empty());

    table.changed = "recomputed";
    const std::vector<std::string> recomputed = Lines(tracker.CatchUp());
    EXPECT_TRUE(Has(recomputed, "name table cell 'recomputed' -> 'recomputed'")) << testing::PrintToString(recomputed);
}

} // namespace
