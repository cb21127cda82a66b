/*
 * Holds the input method's composing text, which is updated through the message queue and read by
 * edit fields when they draw.
 */
#include "Composition.h"

#include "MessageQueue.h"
#include "WinApi.h"

#include <algorithm>

namespace platform {

Composition& Composition::Instance()
{
    static Composition& composition = *new Composition;
    return composition;
}

void Composition::Reset()
{
    m_text.clear();
    m_caret = -1;
}

void Composition::Queue(std::string text, int caret)
{
    // Run as a queued action, so the change lands in order with the input around it.
    MessageQueue::Instance().QueueAction("display: text being composed", [text = std::move(text), caret] {
        Composition& composition = Instance();
        composition.m_text = text;
        // The caret is clamped: a caret of 9 in "abc" becomes 3.
        composition.m_caret = text.empty() ? -1 : std::min(caret, int(text.size()));
        if (HWND focus = GetFocus())
            InvalidateRect(focus, nullptr, FALSE);
    });
}

} // namespace platform
