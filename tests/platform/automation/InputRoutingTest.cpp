/*
 * Checks how queued input reaches windows: pointer events through hit testing, cursor queries,
 * capture and disabled or modal owners; keys and characters through the focus window; the wheel, a
 * confined pointer, timers mixed with input, and caption and border drags. The fixture builds a
 * top-level window at (100,100)-(400,300) whose client area is split at x=150 into a left and a
 * right child. Each test queues input through the shared Automation object and then calls
 * RunUntilIdle to dispatch it. The checks then read each Recorder's received messages, or the
 * journal's lines for the message kinds it was told to watch.
 */
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/automation/Automation.h"
#include "platform/core/ScreenArea.h"
#include "platform/win/Cursor.h"
#include "platform/win/HeldModifiers.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowTable.h"

using namespace wintest;
using platform::Automation;

namespace {

class InputRoutingTest : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        // The top window's client origin sits at screen (100,100), so a child's client point is
        // the screen point minus 100 on each axis minus the child's offset.
        MakeTop(top, CRect(100, 100, 400, 300));
        MakeChild(left, top, CRect(0, 0, 150, 200), 1);
        MakeChild(right, top, CRect(150, 0, 300, 200), 2);
        // Creating the windows queues messages of its own; dispatching them and clearing the
        // records leaves each test counting only what its own input causes.
        auto_.RunUntilIdle();
        for (Recorder* r : {&top, &left, &right})
            r->received.clear();
    }
    // The same automation instance serves every test, so input queued by one test is dispatched
    // only when RunUntilIdle is called.
    Automation& auto_ = Automation::Instance();
    Recorder top{"top"}, left{"left"}, right{"right"};
};

TEST_F(InputRoutingTest, PointerGoesToTheWindowUnderItAfterHitTestAndCursorQueries)
{
    // Only the watched message kinds reach the journal, so creation, focus and paint traffic don't
    // appear in the expected lines.
    TheJournal().Watch({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
    auto_.Click(CPoint(260, 110));
    auto_.RunUntilIdle();
    // A click is a move, a press and a release, and each is preceded by a hit test and a cursor
    // query; the query reaches top after right because right leaves WM_SETCURSOR to default
    // processing, which asks the parent.
    EXPECT_EQ(TheJournal().lines,
              (std::vector<std::string>{"right WM_NCHITTEST", "right WM_SETCURSOR", "top WM_SETCURSOR", "right WM_MOUSEMOVE",
                                        "right WM_NCHITTEST", "right WM_SETCURSOR", "top WM_SETCURSOR",
                                        "right WM_LBUTTONDOWN", "right WM_NCHITTEST", "right WM_SETCURSOR",
                                        "top WM_SETCURSOR", "right WM_LBUTTONUP"}));
    const MSG& up = right.received.back();
    // Screen (260,110) less top's origin (100,100) and right's offset (150,0) gives right's client
    // point (10,10).
    EXPECT_EQ(CPoint(GET_X_LPARAM(up.lParam), GET_Y_LPARAM(up.lParam)), CPoint(10, 10)) << "client coordinates";
    // No window answers WM_SETCURSOR, so default processing falls back to the cursor of the
    // window's class.
    EXPECT_EQ(::GetCursor(), LoadStandardCursor(IDC_ARROW)) << "the class cursor";
}

// A window manager may stack the windows otherwise than the window system: the window the display
// saw the pointer in takes it.
TEST_F(InputRoutingTest, PointerGoesToTheWindowTheDisplaySawItIn)
{
    Recorder over{"over"};
    // The new window covers (260,110) and is newer than top, so ordinary hit testing would pick
    // it.
    MakeTop(over, CRect(200, 50, 500, 250));
    auto_.RunUntilIdle();
    // The raw event is queued straight into the message queue, naming top as the window the
    // display saw; routing then descends into top's child under the point rather than hit testing
    // the whole screen.
    platform::InputEvent press;
    press.kind = platform::InputEvent::Kind::ButtonDown;
    press.point = CPoint(260, 110);
    press.window = top.m_hWnd;
    platform::MessageQueue::Instance().QueueInput(press);
    auto_.RunUntilIdle();
    EXPECT_EQ(right.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(over.Count(WM_LBUTTONDOWN), 0);
}

// A press on a window that waits for its modal dialog brings the dialog to the front and gives
// it the focus, even when another window had come over it; the disabled window hears nothing.
TEST_F(InputRoutingTest, APressOnAWindowThatWaitsForADialogBringsTheDialogForward)
{
    Recorder dialog{"dialog"}, other{"other"};
    // The dialog is a popup owned by top, and disabling top afterwards makes top wait for it as a
    // modal owner does.
    dialog.CreateEx(0, TestClass(), "dialog", WS_POPUP | WS_VISIBLE, 150, 150, 100, 80, top.m_hWnd, nullptr);
    top.EnableWindow(FALSE);
    // The other window covers (120,120)-(320,280) and becomes active, so it sits above the dialog
    // before the click.
    MakeTop(other, CRect(120, 120, 320, 280));
    other.SetActiveWindow();
    auto_.RunUntilIdle();
    ASSERT_EQ(::GetActiveWindow(), other.m_hWnd);
    // (380,290) lies inside top (x up to 400, y up to 300) but right of the other window's edge at
    // x=320, so the press lands on the disabled owner.
    auto_.Click(CPoint(380, 290));
    auto_.RunUntilIdle();
    EXPECT_EQ(::GetActiveWindow(), dialog.m_hWnd);
    EXPECT_EQ(platform::WindowTable::Instance().TopLevel().front(), dialog.m_hWnd);
    EXPECT_EQ(top.Count(WM_LBUTTONDOWN) + left.Count(WM_LBUTTONDOWN) + right.Count(WM_LBUTTONDOWN), 0);
    EXPECT_TRUE(auto_.LogContains("is disabled, input ignored"));
}

// A live display's screen replaces the fixed one: the metrics follow it, and the pointer reaches
// a window anywhere on it.
TEST_F(InputRoutingTest, TheScreenOfALiveDisplaySetsTheMetricsAndThePointersReach)
{
    platform::ScreenArea& area = platform::ScreenArea::Current();
    // Before the live screen is set, the fixed screen is 1024x768, and the full-screen and
    // maximized sizes derive from it.
    EXPECT_EQ(CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)), CSize(1024, 768));
    EXPECT_EQ(CSize(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)), CSize(1024, 750));
    EXPECT_EQ(CSize(GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)), CSize(1032, 776));
    // Setting the screen and work area on the current ScreenArea changes what GetSystemMetrics and
    // SystemParametersInfo return from then on.
    area.screen = CSize(1280, 1024);
    area.work = CRect(0, 24, 1280, 1024);
    EXPECT_EQ(CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)), CSize(1280, 1024));
    // The work area is 1280x1000; the expected full-screen height is 1000-18=982, the same
    // difference as 768-18=750 before.
    EXPECT_EQ(CSize(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)), CSize(1280, 982));
    // Each maximized size is the work area grown by 8 on each axis: 1280+8 and 1000+8.
    EXPECT_EQ(CSize(GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)), CSize(1288, 1008));
    CRect work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work, CRect(0, 24, 1280, 1024));
    Recorder far{"far"};
    // This window lies wholly outside the old 1024x768 screen, so a click at (1200,900) reaches it
    // only if the pointer's range follows the new screen.
    MakeTop(far, CRect(1100, 800, 1250, 1000));
    auto_.Click(CPoint(1200, 900));
    auto_.RunUntilIdle();
    EXPECT_EQ(far.Count(WM_LBUTTONDOWN), 1);
}

TEST_F(InputRoutingTest, PointerGoesToTheCaptureWindowWhereverItIs)
{
    // Capture makes left take every pointer message, even the press at (260,110), which lies over
    // right.
    left.SetCapture();
    auto_.Press(CPoint(260, 110));
    auto_.MoveTo(CPoint(600, 500));
    auto_.Release(CPoint(600, 500));
    auto_.RunUntilIdle();
    EXPECT_EQ(right.Count(WM_LBUTTONDOWN), 0);
    // While a window holds capture, no hit test or cursor query precedes the pointer messages.
    EXPECT_EQ(left.Count(WM_SETCURSOR), 0) << "no cursor queries while captured";
    ASSERT_EQ(left.Count(WM_LBUTTONUP), 1);
    const MSG& up = left.received.back();
    // The release at screen (600,500) is outside left, yet it is reported in left's client
    // coordinates: 600-100 and 500-100 give (500,400).
    EXPECT_EQ(CPoint(GET_X_LPARAM(up.lParam), GET_Y_LPARAM(up.lParam)), CPoint(500, 400));
}

TEST_F(InputRoutingTest, ModifiersAndButtonsShowInTheFlagsAndTheKeyState)
{
    short shiftDuringPress = 0;
    // Key state is read inside the handler, since it has to show the shift key as held while the
    // press is being dispatched, not after the queue is drained.
    left.onMessage = [&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_LBUTTONDOWN)
            shiftDuringPress = GetKeyState(VK_SHIFT);
        return std::nullopt;
    };
    // The shift modifier rides with the click, so it has to appear both in the MK_ flags of the
    // pointer messages and in GetKeyState.
    auto_.Click(CPoint(110, 110), MK_SHIFT);
    auto_.RunUntilIdle();
    auto down = std::find_if(left.received.begin(), left.received.end(), [](const MSG& m) { return m.message == WM_LBUTTONDOWN; });
    ASSERT_NE(down, left.received.end());
    EXPECT_EQ(down->wParam, WPARAM(MK_LBUTTON | MK_SHIFT));
    // GetKeyState sets the high bit, which makes the short negative, while a key is down.
    EXPECT_LT(shiftDuringPress, 0);
    // After the release, the left button reads as up again.
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "released";
}

// A display tells the modifiers its events carry; they count whatever keys were seen, and with
// no word from a display the keys seen count alone.
TEST_F(InputRoutingTest, ModifiersADisplaySaysAreHeldCountForKeysButtonsAndWheel)
{
    enum class Then { KeyV, Click, Wheel };
    struct Case {
        const char* name;
        // A key pressed before the display's word, so a case can check whether the display's
        // report overrides a key actually seen going down.
        int seen;                 // a modifier key seen going down first, or 0
        // An empty value means the display says nothing about modifiers, and only the keys seen
        // count; a value of 0 says that nothing is held.
        std::optional<UINT> held; // what the display says is held, if it says anything
        Then then;
        UINT message;
        UINT flags; // MK_ flags of the pointer message
    } cases[] = {
        {"Alt held from before the focus came", 0, MK_ALT, Then::KeyV, WM_SYSKEYDOWN, 0},
        {"Alt seen going down", VK_MENU, std::nullopt, Then::KeyV, WM_SYSKEYDOWN, 0},
        {"Alt released where it was not seen", VK_MENU, 0u, Then::KeyV, WM_KEYDOWN, 0},
        {"plain key", 0, 0u, Then::KeyV, WM_KEYDOWN, 0},
        {"Ctrl and Shift held at a click", 0, MK_CONTROL | MK_SHIFT, Then::Click, WM_LBUTTONDOWN,
         MK_LBUTTON | MK_CONTROL | MK_SHIFT},
        {"Shift released where it was not seen", VK_SHIFT, 0u, Then::Click, WM_LBUTTONDOWN, MK_LBUTTON},
        {"Ctrl held at the wheel", 0, MK_CONTROL, Then::Wheel, WM_MOUSEWHEEL, MK_CONTROL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Focus on left sends the V key to left; the click and wheel at (110,110) also lie inside
        // left.
        left.SetFocus();
        if (c.seen)
            auto_.KeyDown(c.seen);
        if (c.held)
            platform::QueueHeldModifiers(*c.held);
        switch (c.then) {
        case Then::KeyV: auto_.KeyDown('V'); break;
        case Then::Click: auto_.Press(CPoint(110, 110)); break;
        case Then::Wheel: auto_.Wheel(120, CPoint(110, 110)); break;
        }
        // Clearing after queuing but before dispatch keeps only messages this case's input causes,
        // not leftovers from the previous case's cleanup.
        left.received.clear();
        auto_.RunUntilIdle();
        const auto first = std::find_if(left.received.begin(), left.received.end(), [&](const MSG& m) {
            // For the V key the first keydown of either kind is taken, so a wrongly chosen
            // WM_KEYDOWN or WM_SYSKEYDOWN is caught by the next check rather than missed.
            return c.then == Then::KeyV ? (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == 'V'
                                        : m.message == c.message;
        });
        ASSERT_NE(first, left.received.end());
        EXPECT_EQ(first->message, c.message);
        // Bit 29 of a key message's lParam is the context code, set when Alt is held, which also
        // makes the message WM_SYSKEYDOWN.
        if (c.then == Then::KeyV)
            EXPECT_EQ((first->lParam >> 29) & 1, c.message == WM_SYSKEYDOWN ? 1 : 0) << "the Alt bit";
        else
            EXPECT_EQ(UINT(LOWORD(first->wParam)), c.flags);
        // Everything let go before the next case.
        platform::QueueHeldModifiers(0);
        // Releasing V and the button and saying that no modifiers are held stops a key or button
        // from leaking into the next case.
        auto_.KeyUp('V');
        auto_.Release(CPoint(110, 110));
        auto_.RunUntilIdle();
    }
}

TEST_F(InputRoutingTest, DoubleClickNeedsAClassThatAsksForIt)
{
    // Only the name is filled in, so this class doesn't ask for double clicks as TestClass does.
    WNDCLASS plain;
    plain.lpszClassName = "PlainClicks";
    AfxRegisterClass(&plain);
    Recorder single("single");
    // The child covers top's client (0,100)-(100,200), screen (100,200)-(200,300), which includes
    // the second double click's point (110,210).
    single.CreateEx(0, "PlainClicks", "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 100, 200), &top, 3);
    auto_.DoubleClick(CPoint(110, 110));
    auto_.DoubleClick(CPoint(110, 210));
    auto_.RunUntilIdle();
    EXPECT_EQ(left.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(left.Count(WM_LBUTTONDBLCLK), 1);
    // Without a class that asks for double clicks, the second press of a pair stays a plain
    // WM_LBUTTONDOWN.
    EXPECT_EQ(single.Count(WM_LBUTTONDOWN), 2);
    EXPECT_EQ(single.Count(WM_LBUTTONDBLCLK), 0);
}

TEST_F(InputRoutingTest, KeysAndCharactersGoToTheFocusWindow)
{
    right.SetFocus();
    TheJournal().Watch({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    // Each typed character makes a keydown, a WM_CHAR and a keyup; the arrow key makes no WM_CHAR.
    auto_.Type("a1");
    auto_.Key(VK_DOWN);
    auto_.RunUntilIdle();
    EXPECT_EQ(TheJournal().lines,
              (std::vector<std::string>{"right WM_KEYDOWN", "right WM_CHAR", "right WM_KEYUP", "right WM_KEYDOWN",
                                        "right WM_CHAR", "right WM_KEYUP", "right WM_KEYDOWN", "right WM_KEYUP"}));
    EXPECT_EQ(left.Count(WM_KEYDOWN), 0);
}

TEST_F(InputRoutingTest, ControlKeyStateFollowsQueuedInputAndMakesControlCharacters)
{
    right.SetFocus();
    std::vector<std::pair<WPARAM, bool>> keys;
    right.onMessage = [&](UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN || m == WM_CHAR)
            keys.emplace_back(m == WM_CHAR ? w + 1000 : w, GetKeyState(VK_CONTROL) < 0);
        return std::nullopt;
    };
    // With Ctrl held, the C key first sends a keydown for Ctrl itself, and its character becomes
    // control code 3, recorded as 1003.
    auto_.Key('C', MK_CONTROL);
    // Ctrl is released before the second key, so the same key gives lowercase 'c', recorded as
    // 1000+'c', with Ctrl reading as up.
    auto_.Key('C');
    auto_.RunUntilIdle();
    EXPECT_EQ(keys, (std::vector<std::pair<WPARAM, bool>>{
                        {VK_CONTROL, true}, {'C', true}, {1003, true}, {'C', false}, {1000 + 'c', false}}));
}

TEST_F(InputRoutingTest, WheelGoesToTheFocusWindowAndUpToItsParent)
{
    left.SetFocus();
    // The wheel is routed by focus, not by the point: (300,150) lies over right, yet left receives
    // it first.
    auto_.Wheel(-240, CPoint(300, 150));
    auto_.RunUntilIdle();
    ASSERT_EQ(left.Count(WM_MOUSEWHEEL), 1);
    ASSERT_EQ(top.Count(WM_MOUSEWHEEL), 1) << "passed on by default processing";
    const MSG& wheel = top.received.back();
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), -240);
    // Wheel messages carry a screen point, unlike button messages, which carry client coordinates.
    EXPECT_EQ(CPoint(GET_X_LPARAM(wheel.lParam), GET_Y_LPARAM(wheel.lParam)), CPoint(300, 150)) << "screen point";
}

TEST_F(InputRoutingTest, ClicksOnADisabledWindowAreIgnored)
{
    // Disabling top also stops input to its children, so the click over left reaches neither
    // window.
    top.EnableWindow(FALSE);
    auto_.Click(CPoint(110, 110));
    auto_.RunUntilIdle();
    EXPECT_EQ(left.Count(WM_LBUTTONDOWN) + top.Count(WM_LBUTTONDOWN), 0);
    EXPECT_TRUE(auto_.LogContains("disabled"));
}

TEST_F(InputRoutingTest, ConfinedPointerStaysInItsRectangle)
{
    // A rectangle's right and bottom edges lie outside it, so the pointer can reach x 150..199 and
    // y 150..199.
    const CRect area(150, 150, 200, 200);
    ClipCursor(&area);
    // (10,400) is left of and below the rectangle, so it is clamped to the nearest corner inside,
    // (150,199).
    auto_.MoveTo(CPoint(10, 400));
    auto_.RunUntilIdle();
    POINT at;
    GetCursorPos(&at);
    EXPECT_EQ(CPoint(at), CPoint(150, 199));
    // The confinement outlives the test unless it is released here.
    ClipCursor(nullptr);
}

TEST_F(InputRoutingTest, TimerTicksArriveInOrderWithQueuedInput)
{
    right.SetFocus();
    // A 25 ms timer gets two ticks from the 50 ms clock advance queued between the keys.
    right.SetTimer(513, 25);
    TheJournal().Watch({WM_TIMER, WM_KEYDOWN});
    auto_.KeyDown(VK_LEFT);
    auto_.AdvanceClock(50);
    auto_.KeyDown(VK_RIGHT);
    auto_.RunUntilIdle();
    // The ticks come between the two keys because the clock advance is queued in order with the
    // input, not run ahead of it.
    EXPECT_EQ(TheJournal().lines,
              (std::vector<std::string>{"right WM_KEYDOWN", "right WM_TIMER", "right WM_TIMER", "right WM_KEYDOWN"}));
    // The log line shows that the clock starts at 0 for the test, so a 50 ms advance ends at 50.
    EXPECT_TRUE(auto_.LogContains("clock: advance 50 ms to 50"));
}

} // namespace

TEST_F(InputRoutingTest, ACaptionDragMovesTheWindowAndABorderDragSizesIt)
{
    Recorder framed("framed");
    // WS_OVERLAPPEDWINDOW gives the window a caption and sizing borders, unlike the fixture's
    // plain windows.
    MakeTop(framed, CRect(100, 100, 400, 300), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    CRect start;
    framed.GetWindowRect(&start);
    // The point lies below the top sizing frame (SM_CYFRAME) and 5 pixels into the caption, so hit
    // testing reports HTCAPTION rather than a border.
    const CPoint caption(start.left + 40, start.top + GetSystemMetrics(SM_CYFRAME) + 5);
    ASSERT_EQ(framed.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), LRESULT(HTCAPTION));
    auto_.Drag(caption, caption + CSize(30, 20));
    auto_.RunUntilIdle();
    CRect moved;
    framed.GetWindowRect(&moved);
    // The drag by (30,20) moves the whole rectangle: (100,100,400,300) becomes (130,120,430,320).
    EXPECT_EQ(moved, CRect(130, 120, 430, 320));

    // The bottom-right pixel is (429,319), the last one inside the rectangle, and hit testing
    // reports it as the corner.
    const CPoint corner(moved.right - 1, moved.bottom - 1);
    ASSERT_EQ(framed.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), LRESULT(HTBOTTOMRIGHT));
    // Dragging the corner by (50,-10) makes the window 350 wide and 190 high, with its right edge
    // at 480.
    auto_.Drag(corner, corner + CSize(50, -10));
    // The left border is dragged 1000 pixels right, well past the right edge; the width stops at
    // the smallest tracking size and the right edge stays where it was.
    auto_.Drag(CPoint(moved.left, moved.top + 100), CPoint(moved.left + 1000, moved.top + 100));
    auto_.RunUntilIdle();
    CRect sized;
    framed.GetWindowRect(&sized);
    EXPECT_EQ(sized.Height(), 190);
    EXPECT_EQ(sized.Width(), GetSystemMetrics(SM_CXMINTRACK)) << "the left border stops at the smallest width";
    EXPECT_EQ(sized.right, 480);
    framed.DestroyWindow();
}
