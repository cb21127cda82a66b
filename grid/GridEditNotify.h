// What the in-place editor sends its grid with WM_NOTIFY (code LVN_ENDLABELEDIT) when it closes:
// the standard header, then the cell, the final text and, as the user value, the key that ended
// the edit (0 when the editor simply lost the focus).
#pragma once

#include "GridItem.h"
#include "platform/win/WinTypes.h"

// The control id of the in-place editor.
inline constexpr UINT kCellEditorId = 8;

struct GridEditNotify {
    NMHDR hdr;
    GridItem item;
};
