// Drop targets, their registration per window, the modal drag loop and drops from outside.
#include "OleDropTarget.h"

#include <map>
#include <utility>

#include "Cursor.h"
#include "Display.h"
#include "EventLog.h"
#include "InputState.h"
#include "Pump.h"
#include "Wnd.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

namespace platform {

namespace {

std::map<HWND, COleDropTarget*>& Registered()
{
    static auto& targets = *new std::map<HWND, COleDropTarget*>;
    return targets;
}

// A target is asked only while it is registered for a window that still exists and takes input:
// the window and those it sits in are enabled (a modal dialog disables the windows it stands
// before). A window destroyed during a drag takes its target with it, and the drag forgets both.
bool Stands(HWND hwnd, COleDropTarget* target)
{
    const auto found = Registered().find(hwnd);
    return target && found != Registered().end() && found->second == target && ::IsWindow(hwnd);
}

bool Enabled(HWND hwnd)
{
    for (HWND h = hwnd; h; h = ::GetParent(h)) {
        if (!::IsWindowEnabled(h))
            return false;
        if (!(GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return true;
}

bool Takes(HWND hwnd, COleDropTarget* target) { return Stands(hwnd, target) && Enabled(hwnd); }

BOOL IsPointerMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// The drag as the pointer carries it from window to window.
class Drag {
public:
    Drag(std::shared_ptr<DataStore> data, DROPEFFECT allowed) : m_allowed(allowed) { m_data.Attach(std::move(data)); }

    // The pointer is at a screen point with these keys and buttons held; the effect the target
    // there would take.
    DROPEFFECT MoveTo(CPoint screen, DWORD keyState)
    {
        Forget();
        HWND registered = nullptr;
        const HWND under = WindowFromPoint(screen);
        COleDropTarget* target = DropTargetAt(under, &registered);
        if (!Enabled(under) || !Takes(registered, target)) {
            target = nullptr;
            registered = nullptr;
        }
        if (registered != m_over) {
            Leave();
            m_over = registered;
            m_target = target;
            m_effect = m_target ? Filter(m_target->OnDragEnter(Window(), &m_data, keyState, ClientPoint(screen))) : 0;
            return m_effect;
        }
        if (!m_target)
            return m_effect;
        const DROPEFFECT scroll = m_target->OnDragScroll(Window(), keyState, ClientPoint(screen));
        m_effect = (scroll & DROPEFFECT_SCROLL) ? Filter(scroll)
                                                : Filter(m_target->OnDragOver(Window(), &m_data, keyState, ClientPoint(screen)));
        return m_effect;
    }

    // The button came up: the target under the pointer takes the data, if it would.
    DROPEFFECT Drop(CPoint screen)
    {
        Forget();
        if (!m_target || m_effect == DROPEFFECT_NONE) {
            Leave();
            return DROPEFFECT_NONE;
        }
        COleDropTarget* target = std::exchange(m_target, nullptr);
        const DROPEFFECT effect = m_effect;
        const BOOL taken = target->OnDrop(CWnd::FromHandle(m_over), &m_data, effect, ClientPoint(screen));
        m_over = nullptr;
        return taken ? effect : DROPEFFECT_NONE;
    }

    void Leave()
    {
        Forget();
        if (m_target)
            m_target->OnDragLeave(Window());
        m_target = nullptr;
        m_over = nullptr;
        m_effect = DROPEFFECT_NONE;
    }

private:
    // The target over which the pointer was no longer takes drops: a disabled one is told that
    // the drag left; one whose window is gone (and the target with it, maybe) is not asked again.
    void Forget()
    {
        if (m_target && !Takes(m_over, m_target)) {
            if (Stands(m_over, m_target))
                m_target->OnDragLeave(Window());
            m_target = nullptr;
            m_over = nullptr;
            m_effect = DROPEFFECT_NONE;
        }
    }

    DROPEFFECT Filter(DROPEFFECT effect) const { return effect & (m_allowed | DROPEFFECT_SCROLL) & ~DROPEFFECT_SCROLL; }
    CWnd* Window() const { return CWnd::FromHandle(m_over); }
    CPoint ClientPoint(CPoint screen) const
    {
        ScreenToClient(m_over, &screen);
        return screen;
    }

    COleDataObject m_data;
    DROPEFFECT m_allowed;
    HWND m_over = nullptr;
    COleDropTarget* m_target = nullptr;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
};

DWORD KeyState()
{
    const InputState& input = InputState::Instance();
    return input.MouseKeyFlags();
}

} // namespace

void ForgetDropTargets() { Registered().clear(); }

COleDropTarget* DropTargetAt(HWND hwnd, HWND* registered)
{
    for (; hwnd; hwnd = ::GetParent(hwnd)) {
        const auto found = Registered().find(hwnd);
        if (found != Registered().end()) {
            if (registered)
                *registered = hwnd;
            return found->second;
        }
        if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    if (registered)
        *registered = nullptr;
    return nullptr;
}

// The drag loop takes the pointer and the keys from the input queue like any modal loop: moves
// go to the targets under the pointer, the button's release drops, Escape cancels, Ctrl and Shift
// change what the targets answer. A loop that runs out of input cancels.
// With a display, a pointer over another program's window takes the drag there instead.
DROPEFFECT RunDragLoop(std::shared_ptr<DataStore> data, DROPEFFECT allowed)
{
    DisplayBackend* display = CurrentDisplayBackend();
    if (display)
        display->DragBegan(data, allowed);
    Drag drag(std::move(data), allowed);
    SetCursor(DragCursor(drag.MoveTo(InputState::Instance().pointer, KeyState())));
    // On a display the pointer may leave the program's windows while the button is held; the
    // loop keeps hold of it, as the drag of a person's mouse does, so that it may go on to
    // another program and its release is not lost.
    HWND held = nullptr;
    if (display && !GetCapture() && (held = WindowFromPoint(InputState::Instance().pointer)))
        SetCapture(held);
    BOOL ended = FALSE;
    BOOL outside = FALSE;
    BOOL droppedOutside = FALSE;
    DROPEFFECT result = DROPEFFECT_NONE;
    // The cursor tells what a drop would do where the pointer is; outside the program's windows
    // the other program decides, and the keys say what is asked of it.
    const auto moveTo = [&](CPoint screen) {
        outside = display && display->DragOutside(screen, KeyState());
        if (outside) {
            drag.Leave();
            SetCursor(DragCursor((KeyState() & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE));
        } else {
            SetCursor(DragCursor(drag.MoveTo(screen, KeyState())));
        }
    };
    const LoopEnd end = RunModalLoop([&] { return ended; }, "drag", [&](MSG& msg) {
        if (IsPointerMessage(msg.message)) {
            if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
                droppedOutside = outside;
                if (!outside)
                    result = drag.Drop(msg.pt);
                ended = TRUE;
            } else if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
                moveTo(msg.pt);
            }
            return TRUE;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                drag.Leave();
                ended = TRUE;
            } else {
                moveTo(InputState::Instance().pointer);
            }
            return TRUE;
        }
        return FALSE;
    });
    if (!ended)
        drag.Leave();
    if (held && GetCapture() == held)
        ReleaseCapture();
    if (display) {
        const DROPEFFECT taken = display->DragEnded(droppedOutside);
        if (droppedOutside)
            result = taken & allowed;
    }
    EventLog::Instance().Add(std::string("drag: ") + (end == LoopEnd::Ended ? "ended" : "cancelled") + ", effect " +
                             std::to_string(result));
    return result;
}

DROPEFFECT DropTextFromOutside(const std::string& text, CPoint screen, DWORD keyState)
{
    Drag drag(DataStore::OfText(text), DROPEFFECT_COPY | DROPEFFECT_MOVE);
    drag.MoveTo(screen, keyState);
    drag.MoveTo(screen, keyState);
    const DROPEFFECT effect = drag.Drop(screen);
    EventLog::Instance().Add("drop of text from outside at (" + std::to_string(screen.x) + "," +
                             std::to_string(screen.y) + "): effect " + std::to_string(effect));
    return effect;
}

struct DragFromOutside::Steps {
    std::shared_ptr<DataStore> data = DataStore::OfText({});
    Drag drag;
    explicit Steps(DROPEFFECT allowed) : drag(data, allowed) {}
};

DragFromOutside::DragFromOutside(DROPEFFECT allowed) : m_steps(std::make_unique<Steps>(allowed)) {}

DragFromOutside::~DragFromOutside() { Leave(); }

DROPEFFECT DragFromOutside::MoveTo(CPoint screen, DWORD keyState) { return m_steps->drag.MoveTo(screen, keyState); }

DROPEFFECT DragFromOutside::Drop(CPoint screen, const std::string& text)
{
    // The promise is kept: the data object the targets were shown now holds the text.
    const auto dropped = DataStore::OfText(text);
    m_steps->data->Put(CF_TEXT, DataStore::CopyOf(dropped->Blocks().at(CF_TEXT)));
    const DROPEFFECT effect = m_steps->drag.Drop(screen);
    EventLog::Instance().Add("drop of text from another program at (" + std::to_string(screen.x) + "," +
                             std::to_string(screen.y) + "): effect " + std::to_string(effect));
    return effect;
}

void DragFromOutside::Leave() { m_steps->drag.Leave(); }

} // namespace platform

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd)
{
    if (m_hWnd || !wnd || !::IsWindow(wnd->GetSafeHwnd()) || !platform::OleInitialized())
        return FALSE;
    if (!platform::Registered().emplace(wnd->GetSafeHwnd(), this).second)
        return FALSE;
    m_hWnd = wnd->GetSafeHwnd();
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!m_hWnd)
        return;
    const auto found = platform::Registered().find(m_hWnd);
    if (found != platform::Registered().end() && found->second == this)
        platform::Registered().erase(found);
    m_hWnd = nullptr;
}

CWnd* COleDropTarget::RegisteredWindow() const { return CWnd::FromHandle(m_hWnd); }

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

DROPEFFECT COleDataSource::DoDragDrop(DROPEFFECT allowed)
{
    if (!platform::OleInitialized())
        return DROPEFFECT_NONE;
    return platform::RunDragLoop(Store(), allowed);
}
