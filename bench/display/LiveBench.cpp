// The live display's costs, measured on a virtual X server with a projection of many turns in a
// window of the size a projection window opens at in refhost's default main frame (567 x 409 in
// 768 x 576), once with the server's MIT-SHM extension switched off (pixels go through the
// connection, as to a remote display) and once with it on:
// - the bytes a wheel notch makes the program send the server (counted by a relay in front of
//   the server), against the pixel bytes of the band the notch uncovers;
// - the time from an input event given with XTest to the changed pixels being readable from the
//   server (polled with XGetImage until they stop changing): a wheel notch, a click on a turn, a
//   digit typed into the cell editor; minimum, median and maximum;
// - the processor time the program takes while its window is shown and nothing happens;
// - and, on a short projection, the click on a turn again, to show whether its time grows with
//   the turns after it.
// The projection window is this program itself, started again with --serve: refhost holds its
// stored turn count within the settings page's 50. Not a test: it prints its figures and gates
// nothing. Run it by hand or from the live check (--delay holds the relay's each direction back):
//   build/bin/bench_live [--turns N] [--short-turns N] [--events N] [--idle SECONDS] [--shm on|off|both] [--delay MS]
// With --start it measures programs' starts instead (StartBench.h):
//   build/bin/bench_live --start RUNS [--delay MS[,MS...]] [--shm on|off|both] [--memory on|off]
// With --mode wayland it measures the window natively on a Wayland compositor beside the same
// window through XWayland instead (WaylandBench.h).
#include "LiveSession.h"
#include "Probe.h"
#include "ProjectionHost.h"
#include "StartBench.h"
#if LIVE_BENCH_WAYLAND
#include "WaylandBench.h"
#endif

#include <X11/keysym.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace livebench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// "table area at (X,Y), W x H, rows R to S shown"
std::optional<Area> TableArea(const std::vector<std::string>& lines, int* firstRow = nullptr)
{
    for (const std::string& line : lines) {
        Area a;
        int first = 0, last = 0;
        if (std::sscanf(line.c_str(), "table area at (%d,%d), %d x %d, rows %d to %d", &a.x, &a.y, &a.width, &a.height,
                        &first, &last) == 6) {
            if (firstRow)
                *firstRow = first;
            return a;
        }
    }
    return std::nullopt;
}

// "cell R,C at (X,Y), W x H: ...": the cell's rectangle on the screen.
std::optional<Area> CellArea(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        int row = 0, col = 0, x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(line.c_str(), "cell %d,%d at (%d,%d), %d x %d", &row, &col, &x, &y, &w, &h) == 6)
            return Area{x - (w - 1) / 2, y - (h - 1) / 2, w, h};
    }
    return std::nullopt;
}

struct PixelStats {
    unsigned long long bytes = 0, images = 0, shared = 0, copies = 0;
};

PixelStats DisplayStats(const std::vector<std::string>& lines)
{
    PixelStats s;
    for (const std::string& line : lines)
        if (std::sscanf(line.c_str(), "display: %llu bytes in %llu image(s), %llu of them through shared memory; %llu copies",
                        &s.bytes, &s.images, &s.shared, &s.copies) >= 2)
            break;
    return s;
}

// Waits until nothing crosses the relay for `quiet`.
void WaitForQuietWire(const Relay& wire, Clock::duration quiet = 150ms)
{
    uint64_t seen = wire.ToServer() + wire.ToClients();
    for (auto since = Clock::now(); Clock::now() - since < quiet;) {
        std::this_thread::sleep_for(10ms);
        const uint64_t now = wire.ToServer() + wire.ToClients();
        if (now != seen) {
            seen = now;
            since = Clock::now();
        }
    }
}

struct Latency {
    double milliseconds = -1; // -1: the pixels never changed
    int polls = 0;
    double pollMilliseconds = 0;
};

// Gives an event and polls the area until its pixels have stopped changing for a while: the time
// of the last change seen is when the event's whole change was readable.
Latency Measure(Probe& probe, const Area& area, const std::function<void()>& give)
{
    std::vector<uint32_t> shown = probe.Grab(area);
    const Clock::time_point sent = Clock::now();
    give();
    Latency l;
    std::optional<Clock::time_point> lastChange;
    double polling = 0;
    for (;;) {
        const Clock::time_point before = Clock::now();
        std::vector<uint32_t> now = probe.Grab(area);
        const Clock::time_point after = Clock::now();
        polling += Milliseconds(after - before);
        ++l.polls;
        if (now != shown) {
            shown = std::move(now);
            lastChange = after;
        }
        if (lastChange ? after - *lastChange > 150ms : after - sent > 3s)
            break;
    }
    if (lastChange)
        l.milliseconds = Milliseconds(*lastChange - sent);
    l.pollMilliseconds = polling / l.polls;
    return l;
}

struct Spread {
    double least = 0, median = 0, most = 0, poll = 0;
    int count = 0, missed = 0;
};

Spread SpreadOf(const std::vector<Latency>& all)
{
    Spread s;
    std::vector<double> times;
    double polls = 0;
    for (const Latency& l : all) {
        polls += l.pollMilliseconds;
        if (l.milliseconds < 0)
            ++s.missed;
        else
            times.push_back(l.milliseconds);
    }
    std::sort(times.begin(), times.end());
    s.count = int(times.size());
    if (!times.empty()) {
        s.least = times.front();
        s.most = times.back();
        s.median = times.size() % 2 ? times[times.size() / 2] : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    }
    s.poll = all.empty() ? 0 : polls / double(all.size());
    return s;
}

void PrintSpread(const char* what, const Spread& s)
{
    std::printf("  %-34s median %7.2f ms, min %7.2f, max %7.2f over %d events%s (one poll %.2f ms)\n", what, s.median,
                s.least, s.most, s.count, s.missed ? " (some never changed the pixels)" : "", s.poll);
}

// Processor time of a process so far, in seconds.
double ProcessorSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15)
            system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

struct Options {
    SessionOptions session;
    int shortTurns = 50;
    int events = 60;
    int idleSeconds = 10;
    std::vector<bool> sharedMemory{false, true};
};

struct Projection {
    Area table;
    int firstRow = 1;
    int rowHeight = 0;
};

std::optional<Projection> Look(LiveSession& session)
{
    Projection p;
    const auto area = TableArea(session.Run({"table-area"}), &p.firstRow);
    const auto cell = CellArea(session.Run({"cell " + std::to_string(p.firstRow) + " 1"}));
    if (!area || !cell)
        return std::nullopt;
    p.table = *area;
    p.rowHeight = cell->height;
    return p;
}

// Clicks on the pictures of two turns near the top by turns (so that no two clicks make a double
// click), each recomputing every turn after it.
std::vector<Latency> TurnClicks(LiveSession& session, Probe& probe, const Projection& shown, int count)
{
    const auto first = CellArea(session.Run({"cell " + std::to_string(shown.firstRow + 1) + " 0"}));
    const auto second = CellArea(session.Run({"cell " + std::to_string(shown.firstRow + 2) + " 0"}));
    std::vector<Latency> all;
    if (!first || !second)
        return all;
    for (int i = 0; i < count; ++i) {
        const Area& cell = i % 2 ? *second : *first;
        WaitForQuietWire(session.Wire());
        probe.MoveTo(cell.x + cell.width / 2, cell.y + cell.height / 2);
        all.push_back(Measure(probe, shown.table, [&] { probe.Click(1); }));
    }
    return all;
}

// Digits typed into the editor of an addition cell, each taken back with Backspace; the edit
// ends with Return (Escape would close the window).
std::vector<Latency> TypedDigits(LiveSession& session, Probe& probe, const Projection& shown, int count)
{
    const std::string row = std::to_string(shown.firstRow + 3);
    const auto cell = CellArea(session.Run({"cell " + row + " 1"}));
    std::vector<Latency> all;
    if (!cell)
        return all;
    // The editor may stand out of the cell by its frame.
    const Area around{cell->x - 2, cell->y - 2, cell->width + 4, cell->height + 4};
    probe.MoveTo(cell->x + cell->width / 2, cell->y + cell->height / 2);
    probe.Click(1);
    WaitForQuietWire(session.Wire());
    probe.Key(XK_1);
    WaitForQuietWire(session.Wire());
    for (int i = 0; i < count; ++i) {
        all.push_back(Measure(probe, around, [&] { probe.Key(XK_0 + KeySym(i % 10)); }));
        probe.Key(XK_BackSpace);
        WaitForQuietWire(session.Wire());
    }
    probe.Key(XK_Return);
    WaitForQuietWire(session.Wire());
    return all;
}

struct NotchBytes {
    double wire = 0;      // bytes to the server per notch, median
    double pixels = 0;    // pixel bytes the window reported, median
    double copies = 0;
    double band = 0;      // the uncovered band's pixel bytes
    double roundTrips = 0; // the round trips the window waited for, median
};

NotchBytes WheelBytes(LiveSession& session, Probe& probe, const Projection& shown, int count)
{
    probe.MoveTo(shown.table.x + shown.table.width / 2, shown.table.y + shown.table.height / 2);
    std::vector<double> wire, pixels, copies, waits;
    for (int i = 0; i < count; ++i) {
        session.Run({"display-stats reset"});
        WaitForQuietWire(session.Wire());
        const uint64_t before = session.Wire().ToServer();
        const uint64_t waitedBefore = session.Wire().RoundTrips();
        probe.Click(5);
        WaitForQuietWire(session.Wire(), 300ms);
        wire.push_back(double(session.Wire().ToServer() - before));
        waits.push_back(double(session.Wire().RoundTrips() - waitedBefore));
        const PixelStats stats = DisplayStats(session.Run({"display-stats"}));
        pixels.push_back(double(stats.bytes));
        copies.push_back(double(stats.copies));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    NotchBytes n;
    n.wire = median(wire);
    n.roundTrips = median(waits);
    n.pixels = median(pixels);
    n.copies = median(copies);
    n.band = 3.0 * shown.rowHeight * shown.table.width * 4;
    return n;
}

std::vector<Latency> WheelNotches(LiveSession& session, Probe& probe, const Projection& shown, int count)
{
    probe.MoveTo(shown.table.x + shown.table.width / 2, shown.table.y + shown.table.height / 2);
    std::vector<Latency> all;
    for (int i = 0; i < count; ++i) {
        WaitForQuietWire(session.Wire());
        all.push_back(Measure(probe, shown.table, [&] { probe.Click(5); }));
    }
    return all;
}

bool RunLong(const Options& options, bool shared)
{
    SessionOptions o = options.session;
    o.sharedMemory = shared;
    std::string error;
    auto session = LiveSession::Open(o, error);
    if (!session) {
        std::fprintf(stderr, "bench_live: %s\n", error.c_str());
        return false;
    }
    Probe probe(session->ServerDisplay());
    const auto shown = Look(*session);
    if (!probe.Ready() || !shown) {
        std::fprintf(stderr, "bench_live: no XTest on the server, or no table in the projection window\n");
        return false;
    }
    std::printf("%s, %d ms each way: %d turns, table area %d x %d at (%d,%d), rows %d px\n",
                shared ? "MIT-SHM on" : "MIT-SHM off (pixels through the connection)", o.delayMilliseconds, o.turns,
                shown->table.width, shown->table.height, shown->table.x, shown->table.y, shown->rowHeight);
    std::fflush(stdout);
    const Spread turns = SpreadOf(TurnClicks(*session, probe, *shown, options.events));
    const Spread digits = SpreadOf(TypedDigits(*session, probe, *shown, options.events));
    const NotchBytes bytes = WheelBytes(*session, probe, *shown, 20);
    const Spread notches = SpreadOf(WheelNotches(*session, probe, *shown, options.events));
    WaitForQuietWire(session->Wire(), 1s);
    const double start = ProcessorSeconds(session->HostProcess());
    const uint64_t wireBefore = session->Wire().ToServer();
    std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
    const double idle = ProcessorSeconds(session->HostProcess()) - start;
    const uint64_t idleWire = session->Wire().ToServer() - wireBefore;

    std::printf("  wheel notch (3 rows): %.0f bytes to the server (median of 20), %.0f of pixels, %.0f copies, %.0f round "
                "trips waited for;\n"
                "    the uncovered band is %.0f bytes of pixels: %.2f x the band (at most 1.5 x wanted with MIT-SHM off)\n",
                bytes.wire, bytes.pixels, bytes.copies, bytes.roundTrips, bytes.band, bytes.wire / bytes.band);
    PrintSpread("wheel notch, event to pixels:", notches);
    PrintSpread("click on a turn, event to pixels:", turns);
    PrintSpread("digit typed in the editor:", digits);
    std::printf("  idle with the window shown: %.2f s of processor time in %d s (%.1f%%), %llu bytes to the server\n",
                idle, options.idleSeconds, 100.0 * idle / options.idleSeconds, (unsigned long long)idleWire);
    std::fflush(stdout);
    return true;
}

bool RunShort(const Options& options)
{
    SessionOptions o = options.session;
    o.turns = options.shortTurns;
    std::string error;
    auto session = LiveSession::Open(o, error);
    if (!session) {
        std::fprintf(stderr, "bench_live: %s\n", error.c_str());
        return false;
    }
    Probe probe(session->ServerDisplay());
    const auto shown = Look(*session);
    if (!probe.Ready() || !shown)
        return false;
    std::printf("MIT-SHM on: %d turns\n", o.turns);
    PrintSpread("click on a turn, event to pixels:", SpreadOf(TurnClicks(*session, probe, *shown, options.events)));
    std::fflush(stdout);
    return true;
}

} // namespace

} // namespace livebench

namespace {

std::vector<int> Numbers(const std::string& list)
{
    std::vector<int> numbers;
    std::istringstream words(list);
    for (std::string word; std::getline(words, word, ',');)
        numbers.push_back(std::stoi(word));
    return numbers;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace livebench;
    // A child that ends early is reported, not a reason to end here.
    signal(SIGPIPE, SIG_IGN);
    Options options;
    std::error_code error;
    options.session.program = std::filesystem::canonical("/proc/self/exe", error).string();
    const std::filesystem::path folder = std::filesystem::path(options.session.program).parent_path();
    StartOptions start;
    start.refhost = (folder / "refhost").string();
    start.plugins = (folder.parent_path() / "PLUGINS").string();
    start.games = std::string(LIVE_BENCH_SOURCE_FOLDER) + "/examples/games.txt";
    start.peerFolder = folder.string();
    bool starting = false;
    std::string serve, serveWayland, mode = "x11";
    bool servingWayland = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--serve")
            serve = value;
        else if (name == "--serve-wayland") {
            serveWayland = value;
            servingWayland = true;
        } else if (name == "--mode")
            mode = value;
        else if (name == "--turns")
            options.session.turns = std::stoi(value);
        else if (name == "--short-turns")
            options.shortTurns = std::stoi(value);
        else if (name == "--events")
            options.events = std::max(1, std::stoi(value));
        else if (name == "--idle")
            options.idleSeconds = std::max(1, std::stoi(value));
        else if (name == "--shm")
            options.sharedMemory = start.sharedMemory = value == "on"    ? std::vector<bool>{true}
                                                        : value == "off" ? std::vector<bool>{false}
                                                                         : std::vector<bool>{false, true};
        else if (name == "--start")
            starting = true, start.runs = std::max(1, std::stoi(value));
        else if (name == "--delay")
            start.delays = Numbers(value), options.session.delayMilliseconds = start.delays.front();
        else if (name == "--memory")
            start.memory = value != "off";
        else if (name == "--peers")
            start.peers = value != "off";
        else if (name == "--before")
            start.before = value;
        else if (name == "--refhost")
            start.refhost = value;
        else if (name == "--plugins")
            start.plugins = value;
        else if (name == "--games")
            start.games = value;
        else {
            std::fprintf(stderr, "usage: bench_live [--mode x11|wayland] [--turns N] [--short-turns N] [--events N] "
                                 "[--idle SECONDS] [--shm on|off|both] [--delay MS]\n"
                                 "       bench_live --start RUNS [--delay MS[,MS...]] [--shm on|off|both] [--memory on|off] "
                                 "[--peers on|off] [--before FOLDER] [--refhost PROGRAM] [--plugins FOLDER] [--games FILE]\n");
            return 2;
        }
    }
    if (!serve.empty() || servingWayland)
        return ServeProjection(servingWayland ? serveWayland : serve, options.session.turns, servingWayland);
    if (starting)
        return RunStarts(start) ? 0 : 1;
    if (mode == "wayland") {
#if LIVE_BENCH_WAYLAND
        WaylandBenchOptions wayland;
        wayland.program = options.session.program;
        wayland.turns = options.session.turns;
        wayland.events = options.events;
        wayland.idleSeconds = options.idleSeconds;
        return RunWaylandBench(wayland) ? 0 : 1;
#else
        std::fprintf(stderr, "bench_live: this build has no Wayland backend\n");
        return 2;
#endif
    }
    bool ok = true;
    for (bool shared : options.sharedMemory)
        ok = RunLong(options, shared) && ok;
    if (options.shortTurns > 0)
        ok = RunShort(options) && ok;
    return ok ? 0 : 1;
}
