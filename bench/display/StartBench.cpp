/*
 * Measures how long each contender takes, from launch until its table's pixels are on a virtual X
 * server, when it is reached through a Relay on a display number of its own that counts bytes and
 * round trips and can delay traffic. For each mix of shared memory on or off and each delay,
 * RunSetting starts the server and the relay. Learn then launches each contender once to record
 * its settled table as a Picture. Measure launches it options.runs more times, polling with Probe
 * until Picture::Shows matches, and reads the relay's counters and /proc memory figures at that
 * instant. The screen is cleared to black after every start, and PrintRow reduces each contender's
 * shown runs to a median and range.
 */
#include "StartBench.h"

#include <X11/Xlib.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "LiveSession.h"
#include "Probe.h"
#include "Relay.h"

namespace livebench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Gives the fractional milliseconds of a steady-clock span, so short starts keep their
// sub-millisecond part.
double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What a program is started as, and how it says where its table is once it shows.
struct Contender {
    std::string name;
    // Chooses both how Started launches the program and whether TableArea must ask for the area or
    // only read it.
    bool isRefhost = false;
    std::string program;
    std::string plugins;    // refhost's plug-in folder
    // When non-empty, Started puts `env LD_LIBRARY_PATH=...` in front of the program's command
    // line.
    std::string libraries;  // where an earlier build's libplatform is, when it is one
};

// A program started for one measure: refhost in a home of its own, a peer as it is.
class Started {
public:
    // A refhost gets a fresh mkdtemp home holding a settings file and a start script, passed as
    // its last argument; a peer only gets DISPLAY set to the relayed display. On failure `error`
    // is set and false is returned; a mkdtemp failure returns before m_home is set, so the
    // destructor removes nothing.
    bool Start(const Contender& who, const StartOptions& options, const std::string& display, std::string& error)
    {
        m_refhost = who.isRefhost;
        std::vector<std::string> argv;
        if (who.isRefhost) {
            // mkdtemp rewrites the trailing XXXXXX in place, so the template has to be a writable
            // array and not a pointer to a literal.
            char folder[] = "/tmp/bench-start.XXXXXX";
            if (!mkdtemp(folder)) {
                error = "cannot make a home folder";
                return false;
            }
            m_home = folder;
            // The projection's stored turn count; the settings page stops at 50, the store does not.
            std::ofstream(m_home + "/refhost.settings") << "Growthmark\\\\row=9999\n";
            // The start script loads options.games, selects planet 17 and runs Growthmark, so the
            // table shows with no input from the benchmark.
            std::ofstream(m_home + "/start.txt") << "load-games " << options.games << "\nselect-planet 17\ncommand Growthmark\n";
            argv = {who.program, "--display", display, "--home", m_home, "--plugins", who.plugins, m_home + "/start.txt"};
            // An earlier build finds its own library before the one its path names.
            if (!who.libraries.empty())
                argv.insert(argv.begin(), {"env", "LD_LIBRARY_PATH=" + who.libraries});
        } else {
            argv = {"env", "DISPLAY=" + display, who.program};
        }
        return m_child.Start(argv, "", true, error);
    }
    ~Started()
    {
        // Stop comes before the home folder is removed, so the program has quit before its files
        // go.
        Stop();
        if (!m_home.empty())
            fs::remove_all(m_home);
    }
    pid_t Id() const { return m_child.Id(); }

    // Where the table is, as the program tells it: refhost when asked, a peer by itself.
    std::optional<Area> TableArea()
    {
        // Only refhost needs to be asked; a peer prints its area line unprompted, so for a peer
        // nothing is written and the lines are just read.
        if (m_refhost) {
            const std::string ask = "table-area\necho area-told\n";
            if (write(m_child.Input(), ask.data(), ask.size()) != ssize_t(ask.size()))
                return std::nullopt;
        }
        std::string line;
        // Reads the child's output line by line, skipping every line that does not parse, until
        // one yields all four numbers; nullopt once ReadLine gives up.
        while (m_child.ReadLine(line, 60s)) {
            Area a;
            if (std::sscanf(line.c_str(), "table area at (%d,%d), %d x %d", &a.x, &a.y, &a.width, &a.height) == 4)
                return a;
        }
        return std::nullopt;
    }

    void Stop()
    {
        // refhost is asked to quit through its input; a peer, or a refhost with no input open, is
        // sent SIGTERM. Either way m_child.Stop() follows. The `(void)!` only silences the
        // unused-result warning on write.
        if (m_refhost && m_child.Input() >= 0) {
            const char quit[] = "quit\n";
            (void)!write(m_child.Input(), quit, sizeof quit - 1);
        } else if (m_child.Id() > 0) {
            kill(m_child.Id(), SIGTERM);
        }
        m_child.Stop();
    }

private:
    Child m_child;
    bool m_refhost = false;
    std::string m_home;
};

// The table as the program's first start left it: a few rows looked at often, the whole of it
// once they agree.
struct Picture {
    Area area;
    std::vector<uint32_t> pixels;
    std::vector<int> sampleRows;

    // Checks the twelve sample rows first, since a one-row grab is cheap, and returns false at the
    // first row that differs. Only when all of them agree is the whole area grabbed and compared,
    // so a table that is still being drawn costs little per poll.
    bool Shows(Probe& probe) const
    {
        for (const int y : sampleRows) {
            const std::vector<uint32_t> row = probe.Grab(Area{area.x, area.y + y, area.width, 1});
            // pixels holds the area row by row, so row y starts at y * width. For example, y = 60
            // and width 800 give offset 48,000.
            if (!std::equal(row.begin(), row.end(), pixels.begin() + std::ptrdiff_t(y) * area.width))
                return false;
        }
        return probe.Grab(area) == pixels;
    }
};

struct Figures {
    // A start left at -1 did not show within 60 s; Each leaves such starts out of every median,
    // and the waits printout skips them.
    double milliseconds = -1;  // -1: never shown
    uint64_t roundTrips = 0;
    uint64_t bytes = 0;
    long rssKb = 0, anonKb = 0, fileKb = 0, shmemKb = 0;
    std::map<int, uint64_t> waits;
};

// Finds the first line of /proc/<pid>/status that begins with `field` (rfind at position 0 tests
// for a prefix) and parses the number after the colon; atol skips the padding. For example,
// "VmRSS:     51234 kB" gives 51234. Returns 0 when the field or the file is missing.
long StatusKb(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field) + 1);
    return 0;
}

// What holds a process's resident memory: its mappings by what they map (a library, a font, the
// heap, anonymous memory), largest first.
std::vector<std::pair<std::string, long>> ResidentByMapping(pid_t pid)
{
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::map<std::string, long> kb;
    std::string name;
    for (std::string line; std::getline(smaps, line);) {
        // In smaps a mapping's header line starts with its hex address range, and its detail lines
        // start with a field name. Field names such as "AnonHugePages:" also begin with a hex
        // letter but contain no '-', so find returns npos and the second test rejects them.
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode;
            fields >> range >> perms >> offset >> device >> inode;
            name.clear();
            // The rest of the header after the five fixed fields is the mapped path or a bracketed
            // name; it is empty for plain anonymous memory.
            std::getline(fields >> std::ws, name);
            // Keeping only the file name makes the several mappings of one library (code, data,
            // read-only) add up under a single key.
            name = name.empty() ? "[anonymous]" : fs::path(name).filename().string();
            if (name.rfind("SYSV", 0) == 0)
                name = "[shared memory segment]";
        } else if (line.rfind("Rss:", 0) == 0) {
            // Each Rss line belongs to the most recent header, so its kB are added to that
            // mapping's name; the +4 skips "Rss:".
            kb[name] += std::atol(line.c_str() + 4);
        }
    }
    std::vector<std::pair<std::string, long>> sorted(kb.begin(), kb.end());
    // Orders by resident kB, largest first, so Measure's top-16 printout shows the biggest
    // holders.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

// The names of requests a program may wait on: the core ones by number, the extensions' as the
// server numbered them.
std::map<int, std::string> RequestNames(const std::string& display)
{
    // Core request opcodes are fixed by the X protocol; 0 is no request and names the connection
    // set-up, as Relay counts it.
    std::map<int, std::string> names = {
        {0, "connection set-up"}, {3, "GetWindowAttributes"}, {14, "GetGeometry"}, {15, "QueryTree"},
        {16, "InternAtom"}, {17, "GetAtomName"}, {20, "GetProperty"}, {23, "GetSelectionOwner"},
        {26, "GrabPointer"}, {31, "GrabKeyboard"}, {38, "QueryPointer"}, {40, "TranslateCoordinates"},
        {43, "GetInputFocus (a sync)"}, {44, "QueryKeymap"}, {47, "QueryFont"}, {49, "ListFonts"}, {50, "ListFontsWithInfo"},
        {73, "GetImage"}, {84, "AllocColor"}, {97, "QueryBestSize"}, {98, "QueryExtension"},
        {99, "ListExtensions"}, {101, "GetKeyboardMapping"}, {103, "GetKeyboardControl"},
        {106, "GetPointerControl"}, {119, "GetModifierMapping"},
    };
    // Without a connection only the core names are returned, and the waits on extensions then
    // print as bare numbers.
    Display* d = XOpenDisplay(display.c_str());
    if (!d)
        return names;
    int count = 0;
    char** extensions = XListExtensions(d, &count);
    for (int i = 0; i < count; ++i) {
        int major = 0, event = 0, error = 0;
        // The server picks each extension's major opcode, so it has to be asked at run time;
        // names[major] then matches what Relay records as the request's major opcode.
        if (XQueryExtension(d, extensions[i], &major, &event, &error))
            names[major] = extensions[i];
    }
    XFreeExtensionList(extensions);
    XCloseDisplay(d);
    return names;
}

// Paints the root window black and waits for the server with XSync, so the previous start's table
// is gone before the next start. Otherwise Measure's first check would see it and skip the run.
void ClearScreen(const std::string& display)
{
    if (Display* d = XOpenDisplay(display.c_str())) {
        XSetWindowBackground(d, DefaultRootWindow(d), BlackPixel(d, DefaultScreen(d)));
        XClearWindow(d, DefaultRootWindow(d));
        XSync(d, False);
        XCloseDisplay(d);
    }
}

// The first start: where the table is and what it shows once it has settled.
std::optional<Picture> Learn(const Contender& who, const StartOptions& options, const std::string& relayed, Probe& probe)
{
    Started started;
    std::string error;
    if (!started.Start(who, options, relayed, error)) {
        std::fprintf(stderr, "bench_live: %s: %s\n", who.name.c_str(), error.c_str());
        return std::nullopt;
    }
    // A missing area or one with no width or height fails Learn, and RunSetting then gives up the
    // whole setting.
    const std::optional<Area> area = started.TableArea();
    if (!area || area->width <= 0 || area->height <= 0) {
        std::fprintf(stderr, "bench_live: %s told no table area\n", who.name.c_str());
        return std::nullopt;
    }
    Picture picture;
    picture.area = *area;
    picture.pixels = probe.Grab(*area);
    // Grabs every 50 ms until the table has stayed the same for one second, or until 30 s have
    // passed in all. Each change restarts the one-second window, and the last grab becomes the
    // reference. For example, changes at 0.2 s and 0.9 s end the loop at about 1.9 s.
    for (auto since = Clock::now(), start = since; Clock::now() - since < 1s && Clock::now() - start < 30s;) {
        std::this_thread::sleep_for(50ms);
        std::vector<uint32_t> now = probe.Grab(*area);
        if (now != picture.pixels) {
            picture.pixels = std::move(now);
            since = Clock::now();
        }
    }
    // Twelve rows, each in the middle of one twelfth of the height. For height 480 they are 20,
    // 60, 100, ... 460; the largest, 23/24 of the height, is always inside the area.
    for (int i = 0; i < 12; ++i)
        picture.sampleRows.push_back(area->height * (2 * i + 1) / 24);
    return picture;
}

Figures Measure(const Contender& who, const StartOptions& options, const std::string& relayed, Relay& relay,
                Probe& probe, const Picture& picture, bool memory)
{
    Figures f;
    // A table already on screen would give a time of about zero, so the run is left unmeasured
    // (milliseconds stays -1).
    if (picture.Shows(probe)) {
        std::fprintf(stderr, "bench_live: the screen shows %s's table before it started\n", who.name.c_str());
        return f;
    }
    Started started;
    std::string error;
    // Resetting just before the launch makes the relay's counts cover only this start. `begun` is
    // taken before Start, so the launch itself is timed.
    relay.Reset();
    const Clock::time_point begun = Clock::now();
    if (!started.Start(who, options, relayed, error)) {
        std::fprintf(stderr, "bench_live: %s: %s\n", who.name.c_str(), error.c_str());
        return f;
    }
    // Polls every 2 ms for at most 60 s. All figures are read at the first match, while the
    // process still runs, so memory and relay counts are as of the moment the table showed.
    while (Clock::now() - begun < 60s) {
        if (picture.Shows(probe)) {
            f.milliseconds = Milliseconds(Clock::now() - begun);
            f.roundTrips = relay.RoundTrips();
            f.bytes = relay.ToServer();
            f.waits = relay.RoundTripsByRequest();
            f.rssKb = StatusKb(started.Id(), "VmRSS:");
            f.anonKb = StatusKb(started.Id(), "RssAnon:");
            f.fileKb = StatusKb(started.Id(), "RssFile:");
            f.shmemKb = StatusKb(started.Id(), "RssShmem:");
            if (memory) {
                std::printf("    %s's resident memory when shown, %ld kB (anonymous %ld, files %ld, shared memory %ld), by "
                            "mapping:\n",
                            who.name.c_str(), f.rssKb, f.anonKb, f.fileKb, f.shmemKb);
                const auto held = ResidentByMapping(started.Id());
                // At most the sixteen largest mappings are printed.
                for (std::size_t i = 0; i < held.size() && i < 16; ++i)
                    std::printf("      %7ld kB  %s\n", held[i].second, held[i].first.c_str());
            }
            break;
        }
        std::this_thread::sleep_for(2ms);
    }
    started.Stop();
    return f;
}

// Takes its vector by value so the caller's order is kept. Empty gives -1; an even count averages
// the middle two, e.g. {4, 1, 3, 2} sorts to 1 2 3 4 and gives 2.5.
double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

template <typename Get>
std::vector<double> Each(const std::vector<Figures>& all, Get get)
{
    // Only starts that showed are collected, so a run that timed out adds neither its -1 nor its
    // zero counts.
    std::vector<double> values;
    for (const Figures& f : all)
        if (f.milliseconds >= 0)
            values.push_back(double(get(f)));
    return values;
}

// Prints one column per contender: "median (least-most)" built with the row's format, or "never
// shown" when no start of that contender showed.
void PrintRow(const char* what, const std::vector<Contender>& who, const std::vector<std::vector<Figures>>& figures,
              const std::function<double(const Figures&)>& get, const char* format)
{
    std::printf("  %-44s", what);
    for (std::size_t i = 0; i < who.size(); ++i) {
        const std::vector<double> values = Each(figures[i], get);
        if (values.empty()) {
            std::printf(" %18s", "never shown");
            continue;
        }
        char text[64];
        std::snprintf(text, sizeof text, format, Median(values), *std::min_element(values.begin(), values.end()),
                      *std::max_element(values.begin(), values.end()));
        std::printf(" %18s", text);
    }
    std::printf("\n");
}

bool RunSetting(const StartOptions& options, const std::vector<Contender>& who, bool shared, int delay)
{
    VirtualServer server;
    std::string error;
    if (!server.Start("1280x1024", shared, error)) {
        std::fprintf(stderr, "bench_live: %s\n", error.c_str());
        return false;
    }
    // Clients are told ":N" for the relay's display, so their traffic is counted and delayed.
    // Probe, RequestNames and ClearScreen use server.Name() directly, so their own requests never
    // reach the counts. A negative number fails the setting.
    const int relayedNumber = server.FreeNumber();
    Relay relay;
    if (relayedNumber < 0 || !relay.Start(VirtualServer::SocketOf(relayedNumber), server.Socket(), error,
                                          std::chrono::milliseconds(delay))) {
        std::fprintf(stderr, "bench_live: %s\n", error.c_str());
        return false;
    }
    const std::string relayed = ":" + std::to_string(relayedNumber);
    Probe probe(server.Name());
    const std::map<int, std::string> names = RequestNames(server.Name());
    std::printf("%s, %d ms each way (a %d ms round trip): from the start until the table is shown, %d starts each\n",
                shared ? "MIT-SHM on" : "MIT-SHM off (pixels through the connection)", delay, 2 * delay, options.runs);
    std::fflush(stdout);
    // Every contender's reference picture is learned before any start is timed, each with the
    // screen cleared afterwards.
    std::vector<Picture> pictures;
    for (const Contender& c : who) {
        std::optional<Picture> picture = Learn(c, options, relayed, probe);
        if (!picture)
            return false;
        pictures.push_back(std::move(*picture));
        ClearScreen(server.Name());
    }
    std::vector<std::vector<Figures>> figures(who.size());
    // Runs are interleaved: each round starts every contender once, in turn, rather than all runs
    // of one contender in a row.
    for (int run = 0; run < options.runs; ++run)
        for (std::size_t i = 0; i < who.size(); ++i) {
            // The by-mapping memory breakdown is printed only once per setting, on refhost's last
            // run.
            const bool tellMemory = options.memory && who[i].isRefhost && run == options.runs - 1;
            figures[i].push_back(Measure(who[i], options, relayed, relay, probe, pictures[i], tellMemory));
            ClearScreen(server.Name());
        }
    std::printf("  %-44s", "median (least to most)");
    for (const Contender& c : who)
        std::printf(" %18s", c.name.c_str());
    std::printf("\n");
    PrintRow("time until shown, ms", who, figures, [](const Figures& f) { return f.milliseconds; }, "%.0f (%.0f-%.0f)");
    PrintRow("round trips waited for", who, figures, [](const Figures& f) { return double(f.roundTrips); },
             "%.0f (%.0f-%.0f)");
    PrintRow("bytes sent to the server, MB", who, figures, [](const Figures& f) { return double(f.bytes) / 1e6; },
             "%.2f (%.2f-%.2f)");
    PrintRow("resident memory (VmRSS), MB", who, figures, [](const Figures& f) { return double(f.rssKb) / 1024; },
             "%.1f (%.1f-%.1f)");
    PrintRow("  of it shared files (RssFile), MB", who, figures, [](const Figures& f) { return double(f.fileKb) / 1024; },
             "%.1f (%.1f-%.1f)");
    for (std::size_t i = 0; i < who.size(); ++i) {
        // The waits shown come from the last run only, and only if that run showed.
        if (figures[i].empty() || figures[i].back().milliseconds < 0)
            continue;
        std::printf("  %s waited on:", who[i].name.c_str());
        for (const auto& [request, count] : figures[i].back().waits) {
            const auto name = names.find(request);
            // Opcodes with no name are printed as their number.
            std::printf(" %s %llu;", name != names.end() ? name->second.c_str() : std::to_string(request).c_str(),
                        (unsigned long long)count);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
    return true;
}

} // namespace

bool RunStarts(const StartOptions& options)
{
    // refhost always comes first; the earlier build takes its program, plug-ins and library folder
    // from options.before.
    std::vector<Contender> who = {{"refhost", true, options.refhost, options.plugins, ""}};
    if (!options.before.empty())
        who.push_back({"refhost before", true, options.before + "/bin/refhost", options.before + "/PLUGINS", options.before + "/bin"});
    for (const auto& [name, file] : {std::pair{"Qt5 QTableView", "peer_qt_table"}, {"FLTK Fl_Table", "peer_fltk_table"}}) {
        const fs::path program = fs::path(options.peerFolder) / file;
        // A peer joins only when peers are enabled and its program exists in peerFolder.
        if (options.peers && fs::exists(program))
            who.push_back({name, false, program.string(), "", ""});
    }
    // Still one or two contenders means no peer program was found.
    if (options.peers && who.size() == (options.before.empty() ? 1u : 2u))
        std::printf("(no peer programs beside the benchmark, refhost alone: bash scripts/bench-start.sh installs and builds them)\n");
    bool ok = true;
    for (const bool shared : options.sharedMemory)
        for (const int delay : options.delays)
            ok = RunSetting(options, who, shared, delay) && ok;
    return ok;
}

} // namespace livebench
