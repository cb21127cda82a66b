// The primary selection: the text a person selected last in a field or the cell editor, which a
// middle click pastes, in this program or, through a display, in another. Unlike the clipboard
// it needs no command: selecting offers it (each selection a person makes, so that one taken back
// from another program is offered again). What was offered stays offered until something else is
// selected, here or in another program, so that a field closed or cleared after the selection
// still gives what the person saw selected.
#pragma once

#include <optional>
#include <string>

#include "WinTypes.h"

namespace platform {

class PLATFORM_API PrimarySelection {
public:
    static PrimarySelection& Instance();
    void Reset();

    // Text (in the code page) selected by the person: offered from now on, to other programs
    // too through the display.
    void Offer(const std::string& text);
    // What the program itself offers, for the display to hand to other programs.
    const std::optional<std::string>& Offered() const { return m_text; }
    // What a middle click pastes: with a display whose primary selection another program holds,
    // that program's text, brought in first.
    std::optional<std::string> Text();
    // The display's way in: another program's text (nothing: it has none to give), without the
    // display being told of a change it made itself.
    void ReplaceFromOutside(const std::optional<std::string>& text);

private:
    std::optional<std::string> m_text;
};

} // namespace platform
