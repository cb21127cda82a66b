// Keys told, as the display saw them, to a listener beside the program before the program acts
// on them: a screen reader hears every key this way (to echo it, or to take one of its own
// commands), and a key it takes is not the program's. The listener answers later, never inside
// the call: a key it holds waits in the input queue, and the input after it behind it, until
// it is decided. Nothing here knows the display or the bus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "WinTypes.h"

namespace platform {

struct KeyNotice {
    bool press = true;
    // The key symbol and hardware code as the display names them (X keysyms, which xkbcommon
    // shares), and the modifier mask the event carried (Shift 1, Lock 2, Control 4, Mod1 8...).
    uint32_t keysym = 0;
    uint32_t keycode = 0;
    uint32_t modifiers = 0;
    uint32_t time = 0;
    // What the key types, in UTF-8, or its name ("Return", "Down") where it types nothing.
    std::string text;
    bool isText = false;
};

// The ticket of a key that waits for the listener's word; 0 for a key that goes on at once.
using KeyTicket = uint64_t;

class PLATFORM_API KeyListener {
public:
    // `listen` is told each key and returns a ticket to hold it for, or 0; an empty function
    // stops listening, and every key still held goes on.
    static void Set(std::function<KeyTicket(const KeyNotice&)> listen);
    // For a display: tells the listener of a key; the input queued for the key carries the
    // ticket returned.
    static KeyTicket Notice(const KeyNotice& key);
    // A new ticket, for a listener that holds a key.
    static KeyTicket NewTicket();
    // The listener's word on a held key: taken (its input is dropped) or not (it goes on).
    static void Decide(KeyTicket ticket, bool taken);
};

} // namespace platform
