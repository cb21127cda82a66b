// Index: the compositor (headless sway with XWayland, as an unprivileged user when run as root);
// the probe (the compositor's virtual pointer and keyboard, and its screen copies); the
// measurements; the run.
#include "WaylandBench.h"
#include "LiveSession.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace livebench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The headless output's size, written into the sway config and used as the extent for absolute
// pointer motion, so x and y are output pixels.
constexpr int kWidth = 1280, kHeight = 800;
// The compositor's user when the benchmark runs as root (sway refuses root): nobody.
constexpr uid_t kUnprivileged = 65534;

// Gives the fractional milliseconds of a steady-clock span.
double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// --- The compositor ---

class Compositor {
public:
    // Makes a scratch folder with a runtime folder and a sway config, forks sway, then polls for
    // its Wayland socket and for the file holding XWayland's display. On success it sets
    // XDG_RUNTIME_DIR and WAYLAND_DISPLAY in this process, which Probe::Connect's
    // wl_display_connect(nullptr) and later children rely on. On failure it returns nullptr with
    // `error` set.
    static std::unique_ptr<Compositor> Start(std::string& error)
    {
        std::unique_ptr<Compositor> c(new Compositor);
        char folder[] = "/tmp/bench-wayland-XXXXXX";
        if (!mkdtemp(folder)) {
            error = "no scratch folder";
            return nullptr;
        }
        c->m_folder = folder;
        // mkdtemp creates the folder as 0700; opening it up lets the unprivileged compositor user
        // reach the config inside it.
        chmod(folder, 0755);
        c->runtime = c->m_folder + "/runtime";
        // The runtime folder stays 0700 but is handed to the compositor's user when run as root,
        // since sway creates its sockets there.
        mkdir(c->runtime.c_str(), 0700);
        const bool root = getuid() == 0;
        if (root && chown(c->runtime.c_str(), kUnprivileged, kUnprivileged) != 0) {
            error = "cannot give the runtime folder to the compositor's user";
            return nullptr;
        }
        // Every window tiles at the output's corner; XWayland's display is written down for the
        // X client.
        const std::string config = c->m_folder + "/sway.config";
        // The exec line makes sway's own session write its $DISPLAY, XWayland's display name, to
        // runtime/x-display, which the second polling loop reads.
        std::ofstream(config) << "output HEADLESS-1 resolution " << kWidth << 'x' << kHeight << " scale 1\n"
                              << "xwayland enable\ndefault_border none\ndefault_floating_border none\n"
                              << "exec sh -c 'printf %s \"$DISPLAY\" >" << c->runtime << "/x-display'\n";
        chmod(config.c_str(), 0644);
        c->m_pid = fork();
        if (c->m_pid == 0) {
            // The compositor is sent SIGTERM if the benchmark dies, so no headless sway is left
            // running.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int log = open((c->m_folder + "/sway.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, 1);
            dup2(log, 2);
            // The order is needed: groups and gid must be dropped while the process is still root,
            // since after setuid it can no longer change them. Exit status 126 marks a failed
            // drop, and 127 a failed exec.
            if (root && (setgroups(0, nullptr) != 0 || setgid(kUnprivileged) != 0 || setuid(kUnprivileged) != 0))
                _exit(126);
            setenv("XDG_RUNTIME_DIR", c->runtime.c_str(), 1);
            setenv("WLR_BACKENDS", "headless", 1);
            setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
            setenv("WLR_RENDERER", "pixman", 1);
            // Clearing these keeps sway from attaching to any session the benchmark itself runs
            // in.
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            execlp("sway", "sway", "-c", config.c_str(), nullptr);
            _exit(127);
        }
        // Polls up to 400 × 50 ms = 20 s for a "wayland-N" entry. Names with a dot, such as the
        // ".lock" file beside the socket, are skipped.
        for (int i = 0; i < 400 && c->waylandName.empty(); ++i) {
            for (const auto& entry : std::filesystem::directory_iterator(c->runtime, std::filesystem::directory_options::skip_permission_denied)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos)
                    c->waylandName = name;
            }
            std::this_thread::sleep_for(50ms);
        }
        // A further wait of up to 20 s for the file the exec line writes.
        for (int i = 0; i < 400 && c->xDisplay.empty(); ++i) {
            std::ifstream(c->runtime + "/x-display") >> c->xDisplay;
            std::this_thread::sleep_for(50ms);
        }
        if (c->waylandName.empty() || c->xDisplay.empty()) {
            error = "sway did not start (bash scripts/deps.sh sway xwayland installs it); its log is " + c->m_folder + "/sway.log";
            // The folder is kept so the log named in the error can still be read; the destructor
            // then removes nothing.
            c->m_keep = true;
            return nullptr;
        }
        setenv("XDG_RUNTIME_DIR", c->runtime.c_str(), 1);
        setenv("WAYLAND_DISPLAY", c->waylandName.c_str(), 1);
        return c;
    }
    ~Compositor()
    {
        // Terminates and reaps sway before the scratch folder is removed.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_keep) {
            std::error_code error;
            std::filesystem::remove_all(m_folder, error);
        }
    }

    std::string runtime, waylandName, xDisplay;

private:
    Compositor() = default;
    std::string m_folder;
    pid_t m_pid = -1;
    bool m_keep = false;
};

// --- The probe: input through the compositor's virtual devices, pixels through its screen
// copies ---

class Probe {
public:
    // One roundtrip delivers the registry's globals to OnGlobal; all six must then be bound. The
    // virtual pointer and keyboard are then created on the seat, the keyboard is given its keymap,
    // and a final roundtrip makes the compositor process all of this before any input is sent.
    bool Connect(std::string& error)
    {
        m_display = wl_display_connect(nullptr);
        if (!m_display) {
            error = "the probe cannot reach the compositor";
            return false;
        }
        wl_registry* registry = wl_display_get_registry(m_display);
        // Globals that are removed are ignored; the probe keeps what it bound.
        static const wl_registry_listener listener = {OnGlobal, [](void*, wl_registry*, uint32_t) {}};
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip(m_display);
        if (!m_seat || !m_output || !m_shm || !m_copies || !m_pointers || !m_keyboards) {
            error = "the compositor lacks a virtual pointer, a virtual keyboard or screen copies";
            return false;
        }
        m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_pointers, m_seat);
        m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_keyboards, m_seat);
        if (!GiveKeymap()) {
            error = "no keymap for the virtual keyboard";
            return false;
        }
        return wl_display_roundtrip(m_display) >= 0;
    }
    ~Probe()
    {
        if (m_buffer)
            wl_buffer_destroy(m_buffer);
        if (m_pixels)
            munmap(m_pixels, m_bytes);
        if (m_display)
            wl_display_disconnect(m_display);
    }

    void MoveTo(int x, int y)
    {
        // Absolute motion within a kWidth × kHeight extent, so (x, y) are output pixels.
        zwlr_virtual_pointer_v1_motion_absolute(m_pointer, Now(), uint32_t(x), uint32_t(y), kWidth, kHeight);
        zwlr_virtual_pointer_v1_frame(m_pointer);
        wl_display_flush(m_display);
    }
    void Click()
    {
        // Press and release each end in a frame, so they arrive as two separate pointer events.
        for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
            zwlr_virtual_pointer_v1_button(m_pointer, Now(), BTN_LEFT, state);
            zwlr_virtual_pointer_v1_frame(m_pointer);
        }
        wl_display_flush(m_display);
    }
    void Notch()
    {
        zwlr_virtual_pointer_v1_axis_source(m_pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
        // One discrete wheel step downward: an axis value of 15 with a discrete count of 1,
        // preceded by the wheel source.
        zwlr_virtual_pointer_v1_axis_discrete(m_pointer, Now(), WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(15), 1);
        zwlr_virtual_pointer_v1_frame(m_pointer);
        wl_display_flush(m_display);
    }
    void Key(uint32_t evdev)
    {
        // evdev codes from linux/input-event-codes.h; the key is pressed and released at once.
        zwp_virtual_keyboard_v1_key(m_keyboard, Now(), evdev, WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_key(m_keyboard, Now(), evdev, WL_KEYBOARD_KEY_STATE_RELEASED);
        wl_display_flush(m_display);
    }

    // Copies the output once it has changed since the last copy, waiting at most `wait`: when
    // the copy was made, or nothing when the output did not change in that time.
    std::optional<Clock::time_point> NextChange(Clock::duration wait)
    {
        // `frame` lives on the stack and is the listener's data, so it must be destroyed before
        // returning, which happens on every path below. copy_with_damage in OnBuffer asks the
        // compositor to copy only once the output has changed, which is what makes a ready event
        // mean a change.
        Frame frame;
        frame.frame = zwlr_screencopy_manager_v1_capture_output(m_copies, 0, m_output);
        // The listener table is built once and shared by every copy; the per-copy state is passed
        // as the data pointer.
        static const zwlr_screencopy_frame_v1_listener listener = [] {
            zwlr_screencopy_frame_v1_listener l{};
            l.buffer = OnBuffer;
            l.flags = [](void*, zwlr_screencopy_frame_v1*, uint32_t) {};
            l.ready = OnReady;
            l.failed = OnFailed;
            l.damage = [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {};
            return l;
        }();
        frame.probe = this;
        zwlr_screencopy_frame_v1_add_listener(frame.frame, &listener, &frame);
        const Clock::time_point until = Clock::now() + wait;
        // Dispatches until the copy is ready, fails or the deadline passes; a dispatch error stops
        // waiting and counts as no change.
        while (!frame.ready && !frame.failed && Clock::now() < until)
            if (!DispatchUntil(until))
                break;
        zwlr_screencopy_frame_v1_destroy(frame.frame);
        wl_display_flush(m_display);
        if (!frame.ready)
            return std::nullopt;
        return frame.at;
    }
    // Waits until the output has not changed for `quiet`.
    void Quiet(Clock::duration quiet = 150ms)
    {
        // Ends at the first wait of `quiet` that sees no change, but after at most 200 changes, so
        // a screen that never rests cannot hold it forever.
        for (int i = 0; i < 200 && NextChange(quiet); ++i) {
        }
    }

private:
    struct Frame {
        Probe* probe = nullptr;
        zwlr_screencopy_frame_v1* frame = nullptr;
        bool ready = false, failed = false;
        Clock::time_point at;
    };

    // A millisecond timestamp cut to 32 bits, as the virtual-device requests take; it wraps after
    // about 49 days.
    static uint32_t Now()
    {
        return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
    }
    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
    {
        auto* p = static_cast<Probe*>(data);
        const std::string what(interface);
        // Binds at the lower of the advertised version and the highest the probe uses.
        const auto bind = [&](const wl_interface* i, uint32_t most) { return wl_registry_bind(registry, name, i, std::min(version, most)); };
        // Only the first seat and the first output are bound; those are the ones used for the
        // virtual devices and the copies.
        if (what == wl_seat_interface.name && !p->m_seat)
            p->m_seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
        else if (what == wl_output_interface.name && !p->m_output)
            p->m_output = static_cast<wl_output*>(bind(&wl_output_interface, 1));
        else if (what == wl_shm_interface.name)
            p->m_shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
        else if (what == zwlr_screencopy_manager_v1_interface.name)
            p->m_copies = static_cast<zwlr_screencopy_manager_v1*>(bind(&zwlr_screencopy_manager_v1_interface, 2));
        else if (what == zwlr_virtual_pointer_manager_v1_interface.name)
            p->m_pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(bind(&zwlr_virtual_pointer_manager_v1_interface, 1));
        else if (what == zwp_virtual_keyboard_manager_v1_interface.name)
            p->m_keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    }
    // The copy goes into a buffer of the size and format the compositor names, made once.
    static void OnBuffer(void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width, uint32_t height,
                         uint32_t stride)
    {
        auto* f = static_cast<Frame*>(data);
        Probe* p = f->probe;
        // The shared-memory buffer is made on the first copy and reused by every later one.
        if (!p->m_buffer) {
            // Size is stride times height; for example, a 1280-wide output at 4 bytes per pixel
            // with stride 5120 and height 800 needs 4,096,000 bytes.
            p->m_bytes = std::size_t(stride) * height;
            const int fd = memfd_create("bench-copy", MFD_CLOEXEC);
            if (fd < 0 || ftruncate(fd, off_t(p->m_bytes)) != 0) {
                f->failed = true;
                return;
            }
            p->m_pixels = mmap(nullptr, p->m_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            wl_shm_pool* pool = wl_shm_create_pool(p->m_shm, fd, int32_t(p->m_bytes));
            p->m_buffer = wl_shm_pool_create_buffer(pool, 0, int32_t(width), int32_t(height), int32_t(stride), format);
            // Once the buffer exists, the pool and the file descriptor are no longer needed; the
            // buffer and m_pixels' mapping keep the memory.
            wl_shm_pool_destroy(pool);
            close(fd);
        }
        zwlr_screencopy_frame_v1_copy_with_damage(frame, p->m_buffer);
        wl_display_flush(p->m_display);
    }
    static void OnReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t)
    {
        auto* f = static_cast<Frame*>(data);
        f->ready = true;
        // The change's time is when the ready event is dispatched here, which is what Measure
        // subtracts from.
        f->at = Clock::now();
    }
    static void OnFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<Frame*>(data)->failed = true; }

    bool DispatchUntil(Clock::time_point until)
    {
        // prepare_read fails while events are still queued, so those are dispatched first. After
        // it succeeds, each path must either read_events or cancel_read, and both are covered
        // below.
        while (wl_display_prepare_read(m_display) != 0)
            if (wl_display_dispatch_pending(m_display) < 0)
                return false;
        wl_display_flush(m_display);
        // Milliseconds left until `until`, clamped at 0 so a passed deadline polls without
        // blocking.
        const int left = std::max<int>(0, int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count()));
        pollfd ready{wl_display_get_fd(m_display), POLLIN, 0};
        if (poll(&ready, 1, left) > 0) {
            if (wl_display_read_events(m_display) < 0)
                return false;
        } else {
            wl_display_cancel_read(m_display);
        }
        return wl_display_dispatch_pending(m_display) >= 0;
    }
    bool GiveKeymap()
    {
        // Compiles a US-layout keymap and sends its text through a memfd. The size includes the
        // terminating NUL. If any step fails, false is returned and Connect fails.
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        xkb_rule_names names{};
        names.layout = "us";
        xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
        bool given = false;
        if (text) {
            const std::size_t size = std::strlen(text) + 1;
            const int fd = memfd_create("bench-keymap", MFD_CLOEXEC);
            if (fd >= 0 && write(fd, text, size) == ssize_t(size)) {
                zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
                given = true;
            }
            if (fd >= 0)
                close(fd);
            std::free(text);
        }
        if (keymap)
            xkb_keymap_unref(keymap);
        if (context)
            xkb_context_unref(context);
        return given;
    }

    wl_display* m_display = nullptr;
    wl_seat* m_seat = nullptr;
    wl_output* m_output = nullptr;
    wl_shm* m_shm = nullptr;
    zwlr_screencopy_manager_v1* m_copies = nullptr;
    zwlr_virtual_pointer_manager_v1* m_pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* m_keyboards = nullptr;
    zwlr_virtual_pointer_v1* m_pointer = nullptr;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
    wl_buffer* m_buffer = nullptr;
    void* m_pixels = nullptr;
    std::size_t m_bytes = 0;
};

// --- The measurements ---

struct Spread {
    double least = 0, median = 0, most = 0;
    int count = 0, missed = 0;
};

// Sorts the times for least, median and most; count covers only the events that changed the
// screen, and `missed` the rest. Empty times leave all three at 0.
Spread SpreadOf(std::vector<double> times, int missed)
{
    Spread s;
    s.missed = missed;
    std::sort(times.begin(), times.end());
    s.count = int(times.size());
    if (!times.empty()) {
        s.least = times.front();
        s.most = times.back();
        s.median = times.size() % 2 ? times[times.size() / 2] : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    }
    return s;
}

// Gives an event and follows the output's changes until it has rested for a while: the time of
// the last change is when the event's whole change was on the screen.
std::optional<double> Measure(Probe& probe, const std::function<void()>& give)
{
    // Quiet first, so earlier changes are not timed. The first change may take up to 3 s. After
    // it, each further change must follow within 150 ms, and the time of the last one is the
    // result. For example, changes at +12 ms and +30 ms with none after give 30 ms; no change at
    // all gives nullopt.
    probe.Quiet();
    const Clock::time_point sent = Clock::now();
    give();
    std::optional<Clock::time_point> last;
    for (auto change = probe.NextChange(3s); change; change = probe.NextChange(150ms))
        last = change;
    if (!last)
        return std::nullopt;
    return Milliseconds(*last - sent);
}

struct Where {
    int tableX = 0, tableY = 0, tableWidth = 0, tableHeight = 0, firstRow = 1;
    int cellX = 0, cellY = 0, cellWidth = 0, cellHeight = 0; // an addition cell below the first row
};

// Asks the host for the table's area and row range (all six fields must parse), then for the cell
// three rows below the first row in column 1. For example, firstRow 1 asks "cell 4 1". Either
// answer missing gives nullopt.
std::optional<Where> Look(HostLink& host)
{
    Where w;
    int last = 0;
    bool table = false, cell = false;
    for (const std::string& line : host.Run({"table-area"}))
        table = table || std::sscanf(line.c_str(), "table area at (%d,%d), %d x %d, rows %d to %d", &w.tableX, &w.tableY,
                                     &w.tableWidth, &w.tableHeight, &w.firstRow, &last) == 6;
    for (const std::string& line : host.Run({"cell " + std::to_string(w.firstRow + 3) + " 1"})) {
        int row = 0, col = 0;
        cell = cell || std::sscanf(line.c_str(), "cell %d,%d at (%d,%d), %d x %d", &row, &col, &w.cellX, &w.cellY,
                                   &w.cellWidth, &w.cellHeight) == 6;
    }
    if (!table || !cell)
        return std::nullopt;
    return w;
}

struct Figures {
    Spread notches, digits;
    double notchBytes = -1, band = 0;
    unsigned long long idleFrames = 0, idleBytes = 0;
    double idleSeconds = 0;
};

// Fields are read after the last ')', since the process name inside the parentheses may hold
// spaces; close+2 starts at field 3. Fields 14 and 15 are user and system time in clock ticks. For
// example, 180 + 70 ticks at 100 ticks per second give 2.5 s.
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

// One window: the projection served natively or through XWayland, tiled at the output's corner.
std::optional<Figures> MeasureWindow(const WaylandBenchOptions& options, Probe& probe, bool native, const std::string& xDisplay)
{
    HostLink host;
    std::string error;
    std::vector<std::string> argv;
    // XWayland takes clients of its own user only: run as root, the X client runs as that user.
    if (!native && getuid() == 0)
        argv = {"setpriv", "--reuid=" + std::to_string(kUnprivileged), "--regid=" + std::to_string(kUnprivileged), "--clear-groups"};
    // The native run serves on Wayland; the other serves as an X client on XWayland's display.
    // Both take the turn count.
    const std::vector<std::string> serve = native ? std::vector<std::string>{options.program, "--serve-wayland", "", "--turns", std::to_string(options.turns)}
                                                  : std::vector<std::string>{options.program, "--serve", xDisplay, "--turns", std::to_string(options.turns)};
    argv.insert(argv.end(), serve.begin(), serve.end());
    if (!host.Start(argv, error)) {
        std::fprintf(stderr, "bench_live: %s\n", error.c_str());
        return std::nullopt;
    }
    // The window takes the compositor's size at map: it is looked at once it rests.
    probe.Quiet(300ms);
    std::optional<Where> where = Look(host);
    if (!where) {
        std::fprintf(stderr, "bench_live: the projection window did not open %s\n", native ? "natively" : "on XWayland");
        return std::nullopt;
    }
    Figures f;
    // A click on the addition cell gives the table the keys; the first digit opens the editor.
    probe.MoveTo(where->cellX, where->cellY);
    probe.Click();
    probe.Quiet();
    probe.Key(KEY_1);
    std::vector<double> digits;
    int missed = 0;
    static const uint32_t digitKeys[] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
    // Each event types the next digit; the backspace that follows undoes it outside the timing, so
    // the cell does not grow from event to event. An event that changed nothing counts as missed.
    for (int i = 0; i < options.events; ++i) {
        if (const auto ms = Measure(probe, [&] { probe.Key(digitKeys[i % 10]); }))
            digits.push_back(*ms);
        else
            ++missed;
        probe.Key(KEY_BACKSPACE);
    }
    // Enter ends the editing before the wheel is measured.
    probe.Key(KEY_ENTER);
    f.digits = SpreadOf(digits, missed);

    // The pointer rests at the table's centre so that the wheel notches scroll the table.
    probe.MoveTo(where->tableX + where->tableWidth / 2, where->tableY + where->tableHeight / 2);
    std::vector<double> notches, written;
    missed = 0;
    for (int i = 0; i < options.events; ++i) {
        // The host's stats are reset before each notch and read after it, so each byte figure
        // covers one notch. Only the native run reports them.
        host.Run({"display-stats reset"});
        if (const auto ms = Measure(probe, [&] { probe.Notch(); }))
            notches.push_back(*ms);
        else
            ++missed;
        if (native)
            for (const std::string& line : host.Run({"display-stats"})) {
                unsigned long long bytes = 0;
                if (std::sscanf(line.c_str(), "display: %llu bytes", &bytes) == 1)
                    written.push_back(double(bytes));
            }
    }
    f.notches = SpreadOf(notches, missed);
    if (!written.empty())
        f.notchBytes = SpreadOf(written, 0).median;
    // The rows uncovered by one notch, at 4 bytes per pixel: for example, cells 20 high in a table
    // 1000 wide give 3 × 20 × 1000 × 4 = 240,000 bytes.
    f.band = 3.0 * where->cellHeight * where->tableWidth * 4;

    // Native only: once the screen rests, stats are reset and the processor time used while
    // nothing is sent is taken over idleSeconds; then the frames and bytes drawn in that time are
    // read.
    if (native) {
        probe.Quiet(300ms);
        host.Run({"display-stats reset"});
        const double start = ProcessorSeconds(host.Process());
        std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
        f.idleSeconds = ProcessorSeconds(host.Process()) - start;
        for (const std::string& line : host.Run({"display-stats"}))
            std::sscanf(line.c_str(), "display: %llu bytes in %llu frame", &f.idleBytes, &f.idleFrames);
    }
    return f;
}

void PrintSpread(const char* what, const Spread& s)
{
    // The note is added when any event changed no pixels within the wait.
    std::printf("  %-30s median %7.2f ms, min %7.2f, max %7.2f over %d events%s\n", what, s.median, s.least, s.most, s.count,
                s.missed ? " (some never changed the pixels)" : "");
}

} // namespace

bool RunWaylandBench(const WaylandBenchOptions& options)
{
    std::string error;
    // The compositor must start first, since it sets WAYLAND_DISPLAY, which the probe's connection
    // reads. Declared after it, the probe is destroyed before the compositor.
    auto compositor = Compositor::Start(error);
    Probe probe;
    if (!compositor || !probe.Connect(error)) {
        std::fprintf(stderr, "bench_live: %s\n", error.c_str());
        return false;
    }
    std::printf("Wayland: headless sway %d x %d, %d turns, the window tiled at the output's corner; XWayland at %s\n", kWidth,
                kHeight, options.turns, compositor->xDisplay.c_str());
    std::fflush(stdout);
    // The native window is measured first, then the XWayland one, one after the other with the
    // same probe.
    const auto native = MeasureWindow(options, probe, true, compositor->xDisplay);
    const auto guest = MeasureWindow(options, probe, false, compositor->xDisplay);
    if (!native || !guest)
        return false;
    std::printf("  wheel notch (3 rows), natively: %.0f bytes of new pixels written (median); the band it uncovered is "
                "%.0f bytes (%.2f x the band)\n",
                native->notchBytes, native->band, native->notchBytes / native->band);
    PrintSpread("wheel notch, native:", native->notches);
    PrintSpread("wheel notch, XWayland:", guest->notches);
    PrintSpread("digit typed, native:", native->digits);
    PrintSpread("digit typed, XWayland:", guest->digits);
    std::printf("  idle natively with the window shown: %llu frames, %llu bytes, %.2f s of processor time in %d s\n",
                native->idleFrames, native->idleBytes, native->idleSeconds, options.idleSeconds);
    std::fflush(stdout);
    return true;
}

} // namespace livebench
