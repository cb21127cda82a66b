// Commands that act as the user in windows and dialogs, and the host's settings window.
//
// Input for a modal dialog or question box must be queued before the command that opens it:
// the dialog's loop takes it from the queue, and ends as cancelled when the queue runs dry.
#include <functional>
#include <memory>
#include <tuple>
#include <ostream>

#include "Host.h"
#include "Session.h"
#include "SettingsWindow.h"
#include "Words.h"
#include "platform/automation/Automation.h"
#include "platform/framework/ControlActions.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/win/MenuTracking.h"
#include "HostCommands.h"

namespace refhost {

namespace {

using Result = std::optional<std::string>;

// Looks up a key name from a queue command and returns its virtual-key code. The search is a
// linear pass over nine lowercase names and is case-sensitive, so "Esc" is unknown. An unknown
// name gives 0, and queueAction reads 0 as "no such key".
int keyCode(const std::string& name)
{
    const std::pair<const char*, int> keys[] = {{"enter", VK_RETURN}, {"esc", VK_ESCAPE}, {"tab", VK_TAB},
                                                {"up", VK_UP},        {"down", VK_DOWN},  {"left", VK_LEFT},
                                                {"right", VK_RIGHT},  {"delete", VK_DELETE}, {"backspace", VK_BACK}};
    for (const auto& [n, code] : keys)
        if (name == n)
            return code;
    return 0;
}

// This text is the error result for every malformed queue line. The session shows it in place of
// running the action.
constexpr const char* kQueueUsage =
    "usage: queue set-text ID [TEXT] | click ID | focus ID | tick ID ITEM | untick ID ITEM | pick ID ITEM | radio ID | "
    "key enter|esc|tab|up|down|left|right|delete|backspace | type TEXT | menu ITEM [ITEM ...] | screenshot FILE [TITLE] | "
    "screenshot-screen FILE | windows";

// Checks the words after "queue" and hands exactly one action to the automation queue. It returns
// nullopt when the action was queued and an error text otherwise. Look actions go straight to
// QueueLook. key, menu and type are checked one by one. All other actions share the control-id
// path below.
Result queueAction(Host& host, const CommandLine& c)
{
    auto& automation = platform::Automation::Instance();
    const auto& w = c.words;
    if (w.empty())
        return kQueueUsage;
    const std::string& what = w[0];
    // The look actions are passed on whole; QueueLook checks their arguments itself.
    if (what == "screenshot" || what == "screenshot-screen" || what == "windows")
        return QueueLook(host, c);
    if (what == "key") {
        if (w.size() != 2)
            return kQueueUsage;
        // keyCode is called twice: this first call only tests for the 0 that marks an unknown
        // name.
        if (!keyCode(w[1]))
            return "unknown key '" + w[1] + "'; the keys a dialog takes are enter, esc, tab, up, down, left, right, delete, backspace";
        automation.Key(keyCode(w[1]));
        return std::nullopt;
    }
    if (what == "menu") {
        if (w.size() < 2)
            return kQueueUsage;
        // Every word after "menu" is one pick along the path, so "menu File Settings" queues two
        // picks for the next menu that opens.
        platform::QueueMenuPicks(std::vector<std::string>(w.begin() + 1, w.end()));
        return std::nullopt;
    }
    if (what == "type") {
        // type takes exactly one word, so "queue type hello world" gets the usage text.
        if (w.size() != 2)
            return kQueueUsage;
        automation.Type(w[1]);
        return std::nullopt;
    }
    // The other actions name a control by its id; some take a text or an item after it.
    const bool takesText = what == "set-text";
    const bool takesItem = what == "tick" || what == "untick" || what == "pick";
    const bool takesIdOnly = what == "click" || what == "focus" || what == "radio";
    if (!(takesText || takesItem || takesIdOnly))
        return kQueueUsage;
    const std::size_t words = w.size();
    // click, focus and radio need exactly an id. tick, untick and pick need an id and an item.
    // set-text accepts an id alone and then queues an empty text.
    if ((takesIdOnly && words != 2) || (takesItem && words != 3) || (takesText && words != 2 && words != 3))
        return kQueueUsage;
    // The id must lie from 1 to 65535. "click 0" or "click 70000" returns ParseWholeNumber's
    // problem text.
    const WholeNumber id = ParseWholeNumber(w[1], "a control id", 1, 65535);
    if (!id.problem.empty())
        return id.problem;
    const int control = int(id.value);
    // The text is empty for the id-only actions and for set-text given without TEXT.
    const std::string text = words > 2 ? w[2] : std::string();
    // The earlier checks leave only seven names here, so the final else handles tick and untick;
    // the boolean tells TickItem which one it is.
    if (what == "set-text")
        automation.SetControlText(control, text);
    else if (what == "click")
        automation.ClickButton(control);
    else if (what == "focus")
        automation.FocusControl(control);
    else if (what == "radio")
        platform::ControlActions::PickRadio(control);
    else if (what == "pick")
        platform::ControlActions::PickComboItem(control, text);
    else
        platform::ControlActions::TickItem(control, text, what == "tick");
    return std::nullopt;
}

// Accepts exactly one word naming an answer. "answer yes no" or "answer Yes" falls through to the
// usage text.
Result answer(const CommandLine& c)
{
    const std::pair<const char*, int> answers[] = {{"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};
    for (const auto& [name, id] : answers)
        if (c.words.size() == 1 && c.words[0] == name) {
            platform::Automation::Instance().QueueMessageBoxAnswer(id);
            return std::nullopt;
        }
    return "usage: answer ok|cancel|yes|no";
}

} // namespace

// The lambdas hold the host by reference, so the host must outlive every command registered here.
void AddAutomationCommands(Session& session)
{
    Host& host = session.GetHost();
    session.Add("queue", {"queue ACTION ...", "queues input for the next dialog: set-text ID TEXT, click ID, focus ID, tick ID ITEM, "
                                              "untick ID ITEM, pick ID ITEM, radio ID, key NAME, type TEXT; menu ITEM [ITEM ...] for the next "
                                              "menu that opens; and looks taken while it is up: screenshot FILE [TITLE], "
                                              "screenshot-screen FILE, windows",
                          [&host](const CommandLine& c) { return queueAction(host, c); }});
    session.Add("answer", {"answer ok|cancel|yes|no", "queues the answer to the next message box", answer});

    // The settings window while it is open; the user may close it with its own buttons at any
    // time, and the commands then find it gone.
    auto settings = std::make_shared<std::unique_ptr<SettingsWindow>>();
    // Returns the live settings window, or null. When the user has closed it, this destroys the
    // leftover window handle (if one still exists) and drops the object. That lets settings-open
    // build a fresh window later.
    auto openWindow = [settings]() -> SettingsWindow* {
        if (*settings && !(*settings)->IsOpen()) {
            if (::IsWindow((*settings)->GetSafeHwnd()))
                (*settings)->DestroyWindow();
            settings->reset();
        }
        return settings->get();
    };
    // The window belongs to the session's commands, which end before the plug-ins are unloaded;
    // File > Settings only borrows the way to open it.
    auto open = std::make_shared<std::function<Result()>>([&host, settings, openWindow]() -> Result {
        // Asking openWindow first also clears a window the user has closed, so only a still-open
        // one is refused.
        if (openWindow())
            return "the settings window is open already";
        *settings = std::make_unique<SettingsWindow>(host);
        if (!(*settings)->Open())
            return "cannot open the settings window";
        // Printing the page names gives a script the names that settings-page accepts.
        for (const auto& page : (*settings)->Pages())
            host.Out() << "settings page: " << page.name << '\n';
        return std::nullopt;
    });
    session.Add("settings-open", {"settings-open", "opens the host's settings window; each plug-in adds its page",
                                  [open](const CommandLine&) { return (*open)(); }});
    // File > Settings opens the same window, or brings it forward when it is open.
    host.SetCommand(kCommandSettings, [weakOpen = std::weak_ptr(open), weakSettings = std::weak_ptr(settings)] {
        const auto open = weakOpen.lock();
        const auto settings = weakSettings.lock();
        if (!open || !settings)
            return;
        // An open window is only brought forward. Otherwise the same open path runs, and its error
        // text is dropped because a menu command has nowhere to report it.
        if (*settings && (*settings)->IsOpen())
            (*settings)->SetForegroundWindow();
        else
            (*open)();
    });
    session.Add("settings-page", {"settings-page NAME", "shows a page of the settings window",
                                  [openWindow](const CommandLine& c) -> Result {
                                      SettingsWindow* window = openWindow();
                                      if (!window)
                                          return "the settings window is not open";
                                      // A wrong word count and an unknown page name give the same
                                      // message.
                                      if (c.words.size() != 1 || !window->ShowPage(c.words[0]))
                                          return "no such settings page";
                                      return std::nullopt;
                                  }});
    // The buttons, as the user clicks them.
    const std::tuple<const char*, const char*, UINT> buttons[] = {
        {"settings-ok", "clicks OK in the settings window: the pages store their controls, each plug-in gets OnOK, and the window closes "
                        "(it stays open when a page refuses its values)", IDOK},
        {"settings-apply", "clicks Apply in the settings window: as OK, but the window stays open", ID_APPLY_NOW},
        {"settings-cancel", "clicks Cancel in the settings window: it closes without storing anything", IDCANCEL},
    };
    // One command is registered per button. The init-capture id = id copies the structured binding
    // so the lambda can keep it.
    for (const auto& [name, help, id] : buttons) {
        session.Add(name, {name, help, [&host, openWindow, id = id](const CommandLine&) -> Result {
                               SettingsWindow* window = openWindow();
                               if (!window)
                                   return "the settings window is not open";
                               // Queued input (a value typed into a page) comes first.
                               host.Idle();
                               // The window is checked again because the input processed by Idle
                               // may itself have closed it, for instance a queued Cancel click.
                               if (!openWindow())
                                   return "the settings window is not open";
                               // The click goes to this window's handle, not to whichever window
                               // has the focus.
                               platform::Automation::Instance().ClickButton(int(id), window->GetSafeHwnd());
                               return std::nullopt;
                           }});
    }
}

} // namespace refhost
