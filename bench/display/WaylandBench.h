// The live benchmark's Wayland mode: the projection window natively on a headless Wayland
// compositor (sway), and the same program on the same compositor through XWayland, side by side
// in one run: the latency from an input event (the compositor's virtual pointer and keyboard) to
// the changed pixels on the compositor's output (its screen copies, which wait for damage) for a
// wheel notch and a typed digit; the bytes a notch writes natively against the band it uncovers;
// and the native window's frames, bytes and processor time while it idles.
#pragma once

#include <string>

namespace livebench {

struct WaylandBenchOptions {
    std::string program; // this program, which serves the projection with --serve/--serve-wayland
    int turns = 9999;
    int events = 60;
    int idleSeconds = 10;
};

bool RunWaylandBench(const WaylandBenchOptions& options);

} // namespace livebench
