// A display without a screen, for a session served to assistive technology where there is no X
// display: the windows stay in the window system and nothing is shown; the input is what the
// watched descriptors bring (the prompt, the accessibility bus), and loops wait for it as they
// do on a display instead of ending when their queued input runs out; timers follow the real
// clock.
#pragma once

#include "../win/Display.h"
#include "WaitSet.h"

namespace platform {

class PLATFORM_API HeadlessDisplay : public DisplayBackend {
public:
    HeadlessDisplay();
    ~HeadlessDisplay() override;

    void Update() override {}
    BOOL TakeInput() override;
    int WaitDescriptor() const override { return -1; }
    int MillisecondsToNextTimer() const override;
    BOOL WaitForInput(int milliseconds) override;
    void Watch(int descriptor, std::function<void()> ready) override;
    void WatchWanting(int descriptor, std::function<WatchWants()> wants) override;

private:
    RealTimeClock m_clock;
    WaitSet m_waits;
};

} // namespace platform
