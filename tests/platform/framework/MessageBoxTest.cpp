/*
 * Checks the platform's modal message box in two settings. With no live display, the box returns a
 * script-queued answer or else its way out, and logs one line per box. With PersonAtDisplay
 * installed as the display backend, each wait for input runs the next scripted step, so the box's
 * modal loop receives real keys, clicks and close requests. Tests that must inspect a box while it
 * is up register an observer with SetMessageBoxObserver. The observer receives the box's HWND at
 * show time and reads buttons, pixels or a screenshot from it. TearDown removes the observer after
 * every test.
 */
#include <filesystem>
#include <string>

#include <unistd.h>

#include "DialogTestSupport.h"
#include "platform/framework/ModuleState.h"
#include "platform/gdi/Png.h"
#include "platform/win/Display.h"

#include <deque>
#include <functional>

using namespace dialogtest;

namespace {

// A live display with a person at it: each time a loop waits for input, the person takes the
// next step (queues a key, a click); with no steps left the display has gone.
class PersonAtDisplay : public platform::DisplayBackend {
public:
    // Scripted input, consumed front to back, one step per WaitForInput call.
    std::deque<std::function<void()>> steps;
    void Update() override {}
    BOOL TakeInput() override { return FALSE; }
    int WaitDescriptor() const override { return -1; }
    int MillisecondsToNextTimer() const override { return -1; }
    // Returning FALSE with no steps left ends the wait with no input. The "no input ever comes"
    // case relies on this to see that the box still returns.
    BOOL WaitForInput(int) override
    {
        if (steps.empty())
            return FALSE;
        // The step is moved out and popped before it runs. If the step starts a nested wait, that
        // wait therefore takes the following step instead of running this one again.
        const auto step = std::move(steps.front());
        steps.pop_front();
        step();
        return TRUE;
    }
    void Watch(int, std::function<void()>) override {}
};

class MessageBoxTest : public DialogFixture {
protected:
    // Observers set by these tests capture test locals by reference, such as box and buttons.
    // Clearing the observer here, before the base teardown, keeps a later box from calling into a
    // dead lambda.
    void TearDown() override
    {
        platform::SetMessageBoxObserver(nullptr);
        DialogFixture::TearDown();
    }
};

TEST_F(MessageBoxTest, AnswersComeFromTheScriptOrAreTheWayOutAndEveryBoxIsLogged)
{
    // Each case gives a box type, an optional queued answer, the expected return and a fragment of
    // the expected log line. With nothing queued the return is the box's way out: MB_OK gives
    // IDOK, MB_OKCANCEL and MB_YESNOCANCEL give IDCANCEL, and MB_YESNO, which has no Cancel, gives
    // IDNO.
    const struct {
        UINT type;
        int queued; // 0: none
        int answer;
        const char* logged;
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, IDYES, IDYES, "message box 'Pacts': Break the pact? -> IDYES"},
        {MB_OK, 0, IDOK, "message box 'Pacts': Break the pact? -> no answer queued, IDOK"},
        {MB_OKCANCEL, 0, IDCANCEL, "-> no answer queued, IDCANCEL"},
        {MB_YESNO, 0, IDNO, "-> no answer queued, IDNO"},
        {MB_YESNOCANCEL | MB_ICONSTOP, 0, IDCANCEL, "-> no answer queued, IDCANCEL"},
    };
    NotificationSink owner;
    owner.Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // The log is cleared per case. Otherwise the "-> no answer queued, IDCANCEL" line left by
        // the MB_OKCANCEL case would satisfy the MB_YESNOCANCEL case whatever that case logged.
        driver.ClearLog();
        // A zero in queued leaves the answer queue empty, so the way-out answer applies.
        if (c.queued)
            driver.QueueMessageBoxAnswer(c.queued);
        EXPECT_EQ(owner.MessageBox("Break the pact?", "Pacts", c.type), c.answer);
        EXPECT_TRUE(driver.LogContains(c.logged));
    }
}

// On a live display the person answers: a click on a button, Enter for the focused button,
// Escape and the close box for the way out where the box has one, a button's underlined letter.
// An answer queued by a script still wins.
TEST_F(MessageBoxTest, OnALiveDisplayThePersonAnswers)
{
    // The observer sets box when each box appears. The click and close steps read it by reference,
    // so they act on the box that is up when they run, not on the one shown when the table was
    // built.
    HWND box = nullptr;
    platform::SetMessageBoxObserver([&](HWND shown) { box = shown; });
    // Each helper returns a deferred step rather than acting now. The table can then hold input
    // that reaches the box only once its modal loop waits.
    const auto key = [this](int vk) { return [this, vk] { driver.Key(vk); }; };
    const auto typed = [this](char ch) { return [this, ch] { driver.Char(ch); }; };
    // A letter's key pressed while Alt is held, as a person answers a box from the keyboard.
    const auto withAlt = [this](int vk) {
        return [this, vk] {
            driver.KeyDown(VK_MENU);
            driver.Key(vk);
            driver.KeyUp(VK_MENU);
        };
    };
    // The control is found inside the live box by its ID when the step runs. The click lands 5
    // pixels in from the control's top-left corner, converted to screen coordinates.
    const auto click = [&](int id) {
        return [&, id] { driver.Click(platform::Automation::ToScreen(platform::Automation::FindControl(id, box), CPoint(5, 5))); };
    };
    // The close request is posted, so it reaches the box through its own message loop, as a click
    // on the close box would.
    const auto closeBox = [&] { return [&] { ::PostMessage(box, WM_CLOSE, 0, 0); }; };
    // Traces: "Tab, then Enter" on MB_OKCANCEL moves focus from OK to Cancel, giving IDCANCEL.
    // MB_DEFBUTTON2 makes No the Enter target on Yes/No/Cancel. On MB_YESNO, Escape does nothing
    // because there is no way out, and 'y' then answers Yes. In the last case Enter alone would
    // give IDYES, so getting IDNO shows the queued answer wins.
    const struct {
        const char* name;
        UINT type;
        std::vector<std::function<void()>> steps;
        int queued; // 0: none
        int answer;
    } cases[] = {
        {"a click on No", MB_YESNO, {click(IDNO)}, 0, IDNO},
        {"Enter on the default button", MB_YESNOCANCEL | MB_DEFBUTTON2, {key(VK_RETURN)}, 0, IDNO},
        {"Tab, then Enter", MB_OKCANCEL, {key(VK_TAB), key(VK_RETURN)}, 0, IDCANCEL},
        {"Escape on OK alone", MB_OK, {key(VK_ESCAPE)}, 0, IDOK},
        {"Escape with Cancel", MB_RETRYCANCEL, {key(VK_ESCAPE)}, 0, IDCANCEL},
        {"Escape without a way out, then Y", MB_YESNO, {key(VK_ESCAPE), typed('y')}, 0, IDYES},
        {"the close box", MB_OKCANCEL, {closeBox()}, 0, IDCANCEL},
        {"the letter of Retry", MB_ABORTRETRYIGNORE, {typed('r')}, 0, IDRETRY},
        {"Alt and the letter of No", MB_YESNO, {withAlt('N')}, 0, IDNO},
        {"Alt and the letter of Ignore", MB_ABORTRETRYIGNORE, {withAlt('I')}, 0, IDIGNORE},
        {"no input ever comes", MB_YESNO, {}, 0, IDNO},
        {"a queued answer", MB_YESNO, {key(VK_RETURN)}, IDNO, IDNO},
    };
    NotificationSink owner;
    owner.Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh person per case starts with only that case's steps.
        PersonAtDisplay person;
        person.steps.assign(c.steps.begin(), c.steps.end());
        platform::SetDisplayBackend(&person);
        if (c.queued)
            driver.QueueMessageBoxAnswer(c.queued);
        const int answer = owner.MessageBox("Break the pact?", "Pacts", c.type);
        // The backend is unset before person leaves scope at the end of the iteration, so the
        // platform never keeps a pointer to a destroyed object.
        platform::SetDisplayBackend(nullptr);
        // Pending messages left by the closed box are run before the owner and the box handle are
        // checked.
        driver.RunUntilIdle();
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(owner.IsWindowEnabled());
        // box still holds the handle the observer saw for this case, so this checks that the box
        // was destroyed once answered.
        EXPECT_FALSE(::IsWindow(box));
    }
}

TEST_F(MessageBoxTest, AfxMessageBoxIsCaptionedWithTheApplicationsName)
{
    // AFX_MAINTAIN_STATE switches the current module state to plugin for this scope and restores
    // the previous one on exit. AfxMessageBox therefore takes its caption from plugin's
    // m_lpszCurrentAppName.
    AFX_MODULE_STATE plugin("plugin");
    plugin.m_lpszCurrentAppName = "Growthmark";
    AFX_MAINTAIN_STATE scope(&plugin);
    EXPECT_EQ(AfxMessageBox("Select planet,pls."), IDOK);
    EXPECT_TRUE(driver.LogContains("message box 'Growthmark': Select planet,pls. -> no answer queued, IDOK"));
}

// While the box is up it covers its owner, which takes no input, and shows the buttons of its
// type and the icon of its kind.
TEST_F(MessageBoxTest, BoxShowsButtonsAndIconOverItsDisabledOwner)
{
    // For each type: the button IDs in the expected order, the ID expected to be the default push
    // button, a point measured from the icon square's corner, and the colour expected there.
    const struct {
        UINT type;
        std::vector<int> buttons;
        int preferred;
        POINT inIcon;
        COLORREF colour;
    } cases[] = {
        {MB_OK | MB_ICONSTOP, {IDOK}, IDOK, {16, 4}, RGB(255, 0, 0)},
        {MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, {10, 26}, RGB(255, 255, 0)},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES, {16, 3}, RGB(255, 255, 255)},
        {MB_YESNO | MB_ICONINFORMATION, {IDYES, IDNO}, IDYES, {16, 3}, RGB(255, 255, 255)},
    };
    NotificationSink owner;
    owner.Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<int> buttons;
        int preferred = 0;
        BOOL ownerEnabled = TRUE;
        COLORREF inIcon = 0;
        // The observer runs while the box is shown. That is the only moment the owner can be seen
        // disabled; after MessageBox returns it must be enabled again.
        platform::SetMessageBoxObserver([&](HWND box) {
            ownerEnabled = owner.IsWindowEnabled();
            // Each child ID is inserted at the front, so buttons ends up in the reverse of the
            // GW_HWNDNEXT walk.
            for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                buttons.insert(buttons.begin(), ::GetDlgCtrlID(child));
                // Only the default push button reports DLGC_DEFPUSHBUTTON. For MB_OKCANCEL |
                // MB_DEFBUTTON2 that is IDCANCEL; in the other cases it is the first button.
                if (::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
                    preferred = ::GetDlgCtrlID(child);
            }
            // The captured picture starts at the box's window corner, not its client corner. The
            // client point is therefore taken to screen coordinates and the window rectangle's
            // origin is subtracted. For example, inIcon {16, 4} becomes client point (28, 16).
            const platform::Surface picture = platform::Automation::Capture(box);
            // The icon's square starts 12 pixels into the client area.
            POINT at{12 + c.inIcon.x, 12 + c.inIcon.y};
            ::ClientToScreen(box, &at);
            CRect window;
            ::GetWindowRect(box, &window);
            const uint32_t pixel = picture.Row(at.y - window.top)[at.x - window.left];
            // The surface pixel holds red in bits 16 to 23 and blue in bits 0 to 7. RGB reorders
            // the channels into a COLORREF so it can be compared with the case's colour.
            inIcon = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        });
        // No answer is queued and the return value is not checked. This call only serves to show
        // the box to the observer.
        owner.MessageBox("The pact with Vega ends in 2 turns.", "Pacts", c.type);
        EXPECT_FALSE(ownerEnabled);
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(preferred, c.preferred);
        EXPECT_EQ(inIcon, c.colour);
    }
}

TEST_F(MessageBoxTest, PictureOfABox)
{
    // The process ID in the file name keeps concurrent test processes from writing the same PNG in
    // the shared temporary directory.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("message-box-" + std::to_string(::getpid()) + ".png")).string();
    // The screenshot is taken from inside the observer, while the box is still on screen.
    platform::SetMessageBoxObserver([&](HWND box) { platform::Automation::Screenshot(box, path); });
    AfxMessageBox("Sign a pact with Vega from turn 10 till turn 20?", MB_YESNO | MB_ICONQUESTION);
    platform::Surface picture;
    // Reading the file back checks that a decodable PNG was written. The width check checks that
    // it holds a box of real size.
    EXPECT_TRUE(platform::ReadPng(path.c_str(), picture));
    EXPECT_GT(picture.width, 200);
    // The file is removed even when an expectation above failed, since EXPECT_ macros do not
    // return.
    std::filesystem::remove(path);
}

} // namespace
