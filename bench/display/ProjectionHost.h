// The window the live benchmark measures: a projection of any length in a window of the size a
// projection window opens at in refhost, live on an X display, taking a few commands on its
// standard input as refhost does (whose stored turn count stops at the settings page's 50).
#pragma once

#include <string>

namespace livebench {

// Shows the projection on the display named (an X display, or with `wayland` a Wayland
// compositor, empty for WAYLAND_DISPLAY) and serves commands until "quit" or the end of the
// input: "table-area", "cell ROW COL", "display-stats [reset]", "echo TEXT", answered in refhost's
// words. Returns the exit status.
int ServeProjection(const std::string& display, int turns, bool wayland);

} // namespace livebench
