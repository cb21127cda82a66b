// Commands that work in the active document window, as the user works in the projection table:
// clicks, drags and drops on its cells, keys and typing, the Edit commands and printing (each
// asked first whether it is enabled), the clipboard, and the clock that printed pages carry.
#include <ctime>
#include <ostream>

#include "Host.h"
#include "PrintedPages.h"
#include "Session.h"
#include "Words.h"
#include "grid/GridCtrl.h"
#include "platform/automation/Automation.h"
#include "platform/core/Clock.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/PrintSpooler.h"
#include "platform/win/CmdUI.h"

namespace refhost {

namespace {

using Result = std::optional<std::string>;
using platform::Automation;

// Null when there is no main frame or no active MDI child; each caller turns null into its own
// message.
CMDIChildWnd* activeWindow(Host& host)
{
    CMDIFrameWnd* frame = host.MainFrame();
    return frame ? frame->MDIGetActive() : nullptr;
}

// Modifier words after a command's own words: shift and ctrl.
std::optional<UINT> modifiersOf(const std::vector<std::string>& words, std::size_t from)
{
    // The flags are ORed, so repeating a word is harmless. Any other word empties the whole
    // result, which callers report as a usage error. For example, "shift ctrl" gives
    // MK_SHIFT|MK_CONTROL, and no words give 0.
    UINT modifiers = 0;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (words[i] == "shift")
            modifiers |= MK_SHIFT;
        else if (words[i] == "ctrl")
            modifiers |= MK_CONTROL;
        else
            return std::nullopt;
    }
    return modifiers;
}

// Where a cell of the grid in the active window is on the screen (its middle), and what the grid
// says of it.
struct CellPlace {
    // Screen coordinates of the cell's middle, set only when problem stays empty.
    CPoint point;
    // Carries the asked row and column to the grid and comes back filled with the cell's bounds,
    // picture, background and state.
    GridCellQuery cell;
    // Empty on success; otherwise the first failure met, which ends the lookup.
    std::string problem;
};

// Parses both numbers, finds the grid control among the active window's children, asks the grid
// about the cell, then turns the cell's centre into screen coordinates.
CellPlace cellPlace(Host& host, const std::string& rowWord, const std::string& colWord)
{
    CellPlace place;
    // The upper bound stays below INT_MAX, so the int conversions further down cannot overflow.
    const WholeNumber row = ParseWholeNumber(rowWord, "a row", 0, 2147483646);
    const WholeNumber col = ParseWholeNumber(colWord, "a column", 0, 2147483646);
    if (!row.problem.empty() || !col.problem.empty()) {
        // When both numbers are bad, the row's problem is reported.
        place.problem = row.problem.empty() ? col.problem : row.problem;
        return place;
    }
    CMDIChildWnd* window = activeWindow(host);
    HWND grid = window ? Automation::FindByClass(kGridWindowClass, window->GetSafeHwnd()) : nullptr;
    if (!grid) {
        place.problem = "the active window has no table";
        return place;
    }
    place.cell.row = int(row.value);
    place.cell.col = int(col.value);
    // The grid fills the query in place through the pointer; a zero reply means it shows no such
    // cell.
    if (!::SendMessage(grid, GRID_QUERYCELL, 0, reinterpret_cast<LPARAM>(&place.cell))) {
        place.problem = "the table shows no cell " + rowWord + "," + colWord;
        return place;
    }
    const CRect bounds(place.cell.bounds);
    // The bounds are in the grid's client coordinates, and input is sent at screen positions, so
    // the centre is converted.
    place.point = Automation::ToScreen(grid, bounds.CenterPoint());
    return place;
}

// For example, image -1, background CLR_DEFAULT and state focus plus picked give "no picture,
// default background, focus, selected".
std::string DescribeCell(const GridCellQuery& cell)
{
    std::string text = cell.image < 0 ? "no picture" : "picture " + std::to_string(cell.image);
    char colour[16];
    // The colour is formatted even when unused. "#RRGGBB" plus its terminator needs 8 of the 16
    // bytes.
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", GetRValue(cell.back), GetGValue(cell.back), GetBValue(cell.back));
    text += cell.back == CLR_DEFAULT ? ", default background" : std::string(", background ") + colour;
    const std::pair<UINT, const char*> states[] = {{CELLSTATE_FOCUS, "focus"}, {CELLSTATE_PICKED, "selected"},
                                                   {CELLSTATE_DROPTARGET, "drop target"}, {CELLSTATE_LOCKED, "locked"},
                                                   {CELLSTATE_CHANGED, "changed"}};
    // The state names follow this table's order, whatever the order of the bits.
    for (const auto& [bit, name] : states)
        if (cell.state & bit)
            text += std::string(", ") + name;
    return text;
}

// The names keyCode knows, for help and errors.
constexpr const char* kKeyNames =
    "enter, esc, tab, up, down, left, right, home, end, pageup, pagedown, delete, backspace, insert, space, f10, apps (the "
    "menu key), a letter or a digit";

// Names match exactly, in lower case. A single letter or digit maps to its upper-case character,
// which is its Windows virtual-key code; for example, "q" gives 'Q'. The result 0 means no such
// key.
int keyCode(const std::string& name)
{
    const std::pair<const char*, int> keys[] = {
        {"enter", VK_RETURN}, {"esc", VK_ESCAPE},      {"tab", VK_TAB},     {"up", VK_UP},         {"down", VK_DOWN},
        {"left", VK_LEFT},    {"right", VK_RIGHT},     {"delete", VK_DELETE}, {"backspace", VK_BACK}, {"home", VK_HOME},
        {"end", VK_END},      {"pageup", VK_PRIOR},    {"pagedown", VK_NEXT}, {"space", VK_SPACE},   {"insert", VK_INSERT},
        {"f10", VK_F10},      {"apps", VK_APPS},
    };
    for (const auto& [n, code] : keys)
        if (name == n)
            return code;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    return 0;
}

// A command of the Edit or File menu, sent to the main frame as the menu would send it once the
// command says it is enabled.
Result menuCommand(Host& host, UINT id, const char* name)
{
    // Asks whether the command is enabled, as the menu's update would, before sending it. A
    // disabled command is printed and is not an error, so a script goes on.
    CMDIFrameWnd* frame = host.MainFrame();
    if (!platform::IsCommandEnabled(frame, id)) {
        host.Out() << "host: " << name << " is disabled\n";
        return std::nullopt;
    }
    frame->SendMessage(WM_COMMAND, id);
    return std::nullopt;
}

// The files are written in the host folder, as screenshots are.
Result print(Host& host, const CommandLine& c)
{
    // The stem is the only word.
    if (c.words.size() != 1)
        return "usage: print STEM";
    CMDIFrameWnd* frame = host.MainFrame();
    if (!platform::IsCommandEnabled(frame, ID_FILE_PRINT_DIRECT)) {
        host.Out() << "host: Print is disabled\n";
        return std::nullopt;
    }
    // The sink captures pages by reference and is set only around the synchronous print command.
    // It is cleared before pages goes out of scope, so no later page can reach a destroyed object.
    auto& spooler = platform::PrintSpooler::Instance();
    PrintedPages pages(c.words[0], spooler.Printer().dpi);
    spooler.SetSink([&pages](const platform::PrintJob&, UINT number, const platform::Surface& page) { pages.Add(number, page); });
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    spooler.SetSink(nullptr);
    spooler.Take();
    // A problem while writing the pages becomes the command's error.
    if (auto problem = pages.Finish())
        return problem;
    // For example, stem "out" with two pages prints "printed 2 page(s) to out-N.png and out.pdf"
    // when PDF writing is possible.
    host.Out() << "host: printed " << pages.Count() << " page(s) to " << c.words[0] << "-N.png"
               << (PrintedPages::CanWritePdf() ? " and " + c.words[0] + ".pdf" : std::string()) << '\n';
    return std::nullopt;
}

// "YYYY-MM-DD HH:MM:SS", or "real" for the real clock again.
Result setClock(const CommandLine& c)
{
    // "real" drops the fixed time, so the real clock runs again.
    if (c.words.size() == 1 && c.words[0] == "real") {
        platform::SetFixedLocalTime(std::nullopt);
        return std::nullopt;
    }
    std::tm time{};
    // The date and the time arrive as two words and are joined with a blank for one strptime
    // pattern; any other shape is a usage error.
    if (c.words.size() != 2 || !strptime((c.words[0] + " " + c.words[1]).c_str(), "%Y-%m-%d %H:%M:%S", &time))
        return "usage: clock YYYY-MM-DD HH:MM:SS | clock real";
    // The weekday follows from the date.
    std::tm normalised = time;
    // timegm works on a copy and fills in its weekday and day of the year. Only those two fields
    // are taken back, so the parsed fields stay exactly as typed.
    normalised.tm_isdst = -1;
    timegm(&normalised);
    time.tm_wday = normalised.tm_wday;
    time.tm_yday = normalised.tm_yday;
    platform::SetFixedLocalTime(time);
    return std::nullopt;
}

} // namespace

// Every handler returns std::nullopt on success or the error text to report. Most of them capture
// the session's host by reference.
void AddGridCommands(Session& session)
{
    Host& host = session.GetHost();
    session.Add("cell", {"cell ROW COL", "prints where a cell of the table in the active window is on the screen (its middle) and what the table says of it: picture, background, state",
                         [&host](const CommandLine& c) -> Result {
                             // Needs exactly a row and a column.
                             if (c.words.size() != 2)
                                 return "usage: cell ROW COL";
                             const CellPlace place = cellPlace(host, c.words[0], c.words[1]);
                             if (!place.problem.empty())
                                 return place.problem;
                             const CRect bounds(place.cell.bounds);
                             // Adding 1 counts both edge pixels of the bounds; for example, left
                             // 10 and right 29 print a width of 20.
                             host.Out() << "cell " << c.words[0] << ',' << c.words[1] << " at (" << place.point.x << ','
                                        << place.point.y << "), " << bounds.Width() + 1 << " x " << bounds.Height() + 1
                                        << ": " << DescribeCell(place.cell) << '\n';
                             return std::nullopt;
                         }});
    session.Add("table-area", {"table-area", "prints where the table in the active window shows its cells on the screen (its client area) and which rows it shows",
                               [&host](const CommandLine& c) -> Result {
                                   if (!c.words.empty())
                                       return "usage: table-area";
                                   CMDIChildWnd* window = activeWindow(host);
                                   HWND hwnd = window ? Automation::FindByClass(kGridWindowClass, window->GetSafeHwnd()) : nullptr;
                                   // FromHandlePermanent yields only a C++ object already attached
                                   // to the window, and dynamic_cast accepts it only as a
                                   // CGridCtrl. A missing window therefore ends in the same
                                   // message.
                                   auto* grid = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(hwnd));
                                   if (!grid)
                                       return "the active window has no table";
                                   CRect client;
                                   grid->GetClientRect(&client);
                                   const CPoint at = Automation::ToScreen(hwnd, client.TopLeft());
                                   // The rows come from the grid's shown scroll block, not from
                                   // the cell query.
                                   const CCellBlock shown = grid->ShownScrollBlock();
                                   host.Out() << "table area at (" << at.x << ',' << at.y << "), " << client.Width() << " x "
                                              << client.Height() << ", rows " << shown.minRow << " to " << shown.maxRow
                                              << " shown\n";
                                   return std::nullopt;
                               }});
    session.Add("table", {"table", "prints what the active window shows, a line of it a line: a table row by row",
                          [&host](const CommandLine&) -> Result {
                              CMDIChildWnd* window = activeWindow(host);
                              if (!window)
                                  return "no active window";
                              // Runs pending work first, so the lines read afterwards reflect the
                              // window as it now stands.
                              host.Idle();
                              for (const auto& line : Automation::DrawnLines(window->GetSafeHwnd())) {
                                  std::string text;
                                  for (const std::string& cell : line)
                                      text += (text.empty() ? "" : " | ") + Shown(cell.c_str());
                                  host.Out() << "  | " << text << '\n';
                              }
                              return std::nullopt;
                          }});
    session.Add("click-cell", {"click-cell ROW COL [shift] [ctrl]", "clicks a cell of the table in the active window",
                               [&host](const CommandLine& c) -> Result {
                                   // This is computed before the length check. With fewer than two
                                   // words it starts past the end and yields 0, and the length
                                   // check then rejects the line.
                                   const auto modifiers = modifiersOf(c.words, 2);
                                   if (c.words.size() < 2 || !modifiers)
                                       return "usage: click-cell ROW COL [shift] [ctrl]";
                                   const CellPlace place = cellPlace(host, c.words[0], c.words[1]);
                                   if (!place.problem.empty())
                                       return place.problem;
                                   // The click is made with the modifier keys held.
                                   Automation::Instance().Click(place.point, *modifiers);
                                   return std::nullopt;
                               }});
    session.Add("double-click-cell", {"double-click-cell ROW COL", "double-clicks a cell of the table in the active window",
                                      [&host](const CommandLine& c) -> Result {
                                          if (c.words.size() != 2)
                                              return "usage: double-click-cell ROW COL";
                                          const CellPlace place = cellPlace(host, c.words[0], c.words[1]);
                                          if (!place.problem.empty())
                                              return place.problem;
                                          Automation::Instance().DoubleClick(place.point);
                                          return std::nullopt;
                                      }});
    session.Add("drag-cells", {"drag-cells ROW COL TO-ROW TO-COL [ctrl]",
                               "drags from one cell of the table in the active window to another (with ctrl: a copy)",
                               [&host](const CommandLine& c) -> Result {
                                   // Both cells are resolved before the mouse moves, so a bad
                                   // target sends no input at all. The modifiers apply to the move
                                   // onto the target and to the release, not to the press.
                                   const auto modifiers = modifiersOf(c.words, 4);
                                   if (c.words.size() < 4 || !modifiers)
                                       return "usage: drag-cells ROW COL TO-ROW TO-COL [ctrl]";
                                   const CellPlace from = cellPlace(host, c.words[0], c.words[1]);
                                   const CellPlace to = cellPlace(host, c.words[2], c.words[3]);
                                   if (!from.problem.empty() || !to.problem.empty())
                                       return from.problem.empty() ? to.problem : from.problem;
                                   auto& input = Automation::Instance();
                                   input.MoveTo(from.point);
                                   input.Press(from.point);
                                   input.MoveTo(to.point, *modifiers);
                                   input.Release(to.point, platform::MouseButton::Left, *modifiers);
                                   return std::nullopt;
                               }});
    session.Add("drop-text", {"drop-text ROW COL TEXT", "drops text from another program on a cell of the table in the active window",
                              [&host](const CommandLine& c) -> Result {
                                  if (c.words.size() != 3)
                                      return "usage: drop-text ROW COL TEXT (quote a text with blanks)";
                                  const CellPlace place = cellPlace(host, c.words[0], c.words[1]);
                                  if (!place.problem.empty())
                                      return place.problem;
                                  // The text is unescaped before it is dropped, and MK_CONTROL is
                                  // passed with the drop.
                                  Automation::Instance().DropText(Unescaped(c.words[2]), place.point, MK_CONTROL);
                                  return std::nullopt;
                              }});
    session.Add("type", {"type TEXT", "types text into the window that has the keyboard focus",
                         [](const CommandLine& c) -> Result {
                             if (c.words.size() != 1)
                                 return "usage: type TEXT (quote a text with blanks)";
                             // The text is typed as written, without the unescaping that drop-text
                             // and clipboard apply.
                             Automation::Instance().Type(c.words[0]);
                             return std::nullopt;
                         }});
    session.Add("key", {"key NAME [shift] [ctrl] [alt]", std::string("presses a key in the window that has the keyboard focus: ") + kKeyNames,
                        [](const CommandLine& c) -> Result {
                            if (c.words.empty())
                                return "usage: key NAME [shift] [ctrl] [alt]";
                            // A bad name is rejected before any modifier is read; the code is
                            // looked up again when the key is sent.
                            if (!keyCode(c.words[0]))
                                return "unknown key '" + c.words[0] + "'; the keys are " + kKeyNames;
                            UINT modifiers = 0;
                            for (std::size_t i = 1; i < c.words.size(); ++i) {
                                // alt is handled here because modifiersOf knows only shift and
                                // ctrl. Each word is checked on its own, so the error names the
                                // word that failed.
                                const auto one = c.words[i] == "alt" ? std::optional<UINT>(MK_ALT) : modifiersOf({c.words[i]}, 0);
                                if (!one)
                                    return "unknown modifier '" + c.words[i] + "'; the modifiers are shift, ctrl and alt";
                                modifiers |= *one;
                            }
                            Automation::Instance().Key(keyCode(c.words[0]), modifiers);
                            return std::nullopt;
                        }});
    session.Add("edit", {"edit copy|cut|paste|select-all", "runs an Edit command in the active window, when it is enabled",
                         [&host](const CommandLine& c) -> Result {
                             const std::tuple<const char*, UINT, const char*> commands[] = {
                                 {"copy", ID_EDIT_COPY, "Copy"},
                                 {"cut", ID_EDIT_CUT, "Cut"},
                                 {"paste", ID_EDIT_PASTE, "Paste"},
                                 {"select-all", ID_EDIT_SELECT_ALL, "Select All"},
                             };
                             // Only a single word matching an entry runs a command; any other
                             // input falls through to the usage text.
                             for (const auto& [word, id, name] : commands)
                                 if (c.words.size() == 1 && c.words[0] == word)
                                     return menuCommand(host, id, name);
                             return "usage: edit copy|cut|paste|select-all";
                         }});
    session.Add("print", {"print STEM", "prints the active window, when printing is enabled: pages as STEM-N.png and STEM.pdf in the host folder",
                          [&host](const CommandLine& c) { return print(host, c); }});
    session.Add("clipboard", {"clipboard [TEXT]", "prints the text on the clipboard, or puts TEXT there (\\t and \\n stand for a tab and a line feed)",
                              [&host](const CommandLine& c) -> Result {
                                  auto& automation = Automation::Instance();
                                  // One word sets the clipboard, no words read it, and more words
                                  // are a usage error.
                                  if (c.words.size() == 1) {
                                      automation.SetClipboardText(Unescaped(c.words[0]));
                                      return std::nullopt;
                                  }
                                  if (!c.words.empty())
                                      return "usage: clipboard [TEXT]";
                                  const auto text = automation.ClipboardText();
                                  // The read text is escaped, so tabs and line feeds print visibly
                                  // inside the quotes.
                                  host.Out() << (text ? "clipboard: \"" + Escaped(*text) + "\"" : std::string("clipboard: no text")) << '\n';
                                  return std::nullopt;
                              }});
    session.Add("clock", {"clock YYYY-MM-DD HH:MM:SS | clock real", "fixes the date and time that printed pages carry, or lets the real clock run",
                          [](const CommandLine& c) { return setClock(c); }});
}

} // namespace refhost
