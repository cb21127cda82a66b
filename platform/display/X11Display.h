// The X11 display backend: every shown top-level window of the window system becomes an X window
// on an X server, painted from the window's pixels (the changed part only), and the person's
// pointer, wheel, keys, focus and window-manager requests come back as the window system's own
// input. The screen metrics follow the X screen while it is in use. The window system itself
// stays as it is; tests never use this.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../gdi/DeviceScale.h"
#include "../win/Display.h"

namespace platform {

struct X11DisplayStats {
    // Bytes of pixels sent to the X server, and how many images carried them.
    unsigned long long bytesSent = 0;
    unsigned long long imagesSent = 0;
    // The part of those bytes that went through shared memory rather than the connection, and
    // the copies of pixels the server made within windows.
    unsigned long long sharedBytes = 0;
    unsigned long long copies = 0;
};

class PLATFORM_API X11Display : public DisplayBackend {
public:
    // Connects to the X server named (DISPLAY when empty); null with a reason when it cannot.
    // Windows show at `scale`, or else at the scale the desktop asks for (GDK_SCALE, else the
    // Xft.dpi resource as the server held it at connect; a later change applies at the next
    // start); the screen's scale is set to it before any window shows.
    static std::unique_ptr<X11Display> Open(const std::string& name, std::string* error,
                                            std::optional<DeviceScale> scale = std::nullopt);
    ~X11Display() override;

    void Update() override;
    BOOL TakeInput() override;
    int WaitDescriptor() const override;
    int MillisecondsToNextTimer() const override;
    BOOL WaitForInput(int milliseconds) override;
    void Watch(int descriptor, std::function<void()> ready) override;
    void WatchWanting(int descriptor, std::function<WatchWants()> wants) override;
    BOOL WaitsForOtherProgram() const override;
    BOOL BeginFrameDrag(HWND hwnd, int hit, CPoint screenPoint) override;
    void CursorChanged(HCURSOR cursor) override;
    void MenuShown(HWND popup) override;

    // Text exchanged with other programs: the clipboard and drag and drop.
    void ClipboardChanged() override;
    void ClipboardWanted(UINT format) override;
    std::optional<BOOL> ClipboardOffers(UINT format) override;
    void PrimaryChanged() override;
    void PrimaryWanted() override;
    void DragBegan(const std::shared_ptr<DataStore>& data, DWORD allowed) override;
    BOOL DragOutside(CPoint screenPoint, DWORD keyState) override;
    DWORD DragEnded(BOOL dropped) override;

    BOOL Gone() const override;
    // The name of the display, as the server gives it (":1", "host:0.0").
    std::string Name() const;

    const X11DisplayStats& Stats() const;
    void ResetStats();
    // The X window that shows a top-level window, or 0.
    unsigned long WindowOf(HWND hwnd) const;

private:
    struct State;
    explicit X11Display(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// Whether this build can show windows on X at all.
PLATFORM_API bool X11DisplayAvailable();

} // namespace platform
