// A build without the Wayland client libraries: no compositor can be reached.
#include "../WaylandDisplay.h"

namespace platform {

struct WaylandDisplay::State {};

// Open always fails here: it writes the reason into error when one is given and returns null, so
// no display of this kind is made.
std::unique_ptr<WaylandDisplay> WaylandDisplay::Open(const std::string&, std::string* error, std::optional<DeviceScale>)
{
    if (error)
        *error = "this build cannot show windows on Wayland (libwayland-client was not found when it was built)";
    return nullptr;
}

WaylandDisplay::WaylandDisplay(std::unique_ptr<State> state) : m_state(std::move(state)) {}
WaylandDisplay::~WaylandDisplay() = default;
// The remaining members answer as a display with nothing to do: no input, -1 for the descriptor
// and the next timer, no other program waited for, and no word on the clipboard's formats.
void WaylandDisplay::Update() {}
BOOL WaylandDisplay::TakeInput() { return FALSE; }
int WaylandDisplay::WaitDescriptor() const { return -1; }
int WaylandDisplay::MillisecondsToNextTimer() const { return -1; }
BOOL WaylandDisplay::WaitForInput(int) { return FALSE; }
void WaylandDisplay::Watch(int, std::function<void()>) {}
void WaylandDisplay::WatchWanting(int, std::function<WatchWants()>) {}
BOOL WaylandDisplay::BeginFrameDrag(HWND, int, CPoint) { return FALSE; }
void WaylandDisplay::CursorChanged(HCURSOR) {}
BOOL WaylandDisplay::Gone() const { return FALSE; }
BOOL WaylandDisplay::WaitsForOtherProgram() const { return FALSE; }
void WaylandDisplay::ClipboardChanged() {}
void WaylandDisplay::ClipboardWanted(UINT) {}
std::optional<BOOL> WaylandDisplay::ClipboardOffers(UINT) { return std::nullopt; }
std::string WaylandDisplay::Name() const { return {}; }
WaylandDisplayStats WaylandDisplay::Stats() const { return {}; }
void WaylandDisplay::ResetStats() {}
// Lets callers know beforehand that Open cannot succeed in this build.
bool WaylandDisplayAvailable() { return false; }

} // namespace platform
