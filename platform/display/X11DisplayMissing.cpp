// A build without Xlib: no X display can be opened.
#include "X11Display.h"

namespace platform {

// Gives X11Display every member for a build without Xlib. Open always fails, the other members do
// nothing or answer empty (FALSE, -1, 0, nullopt, an empty name), and X11DisplayAvailable answers
// false, so callers link and can ask without an X server.
struct X11Display::State {};

// Always returns null; `error`, when given, carries the reason so the caller can report it.
std::unique_ptr<X11Display> X11Display::Open(const std::string&, std::string* error, std::optional<DeviceScale>)
{
    if (error)
        *error = "this build cannot show windows on X (Xlib was not found when it was built)";
    return nullptr;
}

X11Display::X11Display(std::unique_ptr<State> state) : m_state(std::move(state)) {}
X11Display::~X11Display() = default;
void X11Display::Update() {}
BOOL X11Display::TakeInput() { return FALSE; }
// -1 names no descriptor to wait on.
int X11Display::WaitDescriptor() const { return -1; }
int X11Display::MillisecondsToNextTimer() const { return -1; }
BOOL X11Display::WaitForInput(int) { return FALSE; }
void X11Display::Watch(int, std::function<void()>) {}
void X11Display::WatchWanting(int, std::function<WatchWants()>) {}
BOOL X11Display::BeginFrameDrag(HWND, int, CPoint) { return FALSE; }
void X11Display::CursorChanged(HCURSOR) {}
void X11Display::MenuShown(HWND) {}
void X11Display::ClipboardChanged() {}
void X11Display::ClipboardWanted(UINT) {}
std::optional<BOOL> X11Display::ClipboardOffers(UINT) { return std::nullopt; }
void X11Display::DragBegan(const std::shared_ptr<DataStore>&, DWORD) {}
BOOL X11Display::DragOutside(CPoint, DWORD) { return FALSE; }
DWORD X11Display::DragEnded(BOOL) { return 0; }
BOOL X11Display::Gone() const { return FALSE; }
std::string X11Display::Name() const { return {}; }

const X11DisplayStats& X11Display::Stats() const
{
    // A function-local static keeps the returned reference valid after the call; its counts stay
    // zero.
    static const X11DisplayStats none;
    return none;
}

void X11Display::ResetStats() {}
unsigned long X11Display::WindowOf(HWND) const { return 0; }
// Lets callers learn before Open that X cannot be used.
bool X11DisplayAvailable() { return false; }

} // namespace platform
