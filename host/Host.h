// The reference host: loads the plug-ins, serves their requests through the host callback,
// and keeps the settings store.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Plugin.h"
#include "SettingsStore.h"
#include "World.h"

namespace refhost {

struct PluginFolder;

struct Options {
    std::string home;          // folder the host runs in; empty: the current directory
    std::string pluginFolder;  // empty: PLUGINS under the home folder, then installedPluginFolder
    std::string installedPluginFolder;  // searched after the home's PLUGINS; none when empty
    bool trace = false;        // trace from the start, loading and initialising included
    SettingsStore::WriteFunction settingsWrite;  // how the settings reach the disk; none: write(2)
};

}  // namespace refhost

class CMDIFrameWnd;

namespace refhost {

class Host {
public:
    using HostFunction = std::function<void(CMapStringToString&)>;

    Host(std::ostream& out, std::ostream& err);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Enters the home folder, reads the settings and loads every plug-in. An error text when
    // the host cannot run at all (a missing plug-in folder, an unreadable settings store); a
    // settings store that was not read whole is never written.
    std::optional<std::string> Start(const Options& options);
    // Tells every plug-in that the host closes, then writes the settings store.
    void Stop();
    // Writes the settings store. A failure is reported once, until a save succeeds again.
    bool SaveSettings();

    // Calls an entry point of a plug-in, traced when the trace is on. False when the plug-in
    // does not export it.
    bool Call(Plugin& plugin, PlainEntry EntryPoints::*entry);
    bool Call(Plugin& plugin, MapEntry EntryPoints::*entry, CMapStringToString& map);
    bool Call(Plugin& plugin, RowEntry EntryPoints::*entry, CMapStringToString& map, CStringArray& row);
    // The trace prints every entry point the host calls and every request a plug-in sends, with
    // its answer, nested as the calls are.
    void SetTrace(bool on) { m_trace = on; }
    bool Tracing() const { return m_trace; }

    // The commands of the host's menus (HostCommands.h): what a command does and, optionally,
    // when it is enabled (always, without). A command that has nothing is shown disabled.
    using CommandHandler = std::function<void()>;
    using CommandEnabler = std::function<bool()>;
    void SetCommand(unsigned id, CommandHandler run, CommandEnabler enabled = nullptr);
    // Whether the host has the command, and then whether it is enabled now.
    std::optional<bool> CommandEnabled(unsigned id) const;
    // Runs a command that the host has and that is enabled; false otherwise.
    bool RunCommand(unsigned id);
    // The session is to end, as quit ends it (File > Exit).
    void RequestQuit() { m_frameClosed = true; }

    // The function the host answers for a request's "Function".
    void Serve(const std::string& function, HostFunction handler);
    void Answer(CMapStringToString& request);

    SettingsStore& Settings() { return *m_settings; }
    World& GetWorld() { return m_world; }
    // The host's main window, in which the plug-ins open their windows.
    CMDIFrameWnd* MainFrame() { return m_mainFrame; }
    // The person closed the main frame (its close box, or the window manager's): the session
    // ends as quit ends it, the windows still there while the plug-ins are told.
    bool QuitRequested() const { return m_frameClosed; }
    // Lets every queued message and input be handled (windows paint, posted closes happen).
    // What the user sees meanwhile (message boxes, dialogs that end) is printed as it happens.
    // On a live display each command's effect is shown at once, once the start is over
    // (ShowEachCommand): the windows the start lays out and opens show when the session first
    // waits, at their size, so that they cross the wire once.
    void Idle();
    void ShowEachCommand() { m_showEachCommand = true; }
    std::vector<std::unique_ptr<Plugin>>& Plugins() { return m_plugins; }
    // The folders that plug-ins were looked for in, in search order, as absolute paths.
    const std::vector<std::string>& PluginFolders() const { return m_pluginFolders; }
    Plugin* FindPlugin(const std::string& name);
    std::ostream& Out() { return m_out; }
    // A problem met by queued input after its command had ended; the command running then
    // reports it.
    void ReportLate(std::string problem) { if (!m_lateProblem) m_lateProblem = std::move(problem); }
    std::optional<std::string> TakeLateProblem() { return std::exchange(m_lateProblem, std::nullopt); }
    std::ostream& Err() { return m_err; }

    // The one host whose callback the plug-ins hold.
    static Host* Current() { return s_current; }
    static void Callback(CMapStringToString* request);

private:
    // Loads the plug-ins of a folder in name order, but none whose file name is in `taken`;
    // adds the names it met to `taken`.
    void LoadPlugins(const PluginFolder& folder, std::set<std::string>& taken);
    void InitializePlugin(Plugin& plugin);
    void ServeRegistry();
    void ServeGames();
    void CreateMainFrame();
    // The main frame's menu bar, made once the plug-ins have said what they add to it
    // (HostMenu.cpp), with its accelerators and the commands the host carries out itself.
    void CreateMenuBar();
    void WatchEvents();
    void Dispatch(CMapStringToString& request);
    std::ostream& Trace();
    std::string Indent() const { return std::string(2 * std::size_t(m_depth), ' '); }

    std::ostream& m_out;
    std::ostream& m_err;
    std::unique_ptr<SettingsStore> m_settings;
    World m_world;
    CMDIFrameWnd* m_mainFrame = nullptr;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    std::vector<std::string> m_pluginFolders;
    std::map<std::string, HostFunction> m_functions;
    struct MenuCommand {
        CommandHandler run;
        CommandEnabler enabled;
    };
    std::map<unsigned, MenuCommand> m_commands;
    bool m_stopped = false;
    bool m_frameClosed = false;
    bool m_showEachCommand = false;
    bool m_closing = false;          // the plug-ins are told that the host closes
    bool m_settingsUnsaved = false;  // the last save failed and was reported
    bool m_trace = false;
    int m_depth = 0;                 // calls and requests under way, for the trace
    std::optional<std::string> m_lateProblem;
    static Host* s_current;
};

} // namespace refhost
