// The Wayland display backend: every shown top-level window of the window system becomes a
// surface on a Wayland compositor, an xdg_toplevel or, for the popups the window system places
// itself, an xdg_popup of the window it belongs to; their pixels go through shared-memory
// buffers, the changed part only, a frame at most for each the compositor asks for; the
// person's pointer, wheel, keys and focus come back as the window system's own input. The
// compositor tells no screen positions: the window system keeps its own, and input on a surface
// is taken to be where the window system has its window. Tests never use this.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "../gdi/DeviceScale.h"
#include "../win/Display.h"

namespace platform {

struct WaylandDisplayStats {
    // Bytes of new pixels written into the buffers the compositor shows, and the frames that
    // carried them.
    unsigned long long bytesWritten = 0;
    unsigned long long frames = 0;
    // Pixels a scroll moved within a buffer (bytes), and the moves: the compositor's copy of a
    // window shows them without new pixels, as the X server's copies do.
    unsigned long long bytesMoved = 0;
    unsigned long long moves = 0;
    // Bytes copied into a buffer that came back from the compositor with an older picture.
    unsigned long long bytesCaughtUp = 0;
};

class PLATFORM_API WaylandDisplay : public DisplayBackend {
public:
    // Connects to the compositor named (WAYLAND_DISPLAY when empty); null with a reason when it
    // cannot. Windows show at `scale`, or else at the scale of the compositor's outputs, which
    // they follow.
    static std::unique_ptr<WaylandDisplay> Open(const std::string& name, std::string* error,
                                                std::optional<DeviceScale> scale = std::nullopt);
    ~WaylandDisplay() override;

    void Update() override;
    BOOL TakeInput() override;
    int WaitDescriptor() const override;
    int MillisecondsToNextTimer() const override;
    BOOL WaitForInput(int milliseconds) override;
    void Watch(int descriptor, std::function<void()> ready) override;
    void WatchWanting(int descriptor, std::function<WatchWants()> wants) override;
    BOOL BeginFrameDrag(HWND hwnd, int hit, CPoint screenPoint) override;
    void CursorChanged(HCURSOR cursor) override;
    BOOL Gone() const override;
    BOOL WaitsForOtherProgram() const override;
    // The compositor tells no screen positions.
    BOOL ScreenPositionsKnown() const override { return FALSE; }
    // The clipboard, the primary selection and drag and drop, shared with other programs through
    // the compositor.
    void ClipboardChanged() override;
    void ClipboardWanted(UINT format) override;
    std::optional<BOOL> ClipboardOffers(UINT format) override;
    void PrimaryChanged() override;
    void PrimaryWanted() override;
    void DragBegan(const std::shared_ptr<DataStore>& data, DWORD allowed) override;
    BOOL DragOutside(CPoint screenPoint, DWORD keyState) override;
    DWORD DragEnded(BOOL dropped) override;

    // The name of the compositor's socket ("wayland-1").
    std::string Name() const;
    WaylandDisplayStats Stats() const;
    void ResetStats();

private:
    struct State;
    explicit WaylandDisplay(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// Whether this build can show windows on Wayland at all.
PLATFORM_API bool WaylandDisplayAvailable();

} // namespace platform
