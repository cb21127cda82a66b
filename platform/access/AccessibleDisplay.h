// A display with assistive technology beside it: every call goes to the display it wraps, and
// while accessibility is on the accessibility bus is served from the same wait, and before each
// wait the bus is told what the last input changed. Nothing here knows X; any backend serves.
//
// Accessibility is on when the desktop says so (the session bus's accessibility status, watched
// while the program runs) or when the user forces it. While it is off, the program is not on the
// accessibility bus and pays for nothing but the watch; without a session bus there is no watch.
#pragma once

#include <memory>
#include <string>

#include "../win/Display.h"
#include "AccessEvents.h"

namespace platform::access {

class AccessStatus;
class AccessBus;

enum class AccessMode { Auto, On, Off };

// The mode an environment value asks for: "1", "on", "yes" force accessibility on; "0", "off",
// "no" keep the program off the bus, status watch included; anything else (or none) follows
// the desktop.
PLATFORM_API AccessMode AccessModeFrom(const char* value);

class PLATFORM_API AccessibleDisplay : public ForwardingDisplay {
public:
    AccessibleDisplay(DisplayBackend& display, AccessMode mode);
    ~AccessibleDisplay() override;

    // Whether the program is on the accessibility bus now.
    bool Joined() const;

    BOOL WaitForInput(int milliseconds) override;

private:
    // Joins or leaves the accessibility bus as the mode and the status say.
    void Follow();
    void Join();
    void Leave();

    AccessMode m_mode;
    std::unique_ptr<AccessStatus> m_status;
    std::unique_ptr<AccessBus> m_bus;
    int m_statusDescriptor = -1;
    int m_busDescriptor = -1;
    EventTracker m_events;
    bool m_announced = false;
};

} // namespace platform::access
