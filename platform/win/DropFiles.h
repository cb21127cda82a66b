// Files dropped on the program's windows by another program (a file manager). A window takes
// them once DragAcceptFiles says so (WS_EX_ACCEPTFILES), and so do the windows in it that take
// no drops of their own; it hears of them with WM_DROPFILES (wParam: an HDROP), reads them with
// DragQueryFile and frees the list with DragFinish (the default processing frees a list nobody
// read). A display backend asks FilesTargetAt while such a drag moves, and hands the items over
// with DropFilesFromOutside when it is dropped: a file of this computer as its path, anything
// else as the URI it came as, for the window to tell that it cannot open it.
#pragma once

#include <string>
#include <vector>

#include "WinTypes.h"

PLATFORM_API void DragAcceptFiles(HWND hwnd, BOOL accept);
// The item at `index` copied into `buffer` (at most size - 1 bytes and a NUL); the bytes copied,
// or the item's length without a buffer; with index 0xFFFFFFFF, the number of items.
PLATFORM_API UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// Where the items were dropped, in the client coordinates of the window that got them.
PLATFORM_API BOOL DragQueryPoint(HDROP drop, POINT* point);
PLATFORM_API void DragFinish(HDROP drop);

namespace platform {

// The window that takes files dropped at a screen point: the window there, or the nearest one it
// sits in, that accepts files, unless a window on the way takes drops of its own (a drop target
// is registered for it); null also when that window takes no input now (a modal dialog is up).
// `topLevel`: the top-level window the display saw the point in, when it knows.
PLATFORM_API HWND FilesTargetAt(CPoint screen, HWND topLevel = nullptr);
// Hands items dropped at a screen point to FilesTargetAt's window; FALSE when none takes them.
PLATFORM_API BOOL DropFilesFromOutside(CPoint screen, const std::vector<std::string>& items, HWND topLevel = nullptr);

} // namespace platform
