// The measuring connection of the live benchmarks: straight to the X server (never through the
// relay), input given with XTest, pixels read back from the screen.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace livebench {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

class Probe {
public:
    explicit Probe(const std::string& name);
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    bool Ready() const { return m_ready; }

    // The screen's pixels in an area, row by row.
    std::vector<uint32_t> Grab(const Area& a);
    void MoveTo(int x, int y);
    void Click(unsigned button);
    void Key(KeySym key);

private:
    Display* m_display;
    bool m_ready = false;
};

} // namespace livebench
