// What a window that draws text of its own (lines painted on its surface, not a control's text)
// tells assistive technology it shows: asked through WM_GETOBJECT with kShownTextObjectId, the
// window answers with its AccessibleText, and is read as a text that cannot be edited.
#pragma once

#include <string>

#include "AccessibleTable.h"

namespace platform {

inline constexpr LPARAM kShownTextObjectId = 0x74657874;

class PLATFORM_API AccessibleText {
public:
    virtual ~AccessibleText() = default;
    // The text shown, in the program's code page, its lines ended by '\n'.
    virtual std::string ShownText() const = 0;
    // Where a reader is in it: the offset of the line the keys last moved to.
    virtual int CaretOffset() const { return 0; }
};

// The text a window answers for, or null.
PLATFORM_API AccessibleText* AccessibleTextOf(HWND hwnd);

} // namespace platform
