// Calls every entry point of both plug-ins as a careless or hostile host would: before and after
// OnInitialize, with every subset of the keys an entry point reads left out, and with garbage in
// each of them, against hosts that answer normally, answer with garbage numbers, say "Busy" or
// fail for ever, say nothing, or clear the request. No call may crash, trip a sanitizer or hang.
//
// Each run loads a plug-in afresh in a child process of its own, so that a crash ends that run
// alone and the parent can name the call that was under way. Against the hosts that answer with
// "Busy" or an error, each request is sent up to the link layer's bound, so those runs leave out
// the garbage values, which the other runs cover; ENTRY_POINTS_FULL=1 runs every variant against
// every host, which takes several times as long.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/automation/Automation.h"
#include "platform/core/Convert.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/TreeCtrl.h"
#include "platform/framework/WinApp.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, std::string>;

// The program's application object stands for the host's.
CWinApp hostApp("host");

// ---- Values a host should never send

std::string HighBytes()
{
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += char(b);
    return bytes;
}

const std::vector<std::string>& Garbage()
{
    static const std::vector<std::string> values = {
        "", "Zorg", "-1", "2147483648", "-2147483649", "99999999999999999999", "0x10", "1e9", "nan", "-inf",
        std::string(40000, '9'), std::string(40000, 'x'), HighBytes(),
    };
    return values;
}

// Keys that carry the address of a host object or the host callback. The plug-in has to take
// any number there as the host's own object, so only the values that read as no address at all
// are put in them.
bool IsAddressKey(const std::string& key) { return key == "DataManager" || key == "TreeCtrl" || key == "Item"; }
bool ReadsAsNoAddress(const std::string& value) { return platform::AtoL64(value.c_str()) == 0; }

// ---- The host

enum class HostKind { Normal, GarbageAnswers, Busy, Failing, Silent, Clearing };

struct Host {
    HostKind kind = HostKind::Normal;
    std::string garbage;  // every number of a GarbageAnswers host, and every setting it reads
    Entries settings;
};
Host* g_host = nullptr;

void AnswerNormally(CMapStringToString& request, const std::function<std::string(const char*)>& number)
{
    const std::string function = request["Function"].str();
    const std::string first = request["Parameter.1"].str();
    const std::string second = request["Parameter.2"].str();
    auto list = [&](std::vector<const char*> items) {
        request["Count"] = number(std::to_string(items.size()).c_str()).c_str();
        for (size_t i = 0; i < items.size(); ++i)
            request[std::to_string(i + 1).c_str()] = items[i];
    };
    if (function == "ReadRegistry") {
        const std::string name = request["Name"].str();
        if (g_host->kind == HostKind::GarbageAnswers)
            request[name.c_str()] = g_host->garbage.c_str();
        else if (auto hit = g_host->settings.find(name); hit != g_host->settings.end())
            request[name.c_str()] = hit->second.c_str();
    } else if (function == "WriteRegistry") {
        const std::string name = request["Name"].str();
        g_host->settings[name] = request[name.c_str()].str();
    } else if (function == "List" && first == "Races") {
        list({"Krell", "Vex", "Oomi"});
    } else if (function == "List" && first == "Turns") {
        for (int turn = 1; turn <= 13; ++turn)
            request[number(std::to_string(turn).c_str()).c_str()] = "t";
    } else if (function == "Selection" && first == "51467") {
        list({"Krell", "Vex"});
    } else if (function == "Selection" && first == "51691") {
        list({second == "From" ? "Reds" : "Vex"});
    } else if (function == "Get") {
        const Entries planet = {{"Turn", "10"},     {"Name", "Terra"}, {"Num", "23"},  {"Size", "1000"},
                                {"Population", "500"}, {"Industry", "300"}, {"Resource", "2"}, {"MAT", "10"},
                                {"COL", "5"},       {"CAP", "20"},     {"Productivity", "40"}, {"Production", "Capital"}};
        for (const auto& [key, value] : planet)
            request[key.c_str()] = number(value.c_str()).c_str();
    }
    request["LastError"] = "";
}

void HostCallback(CMapStringToString* request)
{
    switch (g_host->kind) {
    case HostKind::Normal:
        return AnswerNormally(*request, [](const char* n) { return std::string(n); });
    case HostKind::GarbageAnswers:
        return AnswerNormally(*request, [](const char*) { return g_host->garbage; });
    case HostKind::Busy:
        (*request)["LastError"] = "Busy";
        return;
    case HostKind::Failing:
        (*request)["LastError"] = "Out of order";
        return;
    case HostKind::Silent:
        return;
    case HostKind::Clearing:
        request->RemoveAll();
        return;
    }
}

// ---- The entry points and the maps they are given

// A plug-in library, loaded as a host loads it: an entry point is found by the name the compiler
// gives the free function first, and by its bare name second.
class Library {
public:
    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library()
    {
        if (m_handle)
            ::dlclose(m_handle);
    }

    bool Open(const std::string& path)
    {
        m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        return m_handle != nullptr;
    }
    // arguments: the decorated form of the parameter list.
    template <class F>
    F Find(const std::string& name, const char* arguments) const
    {
        const std::string decorated = "_Z" + std::to_string(name.size()) + name + arguments;
        void* address = ::dlsym(m_handle, decorated.c_str());
        return reinterpret_cast<F>(address ? address : ::dlsym(m_handle, name.c_str()));
    }

private:
    void* m_handle = nullptr;
};

constexpr const char kNoArguments[] = "v";
constexpr const char kMapArgument[] = "R18CMapStringToString";
constexpr const char kMapAndRowArguments[] = "R18CMapStringToStringR12CStringArray";

using Call = std::function<void(const Library&, CMapStringToString&)>;

struct EntryPoint {
    const char* name;
    Call call;
    // Each base holds every key the entry point reads, with ordinary values; the variants leave
    // keys out and put garbage in them. "<tree>", "<item>" and "<callback>" stand for the
    // addresses of the moment.
    std::vector<Entries> bases;
};

// Rows of a host table, for the entry points that take one.
const std::vector<std::vector<std::string>>& Rows()
{
    static const std::vector<std::vector<std::string>> rows = {
        std::vector<std::string>(20, ""), {}, std::vector<std::string>(9, ""), std::vector<std::string>(20, "x")};
    return rows;
}

template <class F>
Call WithRows(const char* name)
{
    return [name](const Library& library, CMapStringToString& map) {
        const F entry = library.Find<F>(name, kMapAndRowArguments);
        if (!entry)
            return;
        int index = 0;
        for (const auto& cells : Rows()) {
            CStringArray row;
            row.SetSize(int(cells.size()));
            for (size_t i = 0; i < cells.size(); ++i)
                row[int(i)] = cells[i].c_str();
            if (!cells.empty())
                row[0] = index++ % 2 ? std::string(40000, 'K').c_str() : "Krell";
            CMapStringToString copy = map;
            entry(copy, row);
        }
    };
}

Call WithMap(const char* name)
{
    return [name](const Library& library, CMapStringToString& map) {
        if (const auto entry = library.Find<void (*)(CMapStringToString&)>(name, kMapArgument))
            entry(map);
    };
}

Call Plain(const char* name)
{
    return [name](const Library& library, CMapStringToString&) {
        if (const auto entry = library.Find<void (*)()>(name, kNoArguments))
            entry();
    };
}

using RowEntry = void (*)(CMapStringToString&, CStringArray&);
using FilterEntry = int (*)(CMapStringToString&, CStringArray&);

const Entries kContext = {{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "10"}};

Entries With(Entries base, const Entries& more)
{
    for (const auto& [key, value] : more)
        base[key] = value;
    return base;
}

// Every entry point but OnInitialize, which each run calls on its own. The pacts of the host
// folder's file are still there for the race table, the functions and the commands; the events
// that may drop expired pacts come last. A planet is selected before its view's commands.
std::vector<EntryPoint> EntryPoints()
{
    const Entries planet = {{"GameName", "Nova"}, {"Owner", "Krell"}, {"Turn", "10"},      {"Name", "Terra"},
                            {"Num", "23"},        {"Size", "1000"},   {"Population", "500"}, {"Industry", "300"},
                            {"Resource", "2"},    {"MAT", "10"},      {"COL", "5"},        {"CAP", "20"},
                            {"Production", "Capital"}, {"Productivity", "40"}};
    std::vector<Entries> commands;
    for (const char* command : {"Sign treaty", "Break treaty"})
        for (const char* view : {"51467", "1", "51691"})
            commands.push_back(With(kContext, {{"Command", command}, {"SID", view}}));
    commands.push_back(With(kContext, {{"Command", "Pact warnings"}, {"SID", "51467"}}));
    commands.push_back(With(kContext, {{"Command", "Growthmark"}, {"SID", "1"}}));
    std::vector<Entries> functions;
    for (const auto& [function, count] : {std::pair{"GetPact", "1"}, std::pair{"GetPactEx", "2"}})
        functions.push_back(With(kContext, {{"FuncName", function}, {"Parameters.Count", count},
                                            {"Parameter.1", "Krell"}, {"Parameter.2", "Reds"}}));
    return {
        {"OnLoad", Plain("OnLoad"), {{}}},
        {"OnAbout", WithMap("OnAbout"), {{}}},
        {"OnActivate", WithMap("OnActivate"), {{{"GameName", "Nova"}, {"RaceName", "Reds"}}}},
        {"OnTableProcessor", WithRows<RowEntry>("OnTableProcessor"), {With(kContext, {{"ID", "13"}})}},
        {"OnTableFilter", WithRows<FilterEntry>("OnTableFilter"), {With(kContext, {{"ID", "13"}})}},
        {"OnCallFunction", WithRows<RowEntry>("OnCallFunction"), functions},
        {"OnPlanetChanged", WithMap("OnPlanetChanged"), {planet}},
        {"OnDataChanged", WithMap("OnDataChanged"), {kContext}},
        {"OnUserCommand", WithMap("OnUserCommand"), commands},
        {"CreateConfig", WithMap("CreateConfig"), {With(kContext, {{"TreeCtrl", "<tree>"}, {"Item", "<item>"}})}},
        {"OnOK", WithMap("OnOK"), {kContext}},
        {"OnTurnChanged", WithMap("OnTurnChanged"), {kContext}},
        {"OnGamesListModified", WithMap("OnGamesListModified"),
         {{{"Count", "2"}, {"Game.1", "Nova"}, {"Race.1", "Reds"}, {"Game.2", "Alpha"}, {"Race.2", "Zorg"}}}},
        {"OnReportLoaded", WithMap("OnReportLoaded"), {kContext}},
        {"OnClose", Plain("OnClose"), {{}}},
    };
}

// ---- One run, in a child process

enum class Phase { BeforeInitialize, AfterInitialize };

struct Run {
    const char* plugin;
    HostKind host;
    int garbage = -1;  // the garbage value a GarbageAnswers host uses
    std::string Name() const
    {
        static const char* hosts[] = {"Normal", "GarbageAnswers", "Busy", "Failing", "Silent", "Clearing"};
        return std::string(plugin) + "_" + hosts[int(host)] + (garbage >= 0 ? std::to_string(garbage) : "");
    }
};

void PrintTo(const Run& run, std::ostream* out) { *out << run.Name(); }

// A run that has not ended by then holds a call that does not return. It is far beyond what any
// run takes, even under the sanitizers; it only keeps a hang from holding the test program.
constexpr unsigned kHangSeconds = 180;

// Shared with the parent: the call under way and how many were made.
struct Note {
    long calls;
    char current[480];
};

class Session {
public:
    Session(const Run& run, Note& note) : m_run(run), m_note(note)
    {
        m_host.kind = run.host;
        if (run.garbage >= 0)
            m_host.garbage = Garbage()[size_t(run.garbage)];
        m_host.settings = {{"Allyledger\\Conditions", "1"},
                           {"Allyledger\\Conditions\\0", "N"},
                           {"Allyledger\\Conditions\\0\\string", "Non-aggression"}};
        g_host = &m_host;
        m_frame = new CMDIFrameWnd;
        m_frame->Create(nullptr, "Host");
        hostApp.m_pMainWnd = m_frame;
        m_frame->ShowWindow(SW_SHOW);
    }
    ~Session()
    {
        CloseSettingsWindow();
        m_frame->DestroyWindow();
        hostApp.m_pMainWnd = nullptr;
    }

    bool Load(const std::string& path) { return m_library.Open(path); }

    void Initialize()
    {
        CMapStringToString map = InitMap();
        Record("OnInitialize", map);
        WithMap("OnInitialize")(m_library, map);
        Settle();
    }

    // Every variant of every entry point; garbage values only where the host answers at once.
    void CallEverything(Phase phase)
    {
        const bool garbage = std::getenv("ENTRY_POINTS_FULL") || phase == Phase::BeforeInitialize ||
                             m_run.host == HostKind::Normal || m_run.host == HostKind::GarbageAnswers ||
                             m_run.host == HostKind::Silent || m_run.host == HostKind::Clearing;
        for (const EntryPoint& entry : EntryPoints())
            for (const Entries& base : entry.bases)
                ForEachVariant(base, garbage, [&](const Entries& map, bool whole) {
                    Call(entry, map, whole && phase == Phase::AfterInitialize);
                });
    }

    // OnInitialize once more with every subset of its keys, and with garbage in them.
    void InitializeAgain()
    {
        Entries base;
        InitMap().ForEach([&](const CString& k, const CString& v) { base[k.str()] = v.str(); });
        ForEachVariant(base, true, [&](const Entries& entries, bool) {
            CMapStringToString map = MapOf(entries);
            Record("OnInitialize", map);
            WithMap("OnInitialize")(m_library, map);
            Settle();
        });
    }

private:
    template <class F>
    static void ForEachVariant(const Entries& base, bool garbage, F each)
    {
        std::vector<std::string> keys;
        for (const auto& [key, value] : base)
            keys.push_back(key);
        for (unsigned long left = 0; left < (1ul << keys.size()); ++left) {
            Entries map = base;
            for (size_t k = 0; k < keys.size(); ++k)
                if (left & (1ul << k))
                    map.erase(keys[k]);
            each(map, left == 0);
        }
        if (!garbage)
            return;
        for (const std::string& key : keys)
            for (const std::string& value : Garbage()) {
                if (IsAddressKey(key) && !ReadsAsNoAddress(value))
                    continue;
                Entries map = base;
                map[key] = value;
                each(map, false);
            }
    }

    void Call(const EntryPoint& entry, const Entries& entries, bool confirm)
    {
        CMapStringToString map = MapOf(entries);
        auto& driver = platform::Automation::Instance();
        // The whole map of a command is confirmed, so that the command goes all the way.
        if (confirm && entries.count("Command")) {
            if (entries.at("Command") == "Sign treaty")
                driver.ClickButton(IDOK);
            if (entries.at("Command") == "Break treaty")
                driver.QueueMessageBoxAnswer(IDYES);
        }
        Record(entry.name, map);
        entry.call(m_library, map);
        Settle();
        if (std::string(entry.name) == "CreateConfig")
            CloseSettingsWindow();
    }

    // Delivers what the call left queued and closes the windows it opened, so that the next
    // call starts from the host's main frame alone.
    void Settle()
    {
        auto& driver = platform::Automation::Instance();
        driver.RunUntilIdle();
        while (driver.PendingMessageBoxAnswers() > 0)
            platform::ShowMessageBox(nullptr, "left over", "harness", MB_OK);
        for (HWND child; (child = ::GetWindow(m_frame->m_hWndMDIClient, GW_CHILD));) {
            ::SendMessage(child, WM_CLOSE, 0, 0);
            driver.RunUntilIdle();
            if (::IsWindow(child))
                ::DestroyWindow(child);
        }
        driver.ClearLog();
    }

    CMapStringToString MapOf(const Entries& entries)
    {
        if (entries.count("TreeCtrl") || entries.count("Item"))
            OpenSettingsWindow();
        CMapStringToString map;
        for (const auto& [key, value] : entries) {
            std::string text = value;
            if (value == "<tree>")
                text = std::to_string(reinterpret_cast<intptr_t>(m_tree));
            else if (value == "<item>")
                text = std::to_string(reinterpret_cast<intptr_t>(m_plugins));
            else if (value == "<callback>")
                text = std::to_string(reinterpret_cast<intptr_t>(&HostCallback));
            map[key.c_str()] = text.c_str();
        }
        return map;
    }

    CMapStringToString InitMap()
    {
        return MapOf({{"MainFrame", "4711"}, {"DataManager", "<callback>"}, {"EventMask", "65535"},
                      {"MainFramePtr", std::to_string(reinterpret_cast<intptr_t>(m_frame))}});
    }

    // The host's settings window with its tree, made anew for each call that gets it.
    void OpenSettingsWindow()
    {
        CloseSettingsWindow();
        m_settingsWindow = new CWnd;
        m_settingsWindow->CreateEx(0, nullptr, "Settings", WS_POPUP | WS_CAPTION, 80, 60, 560, 360, nullptr, nullptr);
        m_tree = new CTreeCtrl;
        m_tree->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 330), m_settingsWindow, 100);
        m_plugins = m_tree->InsertItem("Plug-ins");
    }
    void CloseSettingsWindow()
    {
        if (!m_settingsWindow)
            return;
        m_settingsWindow->DestroyWindow();
        delete m_tree;
        delete m_settingsWindow;
        m_tree = nullptr;
        m_settingsWindow = nullptr;
    }

    void Record(const char* entry, const CMapStringToString& map)
    {
        std::string text = std::string(entry) + " {";
        map.ForEach([&](const CString& k, const CString& v) {
            text += " " + k.str() + "=" + (v.GetLength() > 24 ? v.str().substr(0, 24) + "..." : v.str());
        });
        text += " }";
        ++m_note.calls;
        std::snprintf(m_note.current, sizeof m_note.current, "%s", text.c_str());
    }

    const Run& m_run;
    Note& m_note;
    Host m_host;
    Library m_library;
    CMDIFrameWnd* m_frame = nullptr;
    CWnd* m_settingsWindow = nullptr;
    CTreeCtrl* m_tree = nullptr;
    HTREEITEM m_plugins = nullptr;
};

// A host folder with a pact file, in which the plug-in runs.
fs::path MakeHostFolder()
{
    const fs::path home = fs::temp_directory_path() / ("entry-points-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "PLUGINS");
    std::ofstream(home / "PLUGINS" / "Allyledger.ini") << "@Nova/Reds\r\nKrell,1,20,N\r\nVex,5,12,\r\n\r\n";
    return home;
}

int RunChild(const Run& run, Note& note)
{
    const fs::path home = MakeHostFolder();
    const fs::path previous = fs::current_path();
    fs::current_path(home);
    {
        Session session(run, note);
        if (!session.Load(std::string(PLUGIN_DIR) + "/lib" + run.plugin + ".so"))
            return 2;
        if (run.host == HostKind::Normal)
            session.CallEverything(Phase::BeforeInitialize);
        session.Initialize();
        session.CallEverything(Phase::AfterInitialize);
        session.InitializeAgain();
    }
    platform::Automation::Instance().Reset();
    fs::current_path(previous);
    fs::remove_all(home);
    return 0;
}

class EntryPointsTest : public ::testing::TestWithParam<Run> {};

TEST_P(EntryPointsTest, EveryCallReturnsWithoutHarm)
{
    void* shared = ::mmap(nullptr, sizeof(Note), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Note& note = *new (shared) Note{};
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(kHangSeconds);
        std::exit(RunChild(GetParam(), note));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string ending = !WIFSIGNALED(status)          ? "exit " + std::to_string(WEXITSTATUS(status))
                               : WTERMSIG(status) == SIGALRM ? "no return within " + std::to_string(kHangSeconds) + " s"
                                                             : "signal " + std::to_string(WTERMSIG(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << ending << " after " << note.calls << " calls, during " << note.current;
    std::printf("%ld calls in %.2f s\n", note.calls, seconds);
    ::munmap(shared, sizeof(Note));
}

std::vector<Run> Runs()
{
    std::vector<Run> runs;
    for (const char* plugin : {"Allyledger", "Growthmark"}) {
        for (HostKind host : {HostKind::Normal, HostKind::Busy, HostKind::Failing, HostKind::Silent, HostKind::Clearing})
            runs.push_back({plugin, host});
        for (int g = 0; g < int(Garbage().size()); ++g)
            runs.push_back({plugin, HostKind::GarbageAnswers, g});
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Hosts, EntryPointsTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<Run>& info) { return info.param.Name(); });

} // namespace
