// Commands that look at the host's windows: the document windows that the plug-ins open in the
// main frame (which is active, their sizes), and every other window on the screen (the settings
// window, a dialog or message box while it is up).
#include <algorithm>
#include <ostream>

#include "Host.h"
#include "Session.h"
#include "Words.h"
#include "platform/automation/Automation.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/MDIFrameWnd.h"

namespace refhost {

namespace {

using Result = std::optional<std::string>;
using platform::Automation;

std::string titleOf(HWND hwnd)
{
    // CWnd::FromHandle gives a wrapper for any handle, so top-level windows from outside the
    // framework get titles too.
    CWnd* wnd = CWnd::FromHandle(hwnd);
    CString title;
    wnd->GetWindowText(title);
    return Shown(title);
}

// The document windows inside the main frame, oldest first.
std::vector<HWND> documentWindows(Host& host)
{
    std::vector<HWND> windows;
    CMDIFrameWnd* frame = host.MainFrame();
    // With no frame, or a frame without an MDI client, the list is empty.
    if (!frame || !frame->m_hWndMDIClient)
        return windows;
    // GW_CHILD and then GW_HWNDNEXT walk the client's children from the top of the z-order down;
    // the reverse puts the bottom one first.
    for (HWND child = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        windows.push_back(child);
    std::reverse(windows.begin(), windows.end());
    return windows;
}

// Where a document window lies in the frame's document area, and whether it is minimised or
// maximised: " at (X,Y) W x H".
std::string placeOf(HWND hwnd)
{
    CRect rect;
    ::GetWindowRect(hwnd, &rect);
    // The window's top-left corner, converted from screen coordinates into its parent's client
    // area, the document area. The width and height stay those of the whole window.
    POINT corner{rect.left, rect.top};
    ::ScreenToClient(::GetParent(hwnd), &corner);
    const std::string state = ::IsIconic(hwnd) ? " minimised" : ::IsZoomed(hwnd) ? " maximised" : "";
    // For example " at (20,40) 300 x 200", or " at (0,0) 640 x 480 maximised".
    return " at (" + std::to_string(corner.x) + "," + std::to_string(corner.y) + ") " + std::to_string(rect.Width()) + " x " +
           std::to_string(rect.Height()) + state;
}

// The document windows, then the other windows on the screen, bottom first; the main frame
// itself is not listed.
std::vector<HWND> allWindows(Host& host)
{
    std::vector<HWND> windows = documentWindows(host);
    // Other windows are matched by handle against the main frame, so only the frame itself is left
    // out.
    for (HWND hwnd : Automation::TopLevelWindows())
        if (hwnd != host.MainFrame()->GetSafeHwnd())
            windows.push_back(hwnd);
    return windows;
}

HWND findWindow(const std::vector<HWND>& windows, const std::string& title)
{
    // Matches any part of the title, case-sensitively, and the first match in the list's order
    // wins, so callers choose the order to decide which of several windows is found.
    for (HWND hwnd : windows)
        if (titleOf(hwnd).find(title) != std::string::npos)
            return hwnd;
    return nullptr;
}

void printWindows(Host& host)
{
    const auto windows = allWindows(host);
    // The loop below then prints nothing.
    if (windows.empty())
        host.Out() << "no windows open\n";
    const auto documents = documentWindows(host);
    for (HWND hwnd : windows) {
        // Hidden windows are listed too, each marked " (hidden)".
        host.Out() << "window \"" << titleOf(hwnd) << "\"" << (::IsWindowVisible(hwnd) ? "" : " (hidden)") << '\n';
        // A document window's frame draws nothing of its own but its caption; a message box
        // draws its text itself.
        const BOOL withOwn = std::find(documents.begin(), documents.end(), hwnd) == documents.end();
        // Each line the window draws is printed under it, indented with "  | ".
        for (const auto& line : Automation::DrawnText(hwnd, withOwn))
            host.Out() << "  | " << Shown(line.c_str()) << '\n';
    }
}

// The window a screenshot is of: the one whose title holds `title`, or with no title `fallback`.
Result screenshot(Host& host, const std::string& path, const std::optional<std::string>& title, HWND fallback)
{
    // A given title wins over the fallback; a null fallback with no title gives the message with
    // an empty title, ''.
    HWND hwnd = title ? findWindow(allWindows(host), *title) : fallback;
    if (!hwnd)
        return "no window whose title holds '" + title.value_or("") + "'";
    if (!Automation::Screenshot(hwnd, path))
        return "cannot write " + path;
    return std::nullopt;
}

std::optional<std::string> titleWord(const std::vector<std::string>& words, std::size_t at)
{
    // The word at `at`, or no title when the line is shorter. An empty word would still be a
    // title, and every title holds it.
    return words.size() > at ? std::optional<std::string>(words[at]) : std::nullopt;
}

} // namespace

Result QueueLook(Host& host, const CommandLine& c)
{
    const auto& w = c.words;
    const std::string where = "the " + w[0] + " queued at line " + std::to_string(c.number) + ": ";
    if (w[0] == "windows" && w.size() == 1) {
        // The look runs later, when Automation takes it from its queue; host is captured by
        // reference and must still exist then.
        Automation::Instance().QueueLook("list the windows", [&host] { printWindows(host); });
        return std::nullopt;
    }
    if (w[0] == "screenshot" && (w.size() == 2 || w.size() == 3)) {
        const std::string path = w[1];
        const auto title = titleWord(w, 2);
        // path, title and where are copied into the lambda, since c is gone by the time it runs.
        Automation::Instance().QueueLook("screenshot " + path, [&host, path, title, where] {
            // With no title: the window in front, the dialog or message box that is up.
            const auto windows = Automation::TopLevelWindows();
            // TopLevelWindows lists windows bottom first, so back() is the window in front.
            if (auto problem = screenshot(host, path, title, windows.empty() ? nullptr : windows.back()))
                host.ReportLate(where + *problem);
        });
        return std::nullopt;
    }
    if (w[0] == "screenshot-screen" && w.size() == 2) {
        const std::string path = w[1];
        Automation::Instance().QueueLook("screenshot of the screen " + path, [&host, path, where] {
            if (!Automation::ScreenshotScreen(path))
                host.ReportLate(where + "cannot write " + path);
        });
        return std::nullopt;
    }
    return "usage: queue screenshot FILE [TITLE] | queue screenshot-screen FILE | queue windows";
}

void AddWindowCommands(Session& session)
{
    Host& host = session.GetHost();
    session.Add("active-window", {"active-window", "prints the title and the size of the active document window: the whole window's width x height, "
                                                                  "frame and caption included, as resize-window sets it",
                                  [&host](const CommandLine&) -> Result {
                                      CMDIFrameWnd* frame = host.MainFrame();
                                      // With no frame or no active document window, the command
                                      // prints that and still succeeds.
                                      CMDIChildWnd* window = frame ? frame->MDIGetActive() : nullptr;
                                      if (!window) {
                                          host.Out() << "no active window\n";
                                          return std::nullopt;
                                      }
                                      CRect rect;
                                      window->GetWindowRect(&rect);
                                      host.Out() << "active window \"" << titleOf(window->GetSafeHwnd()) << "\", "
                                                 << rect.Width() << " x " << rect.Height() << '\n';
                                      return std::nullopt;
                                  }});
    session.Add("documents", {"documents [places]", "lists the titles of the document windows in the main frame, oldest first; with places, "
                                                    "the size of the frame's document area and where each window lies in it",
                              [&host](const CommandLine& c) -> Result {
                                  const bool places = c.words.size() == 1 && c.words[0] == "places";
                                  // "places" is the only word allowed; any other word, or a second
                                  // word, gives the usage line.
                                  if (!c.words.empty() && !places)
                                      return "usage: documents [places]";
                                  CMDIFrameWnd* frame = host.MainFrame();
                                  CMDIChildWnd* active = frame ? frame->MDIGetActive() : nullptr;
                                  const auto windows = documentWindows(host);
                                  // The document area is the MDI client's client rectangle;
                                  // without a frame, this line is skipped.
                                  if (places && frame) {
                                      CRect area;
                                      ::GetClientRect(frame->m_hWndMDIClient, &area);
                                      host.Out() << "document area " << area.Width() << " x " << area.Height() << '\n';
                                  }
                                  if (windows.empty())
                                      host.Out() << "no document windows\n";
                                  for (HWND hwnd : windows)
                                      host.Out() << "document \"" << titleOf(hwnd) << "\""
                                                 << (active && active->GetSafeHwnd() == hwnd ? " (active)" : "")
                                                 << (places ? placeOf(hwnd) : std::string()) << '\n';
                                  return std::nullopt;
                              }});
    session.Add("status-bar", {"status-bar", "prints what the main frame's status bar shows",
                               [&host](const CommandLine&) -> Result {
                                   CMDIFrameWnd* frame = host.MainFrame();
                                   // AFX_IDW_STATUS_BAR is the framework's child id for the status
                                   // bar. FromHandlePermanent returns only a wrapper that the
                                   // framework made itself, and dynamic_cast yields null for
                                   // anything but a CStatusBar, which then prints "none".
                                   HWND hwnd = frame ? ::GetDlgItem(frame->GetSafeHwnd(), AFX_IDW_STATUS_BAR) : nullptr;
                                   auto* bar = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(hwnd));
                                   // Pane 0 is the bar's first pane.
                                   host.Out() << "status bar: " << (bar ? Shown(bar->GetPaneText(0)) : std::string("none")) << '\n';
                                   return std::nullopt;
                               }});
    session.Add("resize-window", {"resize-window TITLE WIDTH HEIGHT", "gives the document window whose title holds TITLE a new size",
                                  [&host](const CommandLine& c) -> Result {
                                      if (c.words.size() != 3)
                                          return "usage: resize-window TITLE WIDTH HEIGHT";
                                      // Both numbers must lie between 1 and 10000; when both fail,
                                      // the width's problem is reported.
                                      const WholeNumber width = ParseWholeNumber(c.words[1], "a width", 1, 10000);
                                      const WholeNumber height = ParseWholeNumber(c.words[2], "a height", 1, 10000);
                                      if (!width.problem.empty() || !height.problem.empty())
                                          return width.problem.empty() ? height.problem : width.problem;
                                      // The topmost of the windows whose titles hold TITLE.
                                      const auto windows = documentWindows(host);
                                      // Reversed, the list runs from the front, so the first match
                                      // is the topmost.
                                      HWND hwnd = findWindow({windows.rbegin(), windows.rend()}, c.words[0]);
                                      if (!hwnd)
                                          return "no window whose title holds '" + c.words[0] + "'";
                                      ::SetWindowPos(hwnd, nullptr, 0, 0, int(width.value), int(height.value),
                                                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                                      return std::nullopt;
                                  }});
    session.Add("windows", {"windows", "lists the windows: those in the host's main frame, then the others on the screen, with the lines they show",
                            [&host](const CommandLine&) -> Result {
                                printWindows(host);
                                return std::nullopt;
                            }});
    session.Add("close-window", {"close-window TITLE", "asks the first window whose title holds TITLE to close, as its close box does: "
                                                       "a window in the main frame, else one elsewhere on the screen (the settings window)",
                                 [&host](const CommandLine& c) -> Result {
                                     // Document windows come first in the search, so one of them
                                     // wins over a screen window with a matching title.
                                     HWND hwnd = c.words.size() == 1 ? findWindow(allWindows(host), c.words[0]) : nullptr;
                                     if (!hwnd)
                                         return "no window whose title holds that";
                                     ::PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
                                     return std::nullopt;
                                 }});
    session.Add("screenshot", {"screenshot FILE [TITLE]", "writes a PNG (FILE from the host folder) of the main frame, or of the window whose title holds TITLE",
                               [&host](const CommandLine& c) -> Result {
                                   if (c.words.empty() || c.words.size() > 2)
                                       return "usage: screenshot FILE [TITLE]";
                                   // Without a TITLE, the fallback is the main frame.
                                   return screenshot(host, c.words[0], titleWord(c.words, 1), host.MainFrame()->GetSafeHwnd());
                               }});
    session.Add("window-rect", {"window-rect [TITLE]", "prints where the main frame, or the window whose title holds TITLE, is on the screen, "
                                                       "in logical pixels: \"window TITLE at (X,Y), W x H\"",
                                [&host](const CommandLine& c) -> Result {
                                    if (c.words.size() > 1)
                                        return "usage: window-rect [TITLE]";
                                    const HWND hwnd = c.words.empty() ? host.MainFrame()->GetSafeHwnd()
                                                                      : findWindow(allWindows(host), c.words[0]);
                                    if (!hwnd)
                                        return "no window whose title holds '" + c.words[0] + "'";
                                    RECT rect{};
                                    ::GetWindowRect(hwnd, &rect);
                                    // These are screen coordinates of the outer rectangle: left
                                    // 100, top 50, right 740 and bottom 530 print as at (100,50),
                                    // 640 x 480.
                                    host.Out() << "window \"" << titleOf(hwnd) << "\" at (" << rect.left << ',' << rect.top << "), "
                                               << rect.right - rect.left << " x " << rect.bottom - rect.top << '\n';
                                    return std::nullopt;
                                }});
    session.Add("screenshot-screen", {"screenshot-screen FILE", "writes a PNG (FILE from the host folder) of the whole screen: every window "
                                                                "shown, an open menu's popups too",
                                      [](const CommandLine& c) -> Result {
                                          if (c.words.size() != 1)
                                              return "usage: screenshot-screen FILE";
                                          // Unlike queue screenshot-screen, this runs at once and
                                          // returns its failure as the command's result.
                                          if (!Automation::ScreenshotScreen(c.words[0]))
                                              return "cannot write " + c.words[0];
                                          return std::nullopt;
                                      }});
}

} // namespace refhost
