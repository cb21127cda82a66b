// The thread's message queue: posted messages first, then input turned into messages as it is
// reached, then paint requests. Queued input is routed when it is taken, against the windows,
// focus and capture of that moment, as a user's input would be.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <set>

#include "InputEvent.h"

namespace platform {

class MessageQueue {
public:
    static MessageQueue& Instance();
    void Reset();

    BOOL Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // At most one WM_TIMER of a timer waits in the queue at a time.
    void PostTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc);
    void RemoveTimerMessages(HWND hwnd, UINT_PTR id);
    void RemoveWindowMessages(HWND hwnd);
    void PostQuit(int exitCode);
    // A WM_QUIT waits to be taken: the loops that wait give up.
    BOOL QuitPosted() const { return m_quit; }

    BOOL Peek(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, UINT removeFlags);

    void QueueInput(InputEvent event) { m_events.push_back(std::move(event)); }
    // Input that waits for a listener's word on a key (KeyListener): queued input carrying a
    // held ticket, and everything after it, is not taken until the ticket is decided; taken,
    // its input is dropped.
    void Hold(uint64_t ticket) { m_held.insert(ticket); }
    void Decide(uint64_t ticket, bool taken);
    void ReleaseHeldInput() { m_held.clear(); }
    // Queues an action (a display's news that the window system is to act on) after the input
    // that came before it.
    void QueueAction(std::string description, std::function<void()> action);
    std::size_t PendingInput() const { return m_events.size() + m_input.size(); }
    void DropInput();
    // Takes the next queued event when `wanted` accepts it and no message of an earlier event
    // still waits, so that it is the very next thing a loop would do.
    std::optional<InputEvent> TakeNextEventIf(const std::function<BOOL(const InputEvent&)>& wanted);
    // Messages that input produced, routed but not yet taken.
    void AddInputMessage(const MSG& msg) { m_input.push_back(msg); }

    const MSG& LastMessage() const { return m_last; }

private:
    BOOL Take(std::deque<MSG>& queue, MSG& msg, HWND filter, UINT filterMin, UINT filterMax, UINT removeFlags);
    BOOL TakePaint(MSG& msg, HWND filter, UINT filterMin, UINT filterMax);
    void ProcessNextEvent();
    bool NextEventHeld() const { return !m_events.empty() && m_events.front().hold && m_held.count(m_events.front().hold); }
    void AdvanceClock(const InputEvent& event);

    std::deque<MSG> m_posted;
    std::deque<MSG> m_input;
    std::deque<InputEvent> m_events;
    std::set<uint64_t> m_held;
    BOOL m_quit = FALSE;
    int m_quitCode = 0;
    MSG m_last;
};

// Makes a message record stamped with the current time and pointer position.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
