#include "Host.h"

#include "platform/win/Display.h"
#include "platform/win/DropFiles.h"

#include "HostActions.h"
#include "PluginFiles.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "platform/automation/Automation.h"
#include "platform/framework/MessageBox.h"
#include "platform/win/CmdUI.h"
#include "platform/win/MenuTracking.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/WinApp.h"

namespace fs = std::filesystem;

namespace refhost {

namespace {

constexpr const char* kSettingsFile = "refhost.settings";
constexpr const char* kInitKeys[] = {"MainFrame", "DataManager", "EventMask", "MainFramePtr"};

// The host's main frame: closing it asks the session to end instead of destroying it at once.
// The commands of its menus are the host's.
class HostFrame : public CMDIFrameWnd {
public:
    HostFrame(Host& host, bool& closed) : m_host(host), m_closed(closed) {}

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        if (const auto enabled = m_host.CommandEnabled(nID)) {
            if (nCode == int(CN_UPDATE_COMMAND_UI) && pExtra) {
                static_cast<CCmdUI*>(pExtra)->Enable(*enabled);
                return TRUE;
            }
            if (nCode == CN_COMMAND) {
                m_host.RunCommand(nID);
                return TRUE;
            }
        }
        return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    void OnClose() override { m_closed = true; }
    // Files a file manager dropped on the frame open as File > Open opens them.
    void OnDropFiles(HDROP drop) override
    {
        std::vector<std::string> items;
        const UINT count = ::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::string item(::DragQueryFile(drop, i, nullptr, 0), '\0');
            ::DragQueryFile(drop, i, item.data(), UINT(item.size() + 1));
            items.push_back(std::move(item));
        }
        ::DragFinish(drop);
        OpenDroppedFiles(m_host, items);
    }

private:
    Host& m_host;
    bool& m_closed;
};

} // namespace

Host* Host::s_current = nullptr;

Host::Host(std::ostream& out, std::ostream& err) : m_out(out), m_err(err)
{
    s_current = this;
    ServeRegistry();
    ServeGames();
    WatchEvents();
}

Host::~Host()
{
    Stop();
    if (m_mainFrame && ::IsWindow(m_mainFrame->GetSafeHwnd()))
        m_mainFrame->DestroyWindow();
    m_plugins.clear();
    platform::Automation::Instance().SetLogSink(nullptr);
    platform::Automation::Instance().SetMissObserver(nullptr);
    platform::SetMessageBoxObserver(nullptr);
    platform::SetMenuObserver({});
    if (s_current == this)
        s_current = nullptr;
}

std::optional<std::string> Host::Start(const Options& options)
{
    std::error_code error;
    if (!options.home.empty()) {
        fs::create_directories(options.home, error);
        fs::current_path(options.home, error);
        if (error)
            return "cannot enter the host folder '" + options.home + "': " + error.message();
    }
    // The host's folder always has a PLUGINS folder: the pact file is kept there.
    fs::create_directories("PLUGINS", error);
    // The store is kept only once it was read whole; before that, nothing may write it back.
    auto settings = std::make_unique<SettingsStore>(kSettingsFile, options.settingsWrite);
    if (auto problem = settings->Load())
        return *problem + "; the settings file is left as it is";
    m_settings = std::move(settings);
    m_trace = options.trace;
    CreateMainFrame();
    // A plug-in folder given on the command line is the only one. Otherwise the home's own
    // plug-ins come first and the installed ones after them, so that a plug-in the user put in
    // the home takes the place of the installed one of the same file name. A folder that cannot
    // be listed ends the start, with its reason; the installed folder is looked at only when it
    // is there.
    std::vector<std::string> folders;
    if (!options.pluginFolder.empty()) {
        folders = {options.pluginFolder};
    } else {
        // By its whole path, so that what is told of its files names them where the user finds them.
        folders = {fs::absolute("PLUGINS", error).string()};
        if (!options.installedPluginFolder.empty() && fs::is_directory(options.installedPluginFolder, error))
            folders.push_back(options.installedPluginFolder);
    }
    std::vector<PluginFolder> listings;
    for (const std::string& folder : folders) {
        PluginFolderListing listing = ListPluginFolder(folder);
        if (listing.problem)
            return listing.problem;
        listings.push_back(std::move(listing.folder));
        m_pluginFolders.push_back(fs::absolute(folder, error).string());
    }
    std::set<std::string> taken;
    for (const PluginFolder& folder : listings)
        LoadPlugins(folder, taken);
    CreateMenuBar();
    return std::nullopt;
}

// Each file that cannot be a plug-in is reported with its reason; the session goes on with the
// plug-ins that loaded. A file name met in an earlier folder is passed over.
void Host::LoadPlugins(const PluginFolder& folder, std::set<std::string>& taken)
{
    for (const auto& [file, listed] : folder.entries) {
        if (!taken.insert(fs::path(file).filename().string()).second)
            continue;
        if (listed) {
            m_err << "refhost: " << file << ": " << *listed << '\n';
            continue;
        }
        auto plugin = std::make_unique<Plugin>();
        std::error_code error;
        if (std::string problem = plugin->Open(fs::absolute(file, error).string()); !problem.empty()) {
            m_err << "refhost: " << file << ": not a plug-in: " << problem << '\n';
            continue;
        }
        m_plugins.push_back(std::move(plugin));
        InitializePlugin(*m_plugins.back());
    }
}

void Host::CreateMainFrame()
{
    m_mainFrame = new HostFrame(*this, m_frameClosed);
    m_mainFrame->Create(nullptr, "refhost");
    m_mainFrame->DragAcceptFiles(TRUE);
    if (CWinApp* app = AfxGetApp())
        app->m_pMainWnd = m_mainFrame;
    m_mainFrame->ShowWindow(SW_SHOW);
    Idle();
}

void Host::Idle()
{
    platform::Automation::Instance().RunUntilIdle();
    // On a live display the person sees each command's effect at once.
    if (platform::DisplayBackend* display = platform::CurrentDisplayBackend())
        display->Update();
}

// What the user would see of the window system's doings is printed the moment it happens, so it
// comes before what it causes (a dialog's end before the orders that its OK sends).
void Host::WatchEvents()
{
    platform::Automation::Instance().SetLogSink([this](const std::string& line) {
        if (line.rfind("message box", 0) == 0 || line.find(": ended with") != std::string::npos ||
            line.find("input ran dry") != std::string::npos || line.rfind("display: refused a text", 0) == 0)
            m_out << "host: " << Shown(line.c_str()) << '\n';
    });
    // A queued action whose control or item is not there is a mistake in the script; the
    // command whose dialog met it fails.
    platform::Automation::Instance().SetMissObserver([this](const std::string& action, const std::string& what) {
        ReportLate("the queued action '" + action + "' found " + what);
    });
    // A message box takes no queued input, but the looks queued for it (a screenshot, the list
    // of windows) are taken while it is up.
    platform::SetMessageBoxObserver([](HWND) { platform::Automation::Instance().RunLeadingLooks(); });
    // A menu takes the looks queued next as it opens, as a message box does; a scripted pick that
    // finds no item fails the command that opened the menu.
    platform::SetMenuObserver({[] { platform::Automation::Instance().RunLeadingLooks(); },
                               [this](const std::string& problem) { ReportLate(problem); }});
}

void Host::InitializePlugin(Plugin& plugin)
{
    Call(plugin, &EntryPoints::OnLoad);
    CMapStringToString map;
    map["MainFrame"] = std::to_string(reinterpret_cast<intptr_t>(m_mainFrame->GetSafeHwnd())).c_str();
    map["DataManager"] = std::to_string(reinterpret_cast<intptr_t>(&Host::Callback)).c_str();
    map["EventMask"] = "65535";
    map["MainFramePtr"] = std::to_string(reinterpret_cast<intptr_t>(m_mainFrame)).c_str();
    Call(plugin, &EntryPoints::OnInitialize, map);
    for (const char* key : kInitKeys)
        map.RemoveKey(key);
    plugin.Registration() = map;
}

void Host::Stop()
{
    if (m_stopped || !m_settings)
        return;
    m_stopped = true;
    // The settings the plug-ins write as they close are saved as they come; whether refhost
    // closes with them saved is told once, by the last save.
    m_closing = true;
    for (auto& plugin : m_plugins)
        Call(*plugin, &EntryPoints::OnClose);
    Idle();
    m_closing = false;
    SaveSettings();
}

bool Host::SaveSettings()
{
    const auto problem = m_settings->Save();
    // A full disk would otherwise be reported at every setting a plug-in writes: it is told
    // once, and once more if refhost has to close without the settings saved.
    m_out.flush();
    const bool lastSave = m_stopped && !m_closing;
    if (problem && lastSave)
        m_err << "refhost: closing without saving the settings in " << *problem << '\n';
    else if (problem && !m_settingsUnsaved && !m_stopped)
        m_err << "refhost: cannot save the settings in " << *problem
              << "; they are kept, and saved at the next change or when refhost closes\n";
    else if (!problem && m_settingsUnsaved)
        m_out << "host: the settings are saved in " << m_settings->Path() << " again\n";
    m_settingsUnsaved = problem.has_value();
    return !problem;
}

void Host::Serve(const std::string& function, HostFunction handler) { m_functions[function] = std::move(handler); }

void Host::SetCommand(unsigned id, CommandHandler run, CommandEnabler enabled)
{
    m_commands[id] = {std::move(run), std::move(enabled)};
}

std::optional<bool> Host::CommandEnabled(unsigned id) const
{
    const auto found = m_commands.find(id);
    if (found == m_commands.end())
        return std::nullopt;
    return !found->second.enabled || found->second.enabled();
}

bool Host::RunCommand(unsigned id)
{
    if (CommandEnabled(id) != true)
        return false;
    // A copy: the command may give itself a new handler while it runs.
    const CommandHandler run = m_commands[id].run;
    if (run)
        run();
    return true;
}

void Host::Dispatch(CMapStringToString& request)
{
    CString function;
    if (!request.Lookup("Function", function)) {
        request["LastError"] = "The request names no Function";
        return;
    }
    auto hit = m_functions.find(function.str());
    if (hit == m_functions.end()) {
        request["LastError"] = CString("This host does not serve the function ") + function;
        return;
    }
    hit->second(request);
}

void Host::Callback(CMapStringToString* request)
{
    if (s_current && request)
        s_current->Answer(*request);
}

Plugin* Host::FindPlugin(const std::string& name)
{
    for (auto& plugin : m_plugins)
        if (plugin->Name() == name)
            return plugin.get();
    return nullptr;
}

void Host::ServeRegistry()
{
    Serve("ReadRegistry", [this](CMapStringToString& request) {
        const CString name = request["Name"];
        if (auto value = m_settings->Get(name.str()))
            request[name] = value->c_str();
        request["LastError"] = "";
    });
    Serve("WriteRegistry", [this](CMapStringToString& request) {
        const CString name = request["Name"];
        m_settings->Set(name.str(), request[name].str());
        // Written at once, so that a setting survives a host that does not close cleanly. A
        // failed save is the host's to report: the setting itself is kept.
        SaveSettings();
        request["LastError"] = "";
    });
}

} // namespace refhost
