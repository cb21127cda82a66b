// The modifier keys a display says are held. A person may press Alt or Shift while another
// program has the keyboard, or type on a virtual keyboard that sends no key of its own for a
// modifier, so the keys the window system saw go down are not enough: every display backend
// tells the modifiers its input events carry (an X key or button event's state, a Wayland
// compositor's modifiers event), and the held keys follow them.
#pragma once

#include "WinTypes.h"

namespace platform {

// Queues the modifiers held (MK_SHIFT, MK_CONTROL and MK_ALT) in order with the input around
// them: a display calls it before it queues the key, button or wheel event whose state it read,
// or whenever its modifiers change. When the event is routed, Shift, Ctrl and Alt count as held
// or released as they say, whatever key presses were seen before; keys seen afterwards change
// them as usual.
void QueueHeldModifiers(UINT mkFlags);

} // namespace platform
