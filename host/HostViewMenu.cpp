#include "HostViewMenu.h"

#include <vector>

#include "Host.h"
#include "PluginMenu.h"
#include "HostViews.h"
#include "platform/win/Menu.h"

namespace refhost {

void ShowViewContextMenu(Host& host, int viewId, CWnd& owner, CPoint screen)
{
    const std::vector<ContextSubmenu> submenus = ContextMenuOf(host, viewId);
    if (submenus.empty())
        return;
    // An item's command id is its place in this list, from 1, as 0 means that nothing was chosen.
    std::vector<PluginMenuItem> chosen;
    CMenu menu;
    menu.CreatePopupMenu();
    for (const ContextSubmenu& submenu : submenus) {
        CMenu items;
        items.CreatePopupMenu();
        for (const PluginMenuItem& item : submenu.items) {
            chosen.push_back(item);
            items.AppendMenu(MF_STRING, chosen.size(), item.text.c_str());
        }
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(items.Detach()), submenu.text.c_str());
    }
    // The plug-ins' items are always there to pick, so the frame's command route, which knows
    // none of them, is not asked to enable them.
    const UINT id = UINT(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, &owner));
    // The menu is gone before the plug-in runs, which may open a dialog of its own.
    menu.DestroyMenu();
    if (id >= 1 && id <= chosen.size())
        PickPluginMenuItem(host, chosen[id - 1]);
}

} // namespace refhost
