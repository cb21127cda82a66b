/*
 * Keeps one key listener and passes its tickets to MessageQueue, which holds the input for each
 * ticket until Decide or Set releases it.
 */
#include "KeyNotice.h"

#include "MessageQueue.h"

namespace platform {

namespace {

std::function<KeyTicket(const KeyNotice&)>& Listener()
{
    static std::function<KeyTicket(const KeyNotice&)> listener;
    return listener;
}

} // namespace

void KeyListener::Set(std::function<KeyTicket(const KeyNotice&)> listen)
{
    Listener() = std::move(listen);
    // With no listener, nothing will decide the held keys, so all of them are released.
    if (!Listener())
        MessageQueue::Instance().ReleaseHeldInput();
}

KeyTicket KeyListener::Notice(const KeyNotice& key)
{
    const KeyTicket ticket = Listener() ? Listener()(key) : 0;
    if (ticket)
        MessageQueue::Instance().Hold(ticket);
    return ticket;
}

KeyTicket KeyListener::NewTicket()
{
    // Tickets start at 1, leaving 0 to mean a key that goes on at once.
    static KeyTicket last = 0;
    return ++last;
}

void KeyListener::Decide(KeyTicket ticket, bool taken) { MessageQueue::Instance().Decide(ticket, taken); }

} // namespace platform
