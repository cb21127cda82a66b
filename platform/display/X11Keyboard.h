// The keyboard of an X display: key presses and releases become the window system's virtual
// keys, and the characters they type its characters.
#pragma once

#include "X11Connection.h"

namespace platform {

class X11Keyboard {
public:
    explicit X11Keyboard(X11Connection& connection) : m_x(connection) {}

    // Queues what a KeyPress or KeyRelease means; TRUE when anything was queued.
    bool Handle(XKeyEvent& event);

private:
    X11Connection& m_x;
};

} // namespace platform
