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

class PLATFORM_API AccessibleDisplay : public DisplayBackend {
public:
    AccessibleDisplay(DisplayBackend& display, AccessMode mode);
    ~AccessibleDisplay() override;

    // Whether the program is on the accessibility bus now.
    bool Joined() const;

    void Update() override { m_display.Update(); }
    BOOL TakeInput() override { return m_display.TakeInput(); }
    int WaitDescriptor() const override { return m_display.WaitDescriptor(); }
    int MillisecondsToNextTimer() const override { return m_display.MillisecondsToNextTimer(); }
    BOOL WaitForInput(int milliseconds) override;
    BOOL Gone() const override { return m_display.Gone(); }
    void Watch(int descriptor, std::function<void()> ready) override { m_display.Watch(descriptor, std::move(ready)); }
    BOOL BeginFrameDrag(HWND hwnd, int hit, CPoint screenPoint) override { return m_display.BeginFrameDrag(hwnd, hit, screenPoint); }
    void CursorChanged(HCURSOR cursor) override { m_display.CursorChanged(cursor); }
    void MenuShown(HWND popup) override { m_display.MenuShown(popup); }
    void ClipboardChanged() override { m_display.ClipboardChanged(); }
    void ClipboardWanted(UINT format) override { m_display.ClipboardWanted(format); }
    std::optional<BOOL> ClipboardOffers(UINT format) override { return m_display.ClipboardOffers(format); }
    void DragBegan(const std::shared_ptr<DataStore>& data, DWORD allowed) override { m_display.DragBegan(data, allowed); }
    BOOL DragOutside(CPoint screenPoint, DWORD keyState) override { return m_display.DragOutside(screenPoint, keyState); }
    DWORD DragEnded(BOOL dropped) override { return m_display.DragEnded(dropped); }

private:
    // Joins or leaves the accessibility bus as the mode and the status say.
    void Follow();
    void Join();
    void Leave();

    DisplayBackend& m_display;
    AccessMode m_mode;
    std::unique_ptr<AccessStatus> m_status;
    std::unique_ptr<AccessBus> m_bus;
    int m_statusDescriptor = -1;
    int m_busDescriptor = -1;
    EventTracker m_events;
};

} // namespace platform::access
