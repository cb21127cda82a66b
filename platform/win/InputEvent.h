// One item of queued input: what a user would do with the pointer or the keyboard, a control
// action of a test or script, or a step of the virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "WinTypes.h"

namespace platform {

enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    // Modifiers: the modifier keys a display says are held from here on (HeldModifiers.h).
    enum class Kind { PointerMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Char, Modifiers, Action, AdvanceClock };

    Kind kind = Kind::Action;
    CPoint point; // screen coordinates of pointer events
    // The top-level window a display saw the pointer event in; its own stacking may differ from
    // the window system's (a window manager raised another window), and it is the one the person
    // sees under the pointer. Null: the window system's topmost window at the point.
    HWND window = nullptr;
    MouseButton button = MouseButton::Left;
    BOOL doubleClick = FALSE; // a press that completes a double click
    UINT modifiers = 0;       // MK_SHIFT and MK_CONTROL held during a pointer event; MK_ALT too for Modifiers
    int value = 0;            // virtual key, character or wheel delta
    DWORD milliseconds = 0;   // clock steps
    BOOL continuation = FALSE;
    // A key's input that waits for a listener's word while its ticket is held (KeyNotice.h).
    uint64_t hold = 0;
    // An action that only looks at the windows (a screenshot); a message box, which takes no
    // other input, runs such actions while it is up.
    BOOL look = FALSE;
    std::string description; // actions
    std::function<void()> action;
};

} // namespace platform
