// The actions of a drag between programs on a Wayland compositor (its data device's copy and
// move) and the window system's drop effects, both ways. A drag's source says which actions it
// allows, the target which it takes and prefers, and the compositor settles on one that both
// name; the target's drop targets are asked as the window system asks them, with Ctrl held when
// only a copy is allowed, as a person asks for a copy on X.
#pragma once

#include <cstdint>

#include "../win/WinTypes.h"

namespace platform {

// The protocol's numbers for the actions.
constexpr uint32_t kDragActionCopy = 1, kDragActionMove = 2;

// The actions a set of effects allows (DROPEFFECT_COPY and DROPEFFECT_MOVE; others have none).
uint32_t DragActionsOf(DWORD effects);
// The effects a set of actions allows.
DWORD EffectsOfDragActions(uint32_t actions);
// The one action an effect asks for: a move where it moves, else a copy; none for none.
uint32_t PreferredDragAction(DWORD effect);
// The keys and buttons the window system's targets are asked with for a drag whose source allows
// these actions: the left button, and Ctrl where a move is not allowed.
DWORD KeyStateForDragActions(uint32_t sourceActions);

} // namespace platform
