// Names of the standard cursors, for logs and tests ("IDC_SIZEWE").
#pragma once

#include <string>

#include "WinTypes.h"

namespace platform {

std::string CursorName(HCURSOR cursor);
// The cursor of a drag over a place: what a drop there would do (the "no" cursor, a move or a
// copy).
PLATFORM_API HCURSOR DragCursor(DWORD dropEffect);

} // namespace platform
