// The keyboard of an X display: key presses and releases become the window system's virtual
// keys, and the text they type its characters. Text comes through the X input method of the
// person's locale (dead keys and compose sequences included); a character the code page lacks
// is refused quietly.
#pragma once

#include <set>

#include "X11Connection.h"

namespace platform {

class X11Keyboard {
public:
    explicit X11Keyboard(X11Connection& connection);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // Offers an event to the input method first; TRUE when it took it (a dead key waiting for
    // the next one, say), and the event is to go no further.
    bool Filter(XEvent& event);
    // Queues what a KeyPress or KeyRelease means; TRUE when anything was queued.
    bool Handle(XKeyEvent& event);

private:
    void OpenInputMethod();
    std::string TextOf(XKeyEvent& event);

    X11Connection& m_x;
    bool m_opened = false;
    Window m_window = 0; // the input context's client window, never shown
    XIM m_im = nullptr;
    XIC m_ic = nullptr;
    Window m_focus = 0;
    // Keys whose press went to the window system as a virtual key, for their releases.
    std::set<unsigned> m_down;
};

} // namespace platform
