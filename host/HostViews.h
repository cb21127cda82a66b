// The host's three views as document windows of its main frame: the race table (51467), the
// planets (1) and the From/To list (51691), each a list in report view. What is selected in a
// view is what the host's "Selection" answers and what the prompt's select- commands set, so a
// plug-in's command picked from a view's context menu sees the same selection as `command VIEW
// ITEM` after the select- commands.
#pragma once

#include <string>
#include <vector>

#include "PluginMenu.h"

class CMDIChildWnd;

namespace refhost {

class Host;

enum class ViewKind { Races, Planets, FromTo };

// The source id the plug-ins know the view by, and its window's title.
int ViewId(ViewKind kind);
const char* ViewTitle(ViewKind kind);

// Opens the view's window, or brings the open one to the front.
CMDIChildWnd* OpenView(Host& host, ViewKind kind);
// Fills every open view anew from the current game and the selections the host holds, and
// tells the game in the status bar.
void RefreshViews(Host& host);
// The main frame's status bar tells the current game, the player's race and the turn.
void ShowGameState(Host& host);
// Shows in every open view the selections the host holds (after a select- command).
void ShowSelections(Host& host);
// Fills the open view of a source id anew, as a plug-in's "Refresh" asks.
void RefreshView(Host& host, int viewId);

// A view's context menu: the submenus the plug-ins registered for it, in registration order.
struct ContextSubmenu {
    std::string text;
    std::vector<PluginMenuItem> items;
};
std::vector<ContextSubmenu> ContextMenuOf(Host& host, int viewId);

} // namespace refhost
