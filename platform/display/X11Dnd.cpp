// XDND: the target side (messages to the program's windows, answered through queued actions so
// that the drop targets run in the window system's own loop) and the source side (the
// program's drag loop asking, at each move, whether another program's window is under the
// pointer).
#include "../gdi/DeviceScale.h"
#include "../win/DropFiles.h"
#include "../win/EventLog.h"
#include "../win/InputEvent.h"
#include "../win/MessageQueue.h"
#include "../win/OleData.h"
#include "../win/WinApi.h"

#include "UriList.h"
#include "X11Dnd.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

// How long another program may take to answer a move, and to take a drop.
constexpr int kStatusMilliseconds = 1000;
constexpr int kFinishMilliseconds = 10000;

void QueueAction(std::string description, std::function<void()> action)
{
    MessageQueue::Instance().QueueAction(std::move(description), std::move(action));
}

} // namespace

// A drag that another program runs over one of the program's windows.
struct X11Dnd::Incoming {
    unsigned serial = 0;
    Window source = 0;
    Window window = 0; // the program's window it is over
    int version = 0;
    bool text = false; // it offers a text type
    bool files = false; // it offers a list of files (text/uri-list)
    bool filesHere = false; // the last move was over a window that takes the files
    bool gone = false; // the window it was over was destroyed: refused from then on
    CPoint at;
    Atom action = 0;
    DROPEFFECT effect = DROPEFFECT_NONE;
    std::unique_ptr<DragFromOutside> drag;
};

// The program's own drag, and the other program's window it is over, if any.
struct X11Dnd::Outgoing {
    std::string text;
    DWORD allowed = 0;
    Time since = CurrentTime; // when the program took XdndSelection for it
    Under over;
    CPoint at;
    Atom action = 0;
    bool waitingStatus = false;
    bool positionPending = false;
    bool accepted = false;
    Atom acceptedAction = 0;
    std::optional<xdnd::FinishedMessage> finished;
};

X11Dnd::X11Dnd(X11Connection& connection, X11Selections& selections, X11TopLevels& topLevels)
    : m_x(connection), m_selections(selections), m_topLevels(topLevels)
{
    const auto intern = [this](const char* name) { return XInternAtom(m_x.display, name, False); };
    m_aware = intern("XdndAware");
    m_enter = intern("XdndEnter");
    m_position = intern("XdndPosition");
    m_status = intern("XdndStatus");
    m_leave = intern("XdndLeave");
    m_drop = intern("XdndDrop");
    m_finished = intern("XdndFinished");
    m_selection = intern("XdndSelection");
    m_typeList = intern("XdndTypeList");
    m_proxy = intern("XdndProxy");
    m_copy = intern("XdndActionCopy");
    m_move = intern("XdndActionMove");
}

X11Dnd::~X11Dnd() { *m_alive = false; }

bool X11Dnd::Wants(const XEvent& event) const
{
    if (event.type != ClientMessage)
        return false;
    const Atom type = event.xclient.message_type;
    if (type == m_status || type == m_finished)
        return event.xclient.window == m_selections.OwnWindow();
    return type == m_enter || type == m_position || type == m_leave || type == m_drop;
}

std::optional<bool> X11Dnd::Handle(XEvent& event)
{
    // Every top-level window takes drops, and says so as it appears.
    if (event.type == MapNotify && m_topLevels.WindowOf(event.xmap.window)) {
        const long version = xdnd::kVersion;
        XChangeProperty(m_x.display, event.xmap.window, m_aware, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
        return std::nullopt;
    }
    if (event.type == DestroyNotify && m_in && m_in->window == event.xdestroywindow.window) {
        // The window of the drag's target is gone: the target is forgotten, in the window
        // system's loop, and whatever the drag says next is refused.
        m_in->gone = true;
        if (m_in->drag)
            QueueAction("display: drag from another program lost its window",
                        [old = std::shared_ptr<DragFromOutside>(std::move(m_in->drag))] { old->Leave(); });
        return std::nullopt;
    }
    if (!Wants(event))
        return std::nullopt;
    if (event.xclient.window == m_selections.OwnWindow())
        return OnSourceMessage(event.xclient);
    if (!m_topLevels.WindowOf(event.xclient.window))
        return false;
    return OnTargetMessage(event.xclient);
}

// ---- Target -----------------------------------------------------------------------------------

Atom X11Dnd::ActionOf(DROPEFFECT effect) const
{
    return (effect & DROPEFFECT_MOVE) ? m_move : (effect & DROPEFFECT_COPY) ? m_copy : None;
}

DROPEFFECT X11Dnd::EffectOf(Atom action) const
{
    return action == m_move ? DROPEFFECT_MOVE : action == None ? DROPEFFECT_NONE : DROPEFFECT_COPY;
}

bool X11Dnd::OnTargetMessage(const XClientMessageEvent& message)
{
    const Atom type = message.message_type;
    if (type == m_enter) {
        const xdnd::EnterMessage enter = xdnd::ReadEnter(message.data.l);
        // A drag that never said it left leaves now, in the window system's loop like every step.
        if (m_in && m_in->drag)
            QueueAction("display: drag from another program left",
                        [old = std::shared_ptr<Incoming>(std::move(m_in))] { old->drag->Leave(); });
        auto in = std::make_unique<Incoming>();
        in->serial = ++m_serial;
        in->source = enter.source;
        in->window = message.window;
        in->version = std::min(enter.version, xdnd::kVersion);
        const Atom uriList = UriListType();
        if (enter.moreThanThreeTypes) {
            const X11Connection::Longs types = m_x.ReadLongs(enter.source, m_typeList, XA_ATOM, 256);
            in->text = std::any_of(types.begin(), types.end(), [&](long t) { return m_selections.EncodingOf(Atom(t)).has_value(); });
            in->files = std::any_of(types.begin(), types.end(), [&](long t) { return Atom(t) == uriList; });
        } else {
            in->text = std::any_of(std::begin(enter.types), std::end(enter.types),
                                   [&](unsigned long t) { return t && m_selections.EncodingOf(Atom(t)).has_value(); });
            in->files = std::any_of(std::begin(enter.types), std::end(enter.types), [&](unsigned long t) { return t == uriList; });
        }
        m_in = std::move(in);
        return false;
    }
    const Window source = Window(message.data.l[0]);
    if (!m_in || m_in->source != source)
        return false;
    const unsigned serial = m_in->serial;
    if (type == m_position) {
        const xdnd::PositionMessage position = xdnd::ReadPosition(message.data.l);
        m_in->at = DeviceScale::Screen().Unmap(CPoint(position.x, position.y));
        m_in->action = Atom(position.action);
        m_in->window = message.window;
        QueueAction("display: drag from another program", [alive = m_alive, this, serial] {
            if (*alive)
                AnswerPosition(serial);
        });
        return true;
    }
    if (type == m_leave) {
        QueueAction("display: drag from another program left", [alive = m_alive, this, serial] {
            if (*alive && m_in && m_in->serial == serial)
                m_in.reset();
        });
        return true;
    }
    if (type == m_drop) {
        const Time time = xdnd::ReadDrop(message.data.l).time;
        QueueAction("display: drop from another program", [alive = m_alive, this, serial, time] {
            if (*alive)
                AnswerDrop(serial, time);
        });
        return true;
    }
    return false;
}

// The window system's targets under the pointer answer, as they answer a drop from another
// program: a copy asked for is a copy (Ctrl held), anything else a move.
void X11Dnd::AnswerPosition(unsigned serial)
{
    if (!m_in || m_in->serial != serial || m_x.Lost())
        return;
    Incoming& in = *m_in;
    in.effect = DROPEFFECT_NONE;
    // Files go to a window that takes them, as a copy; a text drag under way elsewhere is left.
    in.filesHere = in.files && !in.gone && FilesTargetAt(in.at, m_topLevels.WindowOf(in.window));
    if (in.filesHere) {
        if (in.drag) {
            in.drag->Leave();
            in.drag.reset();
        }
        in.effect = DROPEFFECT_COPY;
    } else if (in.text && !in.gone) {
        if (!in.drag)
            in.drag = std::make_unique<DragFromOutside>(DROPEFFECT_COPY | DROPEFFECT_MOVE);
        const DWORD keys = MK_LBUTTON | (in.action == m_move ? 0 : MK_CONTROL);
        in.effect = in.drag->MoveTo(in.at, keys);
    }
    xdnd::StatusMessage status;
    status.target = in.window;
    status.accept = in.effect != DROPEFFECT_NONE;
    status.action = ActionOf(in.effect);
    long data[5] = {};
    xdnd::Write(status, data);
    Send(in.source, in.source, m_status, data);
}

void X11Dnd::AnswerDrop(unsigned serial, Time time)
{
    if (!m_in || m_in->serial != serial || m_x.Lost())
        return;
    std::unique_ptr<Incoming> in = std::move(m_in);
    DROPEFFECT effect = DROPEFFECT_NONE;
    if (in->filesHere && !in->gone) {
        if (const auto list = m_selections.FetchBytes(m_selection, UriListType(), time)) {
            char host[256] = {};
            gethostname(host, sizeof host - 1);
            const std::vector<std::string> items = DroppedItems(*list, host);
            if (!items.empty() && DropFilesFromOutside(in->at, items, m_topLevels.WindowOf(in->window)))
                effect = DROPEFFECT_COPY;
        }
    } else if (in->drag && !in->gone && in->effect != DROPEFFECT_NONE) {
        if (const auto text = m_selections.Fetch(m_selection, time))
            effect = in->drag->Drop(in->at, *text);
        else
            in->drag->Leave();
    }
    xdnd::FinishedMessage finished;
    finished.target = in->window;
    finished.accepted = effect != DROPEFFECT_NONE;
    finished.action = ActionOf(effect);
    long data[5] = {};
    xdnd::Write(finished, data);
    Send(in->source, in->source, m_finished, data);
}

Atom X11Dnd::UriListType()
{
    if (!m_uriList)
        m_uriList = XInternAtom(m_x.display, "text/uri-list", False);
    return m_uriList;
}

void X11Dnd::Send(Window to, Window about, Atom type, const long data[5])
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = m_x.display;
    event.xclient.window = about;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    std::memcpy(event.xclient.data.l, data, sizeof(long) * 5);
    XSendEvent(m_x.display, to, False, NoEventMask, &event);
    XFlush(m_x.display);
}

// ---- Source -----------------------------------------------------------------------------------

void X11Dnd::DragBegan(const std::shared_ptr<DataStore>& data, DWORD allowed)
{
    m_out.reset();
    if (!data || !data->Has(CF_TEXT) || m_x.Lost())
        return;
    HGLOBAL block = data->Copy(CF_TEXT);
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    auto out = std::make_unique<Outgoing>();
    if (bytes) {
        const std::size_t size = GlobalSize(block);
        out->text.assign(bytes, std::find(bytes, bytes + size, '\0'));
    }
    GlobalUnlock(block);
    GlobalFree(block);
    out->allowed = allowed;
    m_out = std::move(out);
}

int X11Dnd::AwareVersion(Window window)
{
    const X11Connection::Longs version = m_x.ReadLongs(window, m_aware, XA_ATOM, 1);
    return version.count == 1 ? int(version.items[0]) : 0;
}

// A window may have its drops sent to another (XdndProxy), which names itself the same way.
Window X11Dnd::ProxyOf(Window window)
{
    const auto read = [this](Window w) -> Window {
        const X11Connection::Longs proxy = m_x.ReadLongs(w, m_proxy, XA_WINDOW, 1);
        return proxy.count == 1 ? Window(proxy.items[0]) : 0;
    };
    const Window proxy = read(window);
    return proxy && read(proxy) == proxy ? proxy : window;
}

// What is under a point on the screen: one of the program's windows, another program's window
// that takes drops (the topmost such window in the stack, looked for from the root down through
// the window manager's frames), or neither.
X11Dnd::Under X11Dnd::WindowUnder(CPoint point)
{
    Under under;
    Window window = m_x.root;
    for (int depth = 0; depth < 16; ++depth) {
        int x = 0, y = 0;
        Window child = None;
        if (!XTranslateCoordinates(m_x.display, m_x.root, window, point.x, point.y, &x, &y, &child) || child == None)
            break;
        window = child;
        if (m_topLevels.WindowOf(window)) {
            under.ours = true;
            return under;
        }
        if (const int version = AwareVersion(window); version >= 3) {
            under.target = window;
            under.address = ProxyOf(window);
            under.version = std::min(version, xdnd::kVersion);
            return under;
        }
    }
    return under;
}

BOOL X11Dnd::DragOutside(CPoint point, DWORD keyState)
{
    if (!m_out || m_x.Lost())
        return FALSE;
    // The server speaks device pixels.
    point = DeviceScale::Screen().Map(point);
    const Under under = WindowUnder(point);
    if (under.ours) {
        LeaveTarget();
        return FALSE;
    }
    if (under.target != m_out->over.target) {
        LeaveTarget();
        if (under.target)
            EnterTarget(under);
    }
    m_out->at = point;
    const bool copy = (keyState & MK_CONTROL) || !(m_out->allowed & DROPEFFECT_MOVE);
    m_out->action = copy ? m_copy : m_move;
    if (m_out->over.target) {
        // One position at a time: the next goes when the answer to this one has come.
        if (m_out->waitingStatus)
            m_out->positionPending = true;
        else
            SendPosition();
    }
    return TRUE;
}

void X11Dnd::EnterTarget(const Under& under)
{
    Outgoing& out = *m_out;
    if (out.since == CurrentTime)
        out.since = m_selections.Offer(m_selection, out.text);
    out.over = under;
    out.waitingStatus = out.positionPending = out.accepted = false;
    out.acceptedAction = None;
    const auto& types = m_selections.TextTypes();
    xdnd::EnterMessage enter;
    enter.source = m_selections.OwnWindow();
    enter.version = under.version;
    for (std::size_t i = 0; i < 3 && i < types.size(); ++i)
        enter.types[i] = types[i];
    long data[5] = {};
    xdnd::Write(enter, data);
    Send(under.address, under.target, m_enter, data);
}

void X11Dnd::LeaveTarget()
{
    if (!m_out || !m_out->over.target)
        return;
    long data[5] = {long(m_selections.OwnWindow()), 0, 0, 0, 0};
    Send(m_out->over.address, m_out->over.target, m_leave, data);
    m_out->over = Under();
    m_out->waitingStatus = m_out->positionPending = m_out->accepted = false;
}

void X11Dnd::SendPosition()
{
    Outgoing& out = *m_out;
    xdnd::PositionMessage position;
    position.source = m_selections.OwnWindow();
    position.x = out.at.x;
    position.y = out.at.y;
    position.time = out.since;
    position.action = out.action;
    long data[5] = {};
    xdnd::Write(position, data);
    Send(out.over.address, out.over.target, m_position, data);
    out.waitingStatus = true;
    out.positionPending = false;
}

bool X11Dnd::OnSourceMessage(const XClientMessageEvent& message)
{
    if (!m_out || Window(message.data.l[0]) != m_out->over.target)
        return false;
    if (message.message_type == m_status) {
        const xdnd::StatusMessage status = xdnd::ReadStatus(message.data.l);
        m_out->waitingStatus = false;
        m_out->accepted = status.accept;
        m_out->acceptedAction = status.accept ? Atom(status.action) : None;
        if (m_out->positionPending)
            SendPosition();
    } else {
        m_out->finished = xdnd::ReadFinished(message.data.l);
    }
    return false;
}

bool X11Dnd::WaitUntil(const std::function<bool()>& done, int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        XEvent event;
        if (left <= 0 || !m_selections.WaitFor(event, [this](const XEvent& e) { return Wants(e); }, int(left)))
            return done();
        Handle(event);
    }
    return true;
}

DWORD X11Dnd::DragEnded(BOOL dropped)
{
    if (!m_out)
        return DROPEFFECT_NONE;
    DROPEFFECT effect = DROPEFFECT_NONE;
    if (m_out->over.target && dropped) {
        // The answer to the last move decides whether the window takes the drop at all.
        WaitUntil([this] { return !m_out->waitingStatus && !m_out->positionPending; }, kStatusMilliseconds);
        if (m_out->accepted) {
            xdnd::DropMessage drop;
            drop.source = m_selections.OwnWindow();
            drop.time = m_out->since;
            long data[5] = {};
            xdnd::Write(drop, data);
            Send(m_out->over.address, m_out->over.target, m_drop, data);
            if (WaitUntil([this] { return m_out->finished.has_value(); }, kFinishMilliseconds)) {
                const xdnd::FinishedMessage& finished = *m_out->finished;
                // Before version 5 the answer says no more than that it is done: the action
                // agreed last stands.
                if (m_out->over.version < 5)
                    effect = EffectOf(m_out->acceptedAction);
                else
                    effect = finished.accepted ? EffectOf(Atom(finished.action)) : DROPEFFECT_NONE;
            } else {
                EventLog::Instance().Add("display: the program dropped on did not say it had finished");
            }
            m_out->over = Under();
        }
    }
    LeaveTarget();
    if (m_out->since != CurrentTime)
        m_selections.Withdraw(m_selection);
    EventLog::Instance().Add("display: drag to another program ended, effect " + std::to_string(effect));
    m_out.reset();
    return effect;
}

} // namespace platform
