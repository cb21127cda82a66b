/*
 * These tests run modal dialogs, mostly TreatyOptionsDialog, through the DialogFixture driver.
 * Text, clicks, keys and queued lambdas are set up before DoModal, which plays them in order while
 * the dialog is open. When the input runs out, the dialog is cancelled and the log says so. The
 * tests check data exchange on OK and on Cancel, refused numbers, Enter, Escape, Tab and arrow
 * navigation, and bound handlers. They also check owner disabling, placement within the work area,
 * and templates loaded from a resource table.
 */
#include "DialogTestSupport.h"

#include <algorithm>

#include "platform/core/ScreenArea.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/DialogNavigation.h"

using namespace dialogtest;
using platform::ControlActions;

namespace {

// The id of the dialog control that has the focus now (the combo box for its edit).
int FocusedControlId()
{
    HWND focus = ::GetFocus();
    return ::GetDlgCtrlID(platform::DialogControlOf(::GetActiveWindow(), focus));
}

std::string ItemText(HWND dialog, int id)
{
    // Texts longer than 63 characters come back cut short.
    char text[64] = {};
    ::GetWindowText(::GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

LRESULT SendToItem(HWND dialog, int id, UINT message)
{
    // wParam and lParam are 0, so this fits only messages that take no arguments, such as
    // BM_GETCHECK and EM_GETSEL here.
    return ::SendMessage(::GetDlgItem(dialog, id), message, 0, 0);
}

TEST_F(DialogFixture, ModalDialogDrivenByTheAutomationExchangesEveryKindOfValueOnOk)
{
    TreatyOptionsDialog dialog;
    driver.SetControlText(kFrom, "12");
    driver.SetControlText(kTill, "30");
    ControlActions::TickItem(kConditions, "Passage");
    // Unticking "trade" takes "Trade" out of the default ticked list, as the result {"Passage"}
    // shows.
    ControlActions::TickItem(kConditions, "trade", FALSE);
    ControlActions::PickRadio(kCustom2);
    ControlActions::PickComboItem(kShowAll, "Always");
    ControlActions::PickComboItem(kRace, "Sirius");
    driver.ClickButton(kWarn);
    driver.ClickButton(kPeace);
    driver.ClickButton(IDOK);

    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(dialog.race, "Sirius");
    // One member holds the first turn as a number and another holds the last turn as text.
    EXPECT_EQ(dialog.firstTurn, 12u);
    EXPECT_EQ(dialog.lastTurn, "30");
    EXPECT_EQ(dialog.ticked, std::vector<std::string>{"Passage"});
    // Radio kCustom2 gives column 2.
    EXPECT_EQ(dialog.column, 2);
    EXPECT_EQ(dialog.showAll, 2);
    EXPECT_EQ(dialog.warn, 0);
    EXPECT_EQ(dialog.peace, 1);
    // The window is gone once DoModal returns, so the handle is null.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_TRUE(driver.LogContains("dialog 'Treaty options': ended with IDOK"));
}

TEST_F(DialogFixture, ModalDialogLoadsTheMembersIntoItsControlsAndFocusesTheFirstTabStop)
{
    TreatyOptionsDialog dialog;
    dialog.race = "an";
    // Column 3 checks kCustom3, the fourth of the radios counted from kStatus at 0.
    dialog.column = 3;
    dialog.showAll = 0;
    dialog.ticked = {"Research", "Passage"};
    std::string race, from, showAll;
    int focused = 0;
    std::vector<int> checks;
    // The lambda runs while the dialog is up and reads its controls through the active window.
    driver.Queue("look", [&] {
        HWND window = ::GetActiveWindow();
        race = ItemText(window, kRace);
        from = ItemText(window, kFrom);
        showAll = ItemText(window, kShowAll);
        focused = FocusedControlId();
        for (int id : {kStatus, kCustom1, kCustom2, kCustom3})
            checks.push_back(int(SendToItem(window, id, BM_GETCHECK)));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    // The race selects the first listed name that begins with it, whatever the case.
    EXPECT_EQ(race, "Antares");
    // "10" is the first turn the dialog starts with.
    EXPECT_EQ(from, "10");
    EXPECT_EQ(showAll, "Never");
    EXPECT_EQ(focused, kRace);
    EXPECT_EQ(checks, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(dialog.ticked, (std::vector<std::string>{"Research", "Passage"}));
}

TEST_F(DialogFixture, RefusedValueShowsTheStandardMessageAndKeepsTheDialogOpenWithTheFocusOnTheEdit)
{
    // Numbers outside 5..50 get the range message. Texts that are not a positive int, including
    // empty and overflowing ones, get the other message.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"4", "Please enter an integer between 5 and 50."},
        {"51", "Please enter an integer between 5 and 50."},
        {"abc", "Please enter a positive integer."},
        {"-3", "Please enter a positive integer."},
        {"", "Please enter a positive integer."},
        {"99999999999", "Please enter a positive integer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        driver.Reset();
        TreatyOptionsDialog dialog;
        driver.SetControlText(kFrom, c.typed);
        driver.ClickButton(IDOK);
        // stillOpen starts FALSE, so TRUE proves the lambda ran while the dialog was showing.
        BOOL stillOpen = FALSE;
        int focused = 0;
        LRESULT selection = 0;
        driver.Queue("look", [&] {
            stillOpen = ::IsWindow(dialog.m_hWnd) && dialog.IsWindowVisible();
            focused = FocusedControlId();
            selection = SendToItem(dialog.m_hWnd, kFrom, EM_GETSEL);
        });

        // Nothing more comes, so the dialog ends itself as cancelled.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // The standard message box finds no queued answer and is answered IDOK.
        EXPECT_TRUE(driver.LogContains(std::string(c.message) + " -> no answer queued, IDOK"));
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focused, kFrom);
        // EM_GETSEL packs the start in the low word and the end in the high word: the whole text
        // is selected, so "abc" gives (0, 3).
        EXPECT_EQ(selection, MAKELRESULT(0, std::string(c.typed).size()));
        EXPECT_TRUE(driver.LogContains("dialog 'Treaty options': input ran dry, cancelled"));
        // A refused number does not stay in the member, whether it was no number or out of range.
        EXPECT_EQ(dialog.firstTurn, 10u);
    }
}

TEST_F(DialogFixture, CancelLeavesTheMembersAsTheyWere)
{
    TreatyOptionsDialog dialog;
    driver.SetControlText(kFrom, "33");
    ControlActions::PickRadio(kCustom3);
    ControlActions::TickItem(kConditions, "Research");
    ControlActions::PickComboItem(kRace, "Vega");
    driver.ClickButton(IDCANCEL);

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.firstTurn, 10u);
    EXPECT_EQ(dialog.column, 0);
    EXPECT_EQ(dialog.race, "");
    EXPECT_EQ(dialog.ticked, std::vector<std::string>{"Trade"});
}

TEST_F(DialogFixture, EnterPressesTheDefaultButtonOrTheFocusedOneAndEscapeCancels)
{
    // -2 is not a dialog result; it marks the kAdd case, which is handled separately.
    const struct {
        int focus;
        int key;
        INT_PTR result;
    } cases[] = {
        {kFrom, VK_RETURN, IDOK},
        {kConditions, VK_RETURN, IDOK},
        {IDCANCEL, VK_RETURN, IDCANCEL},
        {kAdd, VK_RETURN, -2},
        {kFrom, VK_ESCAPE, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        driver.Reset();
        TreatyOptionsDialog dialog;
        // 7 lies within 5..50, so OK accepts it; otherwise the first turn stays at 10.
        driver.SetControlText(kFrom, "7");
        driver.FocusControl(c.focus);
        driver.Key(c.key);
        const INT_PTR result = dialog.DoModal();
        if (c.result == -2) {
            // A focused push button that is not OK or Cancel is pressed instead of the default.
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(dialog.addClicks, 1);
            continue;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.firstTurn, c.result == IDOK ? 7u : 10u);
    }
}

TEST_F(DialogFixture, TabVisitsTheTabStopsInTemplateOrderAndArrowsMoveWithinTheRadioGroup)
{
    TreatyOptionsDialog dialog;
    dialog.column = 2;
    std::vector<int> visited;
    // Each note queues a reading of the focus at that point in the key sequence.
    auto note = [&] { driver.Queue("note the focus", [&] { visited.push_back(FocusedControlId()); }); };
    note();
    // The dialog has eleven tab stops, so the eleventh Tab wraps from Cancel back to kRace.
    for (int i = 0; i < 11; ++i) {
        driver.Key(VK_TAB);
        note();
    }
    // Shift+Tab from kRace wraps back to Cancel.
    driver.Key(VK_TAB, MK_SHIFT);
    note();
    driver.FocusControl(kCustom2);
    // Down moves within the radio group to kCustom3 and checks it; the Enter that follows presses
    // OK, giving column 3.
    driver.Key(VK_DOWN);
    note();
    driver.Key(VK_RETURN);

    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The radio group's stop is its checked button.
    EXPECT_EQ(visited, (std::vector<int>{kRace, kFrom, kTill, kWarn, kPeace, kShowAll, kCustom2, kAdd, kConditions, IDOK,
                                         IDCANCEL, kRace, IDCANCEL, kCustom3}));
    EXPECT_EQ(dialog.column, 3);
}

// A dialog that holds the first turn to its up-down control's range when the focus leaves it,
// as the plug-ins' settings pages do.
class HeldTurnDialog : public TreatyOptionsDialog {
public:
    // BindCommand sends kFrom's EN_KILLFOCUS to OnLeaveFrom.
    HeldTurnDialog() { BindCommand(kFrom, EN_KILLFOCUS, &HeldTurnDialog::OnLeaveFrom); }
    std::vector<BOOL> errors;

private:
    void OnLeaveFrom()
    {
        auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kFromSpin));
        BOOL error = FALSE;
        // The error flag is recorded for each visit; here an empty text and 150 are flagged while
        // 42 is not.
        spin->GetPos32(&error);
        errors.push_back(error);
        if (error)
            spin->SetPos32(10);
    }
};

TEST_F(DialogFixture, FocusLeavingAnEditReachesTheBoundHandler)
{
    HeldTurnDialog dialog;
    // Moving the focus on to kTill after each text makes kFrom lose the focus, so the handler runs
    // once per text.
    for (const char* typed : {"", "150", "42"}) {
        driver.FocusControl(kFrom);
        driver.SetControlText(kFrom, typed);
        driver.FocusControl(kTill);
    }
    driver.ClickButton(IDOK);

    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.errors, (std::vector<BOOL>{TRUE, TRUE, FALSE}));
    EXPECT_EQ(dialog.firstTurn, 42u);
}

TEST_F(DialogFixture, ClickedButtonReachesTheBoundHandlerAndClosingTheWindowCancels)
{
    TreatyOptionsDialog dialog;
    driver.ClickButton(kAdd);
    driver.ClickButton(kAdd);
    // WM_CLOSE ends the dialog as cancelled before the input runs out, so no dry-run entry is
    // logged.
    driver.Queue("close", [] { ::SendMessage(::GetActiveWindow(), WM_CLOSE, 0, 0); });

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.addClicks, 2);
    EXPECT_FALSE(driver.LogContains("input ran dry"));
}

TEST_F(DialogFixture, ModalDialogDisablesItsOwnerAndGivesTheActivationBackWhenItEnds)
{
    NotificationSink owner;
    owner.Make();
    CEdit edit;
    edit.Create(WS_VISIBLE | WS_BORDER, CRect(10, 10, 100, 30), &owner, 5);
    edit.SetFocus();
    BOOL ownerEnabled = TRUE;
    // This reads the owner's state while the dialog is still open.
    driver.Queue("look", [&] { ownerEnabled = owner.IsWindowEnabled(); });
    driver.ClickButton(IDCANCEL);

    TreatyOptionsDialog dialog;
    // Setting m_pParentWnd makes this window the dialog's owner.
    dialog.m_pParentWnd = &owner;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(::GetActiveWindow(), owner.m_hWnd);
}

// A centred dialog, and a message box, open centred over their owner's window, kept within the
// work area; with the owner hidden, over the work area.
TEST_F(DialogFixture, CentredDialogsAndMessageBoxesOpenOverTheirOwnerWithinTheWorkArea)
{
    // A fixed work area of 1024 by 748, starting at y = 20, makes the expected positions
    // computable.
    platform::ScreenArea::Current().work = CRect(0, 20, 1024, 768);
    const CRect work = platform::ScreenArea::Current().work;
    struct Case {
        const char* name;
        CRect owner;
        BOOL shown;
    } cases[] = {
        {"owner in the top-left corner", CRect(0, 20, 400, 320), TRUE},
        {"owner near the bottom-right edge", CRect(800, 600, 1200, 900), TRUE},
        {"owner hidden", CRect(0, 20, 400, 320), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationSink owner;
        owner.Make(c.owner);
        if (!c.shown)
            owner.ShowWindow(SW_HIDE);
        std::vector<CRect> placed;
        const auto look = [&](HWND popup) {
            CRect rect;
            ::GetWindowRect(popup, &rect);
            placed.push_back(rect);
        };
        driver.Queue("look", [&] { look(::GetActiveWindow()); });
        driver.ClickButton(IDCANCEL);
        TreatyOptionsDialog dialog;
        dialog.m_pParentWnd = &owner;
        dialog.DoModal();
        // The observer hands the message box's window to the same look, so both popups are
        // measured.
        platform::SetMessageBoxObserver(look);
        platform::ShowMessageBox(owner.m_hWnd, "Pact saved.", "refhost", MB_OK);
        platform::SetMessageBoxObserver(nullptr);
        ASSERT_EQ(placed.size(), 2u);
        for (const CRect& rect : placed) {
            const CRect around = c.shown ? c.owner : work;
            // The expected spot is centred on the owner, or on the work area when the owner is
            // hidden, then pushed inside the work area. For example, owner (0, 20, 400, 320) has
            // its centre at (200, 170), and a popup whose top-left would fall above y = 20 is
            // moved down to 20.
            CPoint centred = around.CenterPoint() - CSize(rect.Width() / 2, rect.Height() / 2);
            centred.x = std::clamp<LONG>(centred.x, work.left, work.right - rect.Width());
            centred.y = std::clamp<LONG>(centred.y, work.top, work.bottom - rect.Height());
            EXPECT_LE(std::abs(rect.left - centred.x), 1);
            EXPECT_LE(std::abs(rect.top - centred.y), 1);
            EXPECT_TRUE(work.PtInRect(rect.TopLeft()) && rect.right <= work.right && rect.bottom <= work.bottom);
        }
        // The owner is destroyed so the next case starts with a fresh one.
        owner.DestroyWindow();
    }
}

TEST_F(DialogFixture, DialogFromTheCurrentModulesResourcesAndAMissingTemplate)
{
    platform::ResourceTable resources("test module");
    resources.AddDialog(134, TreatyOptionsTemplate());
    // While the scope lives, this table is where the dialogs look for their templates.
    platform::ResourceScope scope(resources.Handle());

    CDialog missing(135);
    // With no template 135 in the table, DoModal returns -1 and logs the missing id.
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(driver.LogContains("dialog 135: no such template"));

    CDialog found(134);
    driver.ClickButton(IDOK);
    EXPECT_EQ(found.DoModal(), IDOK);
}

} // namespace
