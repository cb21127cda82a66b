/*
 * Tests the emulated message queue and the loops that drain it. Sent messages run inside the
 * handler that sends them, ahead of messages posted earlier. WM_QUIT ends GetMessage only once the
 * posted messages before it are gone. Modal loops end by their own condition, by input running dry
 * or by the program ending, and a loop that keeps reposting is stopped and logged. Timers run on a
 * virtual clock that moves only when queued AdvanceClock input is processed, so firing times are
 * exact. The last test sets shift and control in InputState and checks the WM_CHAR that
 * TranslateMessage posts.
 */
#include "WindowTestSupport.h"

#include "platform/win/EventLog.h"
#include "platform/win/InputEvent.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageQueue.h"

using namespace wintest;

namespace {

using MessageQueueTest = WindowSystemTest;

TEST_F(MessageQueueTest, PostedMessageArrivesAfterTheSentOnes)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 100, 100));
    // Only these three messages are journalled, so w's other traffic does not disturb the expected
    // lines.
    TheJournal().Watch({WM_USER, WM_USER + 1, WM_USER + 2});
    w.onMessage = [&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            // The post comes before the send, yet the send runs inside this handler at once, so
            // WM_USER+1 is journalled before WM_USER+2 is taken from the queue.
            w.PostMessage(WM_USER + 2);
            w.SendMessage(WM_USER + 1);
        }
        return std::nullopt;
    };
    w.PostMessage(WM_USER);
    platform::RunUntilIdle();
    EXPECT_EQ(TheJournal().lines, (std::vector<std::string>{"w WM_USER", "w WM_USER+1", "w WM_USER+2"}));
}

TEST_F(MessageQueueTest, PostingToNoWindowFailsAndMessagesOfADestroyedWindowAreDropped)
{
    Recorder w("w");
    HWND hwnd = MakeTop(w, CRect(0, 0, 100, 100));
    EXPECT_TRUE(::PostMessage(hwnd, WM_USER));
    w.DestroyWindow();
    // Once the window is gone, posting to its handle fails and the message already posted for it
    // is dropped, leaving nothing for any window.
    EXPECT_FALSE(::PostMessage(hwnd, WM_USER));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, QuitEndsGetMessageAfterThePostedMessages)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 100, 100));
    // Painting now keeps a WM_PAINT from coming out of GetMessage among the messages checked
    // below.
    w.UpdateWindow();
    // The quit is asked for before WM_USER is posted, yet WM_USER comes out first, because the
    // quit waits until no posted message is left.
    PostQuitMessage(3);
    w.PostMessage(WM_USER);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    // GetMessage returns FALSE for WM_QUIT and still fills msg, with the exit code 3 in wParam.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0)) << "nothing left: the loop ends instead of waiting";
}

TEST_F(MessageQueueTest, ModalLoopEndsWhenItsConditionComesTrue)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 100, 100));
    BOOL done = FALSE;
    w.onMessage = [&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            done = TRUE;
        return std::nullopt;
    };
    w.PostMessage(WM_USER);
    w.PostMessage(WM_USER + 1);
    // WM_USER sets done, and the loop checks its condition after that delivery, so it returns
    // Ended with WM_USER+1 still queued.
    EXPECT_EQ(platform::RunModalLoop([&] { return done; }, "dialog"), platform::LoopEnd::Ended);
    EXPECT_EQ(w.Count(WM_USER + 1), 0) << "the loop stops as soon as it has ended";
}

TEST_F(MessageQueueTest, ModalLoopEndsItselfAsCancelledWhenInputRunsDry)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 100, 100));
    w.PostMessage(WM_USER);
    // The condition never comes true, so once the single WM_USER is delivered and the queue is
    // empty, the loop returns RanDry instead of waiting and logs under the name it was given.
    EXPECT_EQ(platform::RunModalLoop([] { return FALSE; }, "Sign treaty dialog"), platform::LoopEnd::RanDry);
    EXPECT_EQ(w.Count(WM_USER), 1);
    EXPECT_TRUE(platform::EventLog::Instance().Contains("Sign treaty dialog: input ran dry, cancelled"));
}

// The program ending (its session ended while a menu or dialog waits) ends every loop that runs,
// the inner one at its next turn and the outer ones after it, whatever input is still queued.
TEST_F(MessageQueueTest, TheProgramEndingEndsEveryModalLoopAtOnce)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 100, 100));
    BOOL ending = FALSE;
    platform::SetProgramEnding([&] { return ending; });
    std::vector<platform::LoopEnd> ends;
    w.onMessage = [&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The inner loop runs inside the outer loop's delivery of WM_USER and itself delivers
        // WM_USER+1, which sets ending. It returns Ending at its next turn, and the outer loop
        // returns Ending as soon as it regains control, without delivering WM_USER+2.
        if (m == WM_USER)
            ends.push_back(platform::RunModalLoop([] { return FALSE; }, "menu bar"));
        if (m == WM_USER + 1)
            ending = TRUE;
        return std::nullopt;
    };
    w.PostMessage(WM_USER);
    w.PostMessage(WM_USER + 1);
    w.PostMessage(WM_USER + 2);
    ends.push_back(platform::RunModalLoop([] { return FALSE; }, "dialog"));
    EXPECT_EQ(ends, (std::vector<platform::LoopEnd>{platform::LoopEnd::Ending, platform::LoopEnd::Ending}));
    EXPECT_EQ(w.Count(WM_USER + 2), 0) << "nothing more was delivered";
    EXPECT_TRUE(platform::EventLog::Instance().Contains("menu bar: the program ends, cancelled"));
    // Both loops have unwound, so the depth is back to 0.
    EXPECT_EQ(platform::ModalLoopDepth(), 0);
}

TEST_F(MessageQueueTest, RunawayLoopIsStoppedAndLogged)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 100, 100));
    w.onMessage = [&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Each WM_USER posts another, so the queue never empties; RunUntilIdle returns only
        // because the loop is stopped after a limit and the stop is logged.
        if (m == WM_USER)
            w.PostMessage(WM_USER);
        return std::nullopt;
    };
    w.PostMessage(WM_USER);
    platform::RunUntilIdle();
    EXPECT_TRUE(platform::EventLog::Instance().Contains("message loop: stopped after"));
}

TEST_F(MessageQueueTest, TimerFiresAtItsVirtualTimeAndNotBefore)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 100, 100));
    std::vector<DWORD> firedAt;
    w.onMessage = [&](UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER && id == 513)
            firedAt.push_back(GetTickCount());
        return std::nullopt;
    };
    // SetTimer returns the id it was given on success.
    ASSERT_EQ(w.SetTimer(513, 25), 513u);
    // Virtual time moves only through queued AdvanceClock input, which RunUntilIdle processes.
    auto advance = [](DWORD ms) {
        platform::InputEvent step;
        step.kind = platform::InputEvent::Kind::AdvanceClock;
        step.milliseconds = ms;
        platform::MessageQueue::Instance().QueueInput(step);
        platform::RunUntilIdle();
    };
    advance(24);
    EXPECT_TRUE(firedAt.empty());
    advance(1);
    EXPECT_EQ(firedAt, (std::vector<DWORD>{25}));
    // Advancing from 25 to 85 passes the due times 50 and 75, and each tick is delivered with the
    // clock at its own due time rather than at 85.
    advance(60);
    EXPECT_EQ(firedAt, (std::vector<DWORD>{25, 50, 75})) << "each tick at its own time";
    w.KillTimer(513);
    advance(100);
    EXPECT_EQ(firedAt.size(), 3u);
    // The clock totals 24 + 1 + 60 + 100 = 185 ms, and no tick came after KillTimer.
    EXPECT_EQ(GetTickCount(), 185u);
}

TEST_F(MessageQueueTest, TimersOfZeroPeriodAreRaisedToTheMinimumAndKillingDropsAWaitingTick)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 100, 100));
    // A period of 0 is raised to a minimum that a 10 ms advance reaches, so a WM_TIMER is waiting
    // below.
    w.SetTimer(1, 0);
    platform::InputEvent step;
    step.kind = platform::InputEvent::Kind::AdvanceClock;
    step.milliseconds = 10;
    platform::MessageQueue::Instance().QueueInput(step);
    MSG msg;
    // PM_NOREMOVE leaves the tick queued, so KillTimer has to take it out again; none is delivered
    // afterwards.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    w.KillTimer(1);
    platform::RunUntilIdle();
    EXPECT_EQ(w.Count(WM_TIMER), 0);
    // The timer is already gone, so a second kill fails.
    EXPECT_FALSE(::KillTimer(w.m_hWnd, 1));
}

TEST_F(MessageQueueTest, TranslateMessageMakesCharactersOfKeys)
{
    struct Case {
        UINT key;
        BOOL shift, control;
        int expected;
    } cases[] = {
        {'A', FALSE, FALSE, 'a'}, {'A', TRUE, FALSE, 'A'}, {'C', FALSE, TRUE, 3},      {'5', FALSE, FALSE, '5'},
        {'5', TRUE, FALSE, '%'},  {VK_RETURN, FALSE, FALSE, '\r'}, {VK_ESCAPE, FALSE, FALSE, 27},
        {VK_LEFT, FALSE, FALSE, 0}, {VK_DELETE, FALSE, FALSE, 0},
    };
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 100, 100));
    for (const Case& c : cases) {
        // Draining first ensures that the WM_CHAR peeked below is the one this case posted.
        platform::RunUntilIdle();
        auto& input = platform::InputState::Instance();
        // TranslateMessage reads shift and control from InputState, so they are set there
        // directly.
        input.SetKey(VK_SHIFT, c.shift);
        input.SetKey(VK_CONTROL, c.control);
        MSG key;
        key.hwnd = w.m_hWnd;
        key.message = WM_KEYDOWN;
        key.wParam = c.key;
        EXPECT_EQ(TranslateMessage(&key), c.expected != 0) << c.key;
        MSG ch;
        if (c.expected) {
            ASSERT_TRUE(PeekMessage(&ch, nullptr, 0, 0, PM_REMOVE));
            EXPECT_EQ(ch.message, UINT(WM_CHAR));
            EXPECT_EQ(int(ch.wParam), c.expected) << c.key;
        }
    }
}

} // namespace
