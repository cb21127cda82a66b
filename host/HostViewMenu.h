// The context menu of a host view.
#pragma once

#include "platform/core/Geometry.h"

class CWnd;

namespace refhost {

class Host;

// Opens the view's context menu at a screen point: the submenus the plug-ins registered for the
// view. The item chosen is picked as `command VIEW ITEM` picks it.
void ShowViewContextMenu(Host& host, int viewId, CWnd& owner, CPoint screen);

} // namespace refhost
