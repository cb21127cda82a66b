// Keys told to a listener beside the program (a screen reader) before the program acts on them:
// a key the listener holds waits in the input queue with everything queued after it; taken, its
// input is dropped and the rest goes on in order; not taken, it goes on. The queue is filled here
// as a display fills it: each press and release told first, its input queued with the ticket the
// listener gave.
#include "WindowTestSupport.h"

#include "platform/win/InputEvent.h"
#include "platform/win/KeyNotice.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Pump.h"

using namespace wintest;
using platform::InputEvent;
using platform::KeyListener;
using platform::KeyNotice;
using platform::KeyTicket;
using platform::MessageQueue;

namespace {

class KeyNoticeTest : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        KeyListener::Set({});
        MakeTop(target, CRect(0, 0, 200, 100));
        target.SetFocus();
        // What reaches the window, as "down A", "char a", "up A".
        target.onMessage = [this](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_KEYDOWN)
                seen.push_back("down " + std::string(1, char(wParam)));
            else if (message == WM_KEYUP)
                seen.push_back("up " + std::string(1, char(wParam)));
            else if (message == WM_CHAR)
                seen.push_back("char " + std::string(1, char(wParam)));
            return std::nullopt;
        };
        platform::RunUntilIdle();
        seen.clear();
    }
    void TearDown() override
    {
        KeyListener::Set({});
        WindowSystemTest::TearDown();
    }

    // A listener that holds every key it is told of, or none, and writes each key down.
    void Listen(bool holds)
    {
        KeyListener::Set([this, holds](const KeyNotice& key) -> KeyTicket {
            heard.push_back(key);
            return holds ? KeyListener::NewTicket() : 0;
        });
    }

    // Tells the listener of a key's press or release and queues its input with the ticket, as
    // the display does. A press of a letter is its key down (the character follows from it).
    KeyTicket Tell(InputEvent::Kind kind, int value)
    {
        KeyNotice notice;
        notice.press = kind != InputEvent::Kind::KeyUp;
        notice.keysym = uint32_t(value);
        notice.text = std::string(1, char(value));
        const KeyTicket ticket = KeyListener::Notice(notice);
        InputEvent event;
        event.kind = kind;
        event.value = value;
        event.hold = ticket;
        MessageQueue::Instance().QueueInput(std::move(event));
        return ticket;
    }
    void QueueAction(const char* name)
    {
        MessageQueue::Instance().QueueAction(name, [this, name] { seen.push_back(std::string("action ") + name); });
    }

    Recorder target{"target"};
    std::vector<std::string> seen;
    std::vector<KeyNotice> heard;
};

using Kind = InputEvent::Kind;

// What is queued, in order: the press or release of a key, a character the keyboard typed, or
// an action; each key's input held by the listener when `held` says so.
struct Queued {
    Kind kind;
    int value;
    bool held;
};
struct Word {
    int queued;  // the index of the queued input whose ticket is decided
    bool taken;
};
struct KeyCase {
    const char* name;
    std::vector<Queued> queued;
    std::vector<std::string> beforeWords;
    std::vector<Word> words;
    std::vector<std::string> after;
};

TEST_F(KeyNoticeTest, HeldKeysWaitWithWhatFollowsUntilTheListenerSaysWhetherItTookThem)
{
    const Queued pressA{Kind::KeyDown, 'A', true}, releaseA{Kind::KeyUp, 'A', true};
    const Queued pressB{Kind::KeyDown, 'B', true}, releaseB{Kind::KeyUp, 'B', true};
    const Queued freeC{Kind::KeyDown, 'C', false}, typedX{Kind::Char, 'x', true}, action{Kind::Action, 0, false};
    const KeyCase cases[] = {
        {"a key the listener does not hold goes on at once", {{Kind::KeyDown, 'A', false}, {Kind::KeyUp, 'A', false}},
         {"down A", "char a", "up A"}, {}, {}},
        {"a key not taken goes on, its character with it", {pressA, releaseA}, {}, {{0, false}, {1, false}},
         {"down A", "char a", "up A"}},
        {"a key taken is dropped, press and release", {pressA, releaseA, freeC}, {}, {{0, true}, {1, true}}, {"down C", "char c"}},
        {"a typed character taken is dropped", {typedX, freeC}, {}, {{0, true}}, {"down C", "char c"}},
        {"a typed character not taken goes on", {typedX}, {}, {{0, false}}, {"char x"}},
        {"an action queued after a held key waits for it", {pressA, action}, {}, {{0, false}}, {"down A", "char a", "action a"}},
        {"an action after a taken key still runs", {pressA, action}, {}, {{0, true}}, {"action a"}},
        {"what came before the held key goes on meanwhile", {freeC, pressA, {Kind::KeyDown, 'D', false}},
         {"down C", "char c"}, {{1, false}}, {"down A", "char a", "down D", "char d"}},
        {"a later key let go first still waits behind the earlier one", {pressA, pressB}, {}, {{1, false}, {0, false}},
         {"down A", "char a", "down B", "char b"}},
        {"a later key taken while the earlier one waits is dropped", {pressA, pressB, freeC}, {}, {{1, true}, {0, false}},
         {"down A", "char a", "down C", "char c"}},
        {"an earlier key taken lets the later ones go in order", {pressA, releaseA, pressB, releaseB}, {},
         {{0, true}, {1, true}, {2, false}, {3, false}}, {"down B", "char b", "up B"}},
        // A listener's first word counts: a second, late one cannot drop what already went on.
        {"a second word on a key changes nothing", {pressA}, {}, {{0, false}, {0, true}}, {"down A", "char a"}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        std::vector<KeyTicket> tickets;
        for (const Queued& q : c.queued) {
            if (q.kind == Kind::Action) {
                QueueAction("a");
                tickets.push_back(0);
                continue;
            }
            Listen(q.held);
            tickets.push_back(Tell(q.kind, q.value));
            EXPECT_EQ(tickets.back() != 0, q.held);
        }
        platform::RunUntilIdle();
        EXPECT_EQ(seen, c.beforeWords) << "before the listener's word";
        seen.clear();
        // The words come in together, as the bus answers several calls in one turn.
        for (const Word& w : c.words)
            KeyListener::Decide(tickets[std::size_t(w.queued)], w.taken);
        platform::RunUntilIdle();
        EXPECT_EQ(seen, c.after);
        EXPECT_EQ(MessageQueue::Instance().PendingInput(), 0u);
    }
}

// The listener hears each press and release as the display describes it, before anything is
// routed; with no listener no key is held.
TEST_F(KeyNoticeTest, TheListenerHearsEachPressAndReleaseFirst)
{
    EXPECT_EQ(Tell(Kind::KeyDown, 'A'), 0u) << "no listener";
    Listen(false);
    Tell(Kind::KeyDown, 'B');
    Tell(Kind::KeyUp, 'B');
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].press);
    EXPECT_FALSE(heard[1].press);
    EXPECT_EQ(heard[0].text, "B");
    EXPECT_TRUE(seen.empty()) << "told before the program acts";
    platform::RunUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"down A", "char a", "down B", "char b", "up B"}));
}

// A listener that goes away (the reader quit, the bus closed) no longer answers: every key it
// held goes on in order, and the keys after it are not held at all.
TEST_F(KeyNoticeTest, AListenerRemovedLetsEveryHeldKeyGo)
{
    Listen(true);
    const KeyTicket a = Tell(Kind::KeyDown, 'A');
    Tell(Kind::KeyUp, 'A');
    QueueAction("between");
    Tell(Kind::KeyDown, 'B');
    platform::RunUntilIdle();
    EXPECT_TRUE(seen.empty());
    // Nothing behind a held key is taken out of turn, not even a look at the windows.
    EXPECT_FALSE(MessageQueue::Instance().TakeNextEventIf([](const InputEvent&) { return TRUE; }));

    KeyListener::Set({});
    EXPECT_EQ(Tell(Kind::KeyDown, 'C'), 0u);
    // A word that comes after the listener left finds nothing held, and drops nothing.
    KeyListener::Decide(a, true);
    platform::RunUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"down A", "char a", "up A", "action between", "down B", "char b", "down C", "char c"}));
}

// A display that waits for input as a live one does, and on one of its waits brings the
// listener's word; it counts the waits.
class WaitingDisplay : public platform::DisplayBackend {
public:
    WaitingDisplay() { platform::SetDisplayBackend(this); }
    ~WaitingDisplay() override { platform::SetDisplayBackend(nullptr); }

    void Update() override {}
    BOOL TakeInput() override { return FALSE; }
    int WaitDescriptor() const override { return -1; }
    int MillisecondsToNextTimer() const override { return -1; }
    BOOL WaitForInput(int) override
    {
        if (++waits == wordOnWait)
            word();
        // A display that gave no word for far longer than any reader takes has gone wrong.
        return waits < 1000;
    }
    void Watch(int, std::function<void()>) override {}

    int waits = 0;
    int wordOnWait = 0;
    std::function<void()> word;
};

// While a key waits, a loop has nothing to deliver: it waits for the display as it does for a
// person, neither running round without waiting nor ending as if the input had run dry.
TEST_F(KeyNoticeTest, ALoopWaitsForTheDisplayWhileAKeyIsHeld)
{
    WaitingDisplay display;
    Listen(true);
    const KeyTicket ticket = Tell(Kind::KeyDown, 'A');
    Listen(false);
    Tell(Kind::KeyDown, 'B');
    display.wordOnWait = 3;
    display.word = [&] {
        EXPECT_TRUE(seen.empty()) << "nothing went on before the word";
        KeyListener::Decide(ticket, false);
    };
    const platform::LoopEnd end = platform::RunModalLoop([&] { return BOOL(seen.size() >= 4); }, "dialog");
    EXPECT_EQ(end, platform::LoopEnd::Ended);
    EXPECT_EQ(display.waits, 3) << "one wait each time round, no turn without one";
    EXPECT_EQ(seen, (std::vector<std::string>{"down A", "char a", "down B", "char b"}));
}

} // namespace
