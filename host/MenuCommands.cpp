// Commands that work the menus as a person does: the main frame's menu bar, and the context
// menu of the window that has the keyboard focus. A menu that a command opens takes the picks
// queued for it ("queue menu ..."), and the looks queued before it, as a dialog takes its input.
#include <ostream>

#include "Host.h"
#include "Session.h"

#include "platform/framework/MDIFrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/WinApi.h"

namespace refhost {

namespace {

using Result = std::optional<std::string>;

// The bar item whose label is `label`, as the person reads it.
int barItem(HMENU bar, const std::string& label)
{
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        CString text;
        CMenu::FromHandle(bar)->GetMenuString(UINT(i), text, MF_BYPOSITION);
        std::string shown = platform::ShownLabel(platform::SplitMenuText(text.str()).label);
        if (CString(shown.c_str()).CompareNoCase(label.c_str()) == 0)
            return i;
    }
    return -1;
}

Result printMenuBar(Host& host)
{
    HWND frame = host.MainFrame()->GetSafeHwnd();
    HMENU bar = ::GetMenu(frame);
    if (!bar)
        return "the main frame has no menu bar";
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        CString text;
        CMenu::FromHandle(bar)->GetMenuString(UINT(i), text, MF_BYPOSITION);
        host.Out() << platform::ShownLabel(text.str()) << '\n';
        // Each popup is brought up to date as it would be when it opens.
        if (HMENU popup = ::GetSubMenu(bar, i)) {
            ::SendMessage(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(i, 0));
            for (const std::string& line : platform::DescribeMenu(popup))
                host.Out() << "  " << line << '\n';
        }
    }
    return std::nullopt;
}

} // namespace

void AddMenuCommands(Session& session)
{
    Host& host = session.GetHost();
    session.Add("menu-bar", {"menu-bar", "lists the main frame's menu bar: each menu and its items, with their accelerators, "
                                         "disabled and checked items marked",
                             [&host](const CommandLine&) { return printMenuBar(host); }});
    session.Add("menu-pick", {"menu-pick MENU [ITEM ...]", "opens a menu of the menu bar as a click on it does, and picks ITEM in it (the "
                                                           "items after it in the submenus the one before opens); without ITEM the menu "
                                                           "takes the input queued for it",
                              [&host](const CommandLine& c) -> Result {
                                  if (c.words.empty())
                                      return "usage: menu-pick MENU [ITEM ...] (labels as shown, without & or the shortcut)";
                                  HWND frame = host.MainFrame()->GetSafeHwnd();
                                  const int item = barItem(::GetMenu(frame), c.words[0]);
                                  if (item < 0)
                                      return "the menu bar has no menu '" + c.words[0] + "'";
                                  if (c.words.size() > 1)
                                      platform::QueueMenuPicks(std::vector<std::string>(c.words.begin() + 1, c.words.end()));
                                  platform::TrackMenuBar(frame, item, FALSE);
                                  return std::nullopt;
                              }});
    session.Add("context-menu", {"context-menu [ITEM ...]", "asks the window that has the keyboard focus for its context menu, as "
                                                            "Shift+F10 does, and picks ITEM in it (and so on in its submenus)",
                                 [](const CommandLine& c) -> Result {
                                     HWND focus = ::GetFocus();
                                     if (!focus)
                                         return "no window has the keyboard focus";
                                     if (!c.words.empty())
                                         platform::QueueMenuPicks(std::vector<std::string>(c.words.begin(), c.words.end()));
                                     const std::size_t before = platform::PendingMenuPicks();
                                     ::SendMessage(focus, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(focus), MAKELPARAM(-1, -1));
                                     // Picks that no menu took would wait for a later one.
                                     if (!c.words.empty() && platform::PendingMenuPicks() == before) {
                                         platform::ClearMenuPicks();
                                         return "the window with the focus showed no context menu";
                                     }
                                     return std::nullopt;
                                 }});
}

} // namespace refhost
