// What a key press means to the window system, the same on every display: the virtual key of a
// key symbol (X and xkbcommon share their numbers), and whether a press goes as that key or as
// the characters it typed, which go in the plug-ins' code page.
#pragma once

#include <cstdint>
#include <string>

#include "../win/KeyNotice.h"

namespace platform {

// The virtual key of a key's unshifted symbol, or 0.
int VirtualKeyOfSymbol(uint32_t symbol);

enum class PressMeaning {
    Key,        // the virtual key: the window system makes the character itself
    Characters, // the typed text, as characters
    Nothing,    // neither (a key of no meaning here, typing nothing)
};
// A key whose character the window system makes from the key itself (a plain letter, a digit,
// Enter, a shortcut with Ctrl or Alt) goes as that key; any other text goes as characters.
PressMeaning MeaningOfPress(int virtualKey, const std::u32string& typed, bool command, bool shift);
// A key as listeners beside the program hear it, told as desktop toolkits tell it: the text it
// types when that is a visible character (or the key goes with Ctrl), else the symbol's name
// ("Return", "space", "Down"). `notice` holds the key's symbol, code, modifiers and time.
void TellKeyText(KeyNotice& notice, const std::string& typed, const char* symbolName);
// Queues typed characters in the code page; one the code page lacks is left out, and logged.
// TRUE when any was queued. With a ticket, they wait as their key does for the key's listeners.
bool QueueTypedCharacters(const std::u32string& typed, KeyTicket ticket = 0);

} // namespace platform
