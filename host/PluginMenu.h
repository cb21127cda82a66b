// The menu items the plug-ins registered at start: "MenuItem" for the host's own menu, and
// "MenuItem:VIEW" naming a submenu of view VIEW whose items are "1:VIEW", "2:VIEW", ... The
// menu bar, the views' context menus and the `command` prompt command all pick through here, so
// a plug-in is called the same way whichever route the person takes.
#pragma once

#include <string>
#include <vector>

namespace refhost {

class Host;
class Plugin;

struct PluginMenuItem {
    Plugin* plugin = nullptr;
    std::string view;     // "main" for the host's own menu, else the view's source id ("51467")
    std::string submenu;  // the submenu's name in a view ("Allyledger"); empty in the main menu
    std::string text;     // the item ("Sign treaty")
};

// Every registered item, plug-in by plug-in in load order, each plug-in's in registration order.
std::vector<PluginMenuItem> PluginMenuItems(Host& host);
// The items of one view ("main" for the host's own menu).
std::vector<PluginMenuItem> PluginMenuItems(Host& host, const std::string& view);
// Calls the plug-in's OnUserCommand with the current game, "Command" = the item's text and
// "SID" = the view (0 for the main menu). False when the plug-in has no OnUserCommand.
bool PickPluginMenuItem(Host& host, const PluginMenuItem& item);

} // namespace refhost
