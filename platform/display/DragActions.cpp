/*
 * Translates both ways between the window system's drop-effect bits and the compositor's action
 * numbers. Only copy and move are considered, and other bits are ignored.
 */
#include "DragActions.h"

#include "../win/Ole.h"
#include "../win/WinConstants.h"

namespace platform {

uint32_t DragActionsOf(DWORD effects)
{
    return ((effects & DROPEFFECT_COPY) ? kDragActionCopy : 0u) | ((effects & DROPEFFECT_MOVE) ? kDragActionMove : 0u);
}

DWORD EffectsOfDragActions(uint32_t actions)
{
    return ((actions & kDragActionCopy) ? DWORD(DROPEFFECT_COPY) : 0u) | ((actions & kDragActionMove) ? DWORD(DROPEFFECT_MOVE) : 0u);
}

uint32_t PreferredDragAction(DWORD effect)
{
    // When both bits are set, move wins.
    return (effect & DROPEFFECT_MOVE) ? kDragActionMove : (effect & DROPEFFECT_COPY) ? kDragActionCopy : 0u;
}

DWORD KeyStateForDragActions(uint32_t sourceActions)
{
    // Where move is not allowed, the targets see Ctrl held, which asks them for a copy.
    return DWORD(MK_LBUTTON) | ((sourceActions & kDragActionMove) ? 0u : DWORD(MK_CONTROL));
}

} // namespace platform
