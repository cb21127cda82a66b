// The text an input method is composing for the window with the keyboard, not typed yet: an edit
// field (a dialog's, or the cell editor) shows it at its caret, underlined, until the input method
// commits it, which then arrives as typed characters, or takes it back. There is one, as there is
// one keyboard focus.
#pragma once

#include <string>

#include "WinTypes.h"

namespace platform {

class PLATFORM_API Composition {
public:
    static Composition& Instance();
    void Reset();

    // The display's word, in the order of the input around it: the text (in the code page) and the
    // caret in it, in characters (-1: none shown). An empty text ends the composing. The window
    // with the keyboard is drawn anew.
    void Queue(std::string text, int caret);

    const std::string& Text() const { return m_text; }
    int Caret() const { return m_caret; }

private:
    std::string m_text;
    int m_caret = -1;
};

} // namespace platform
