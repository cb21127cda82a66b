// The selections: owner (requests, TARGETS, MULTIPLE, INCR out), requestor (conversions, INCR
// in), the clipboard's owner as XFIXES reports it, and the waits that a synchronous exchange
// needs.
#include "../win/Clipboard.h"
#include "../win/PrimarySelection.h"
#include "../win/EventLog.h"
#include "../win/MessageQueue.h"
#include "../win/WinApi.h"

#include "X11Selections.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long another program may take to answer one step of an exchange, and how long an
// incremental transfer to another program may stand still before it is given up.
constexpr int kAnswerMilliseconds = 3000;
constexpr auto kStaleTransfer = std::chrono::seconds(30);

struct Match {
    const std::function<bool(const XEvent&)>* match;
    const X11Selections* selections;
};

Bool MatchOrOwn(::Display*, XEvent* event, XPointer argument)
{
    const auto* m = reinterpret_cast<const Match*>(argument);
    return (*m->match)(*event) || m->selections->Wants(*event);
}

} // namespace

struct X11Selections::Outgoing {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    IncrementalText pieces;
    Clock::time_point lastStep = Clock::now();
};

namespace {

constexpr unsigned long kOwnerGoneMask = XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                         XFixesSelectionClientCloseNotifyMask;

// Milliseconds left until a deadline, never more than `most`.
int LeftUntil(Clock::time_point until, int most)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, most));
}

} // namespace

const std::vector<const char*>& X11Selections::AtomNames()
{
    static const std::vector<const char*> names = {"CLIPBOARD", "TARGETS", "TIMESTAMP", "MULTIPLE", "ATOM_PAIR", "INCR",
                                                   "text/plain;charset=utf-8", "text/plain", "PLATFORM_SELECTION",
                                                   "PLATFORM_TARGETS", "PLATFORM_TIME"};
    return names;
}

X11Selections::X11Selections(X11Connection& connection) : m_x(connection)
{
    ::Display* d = m_x.display;
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    m_window = XCreateWindow(d, m_x.root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask,
                             &attributes);
    m_clipboard = m_x.Intern("CLIPBOARD");
    m_targets = m_x.Intern("TARGETS");
    m_timestamp = m_x.Intern("TIMESTAMP");
    m_multiple = m_x.Intern("MULTIPLE");
    m_atomPair = m_x.Intern("ATOM_PAIR");
    m_incr = m_x.Intern("INCR");
    m_textPlainUtf8 = m_x.Intern("text/plain;charset=utf-8");
    m_answer = m_x.Intern("PLATFORM_SELECTION");
    m_probe = m_x.Intern("PLATFORM_TARGETS");
    m_timeProbe = m_x.Intern("PLATFORM_TIME");
    // UTF-8 first: it carries every character; STRING only Latin-1.
    m_textTypes = {m_x.atoms.utf8String, m_textPlainUtf8, XA_STRING, m_x.Intern("text/plain")};
    m_chunk = PropertyChunkSize(XMaxRequestSize(d));
}

// Who holds CLIPBOARD, and news of each change, need answers from the server: they are asked for
// once the program is up, or when the clipboard is first used, whichever comes first.
void X11Selections::Watch()
{
    if (m_watching)
        return;
    m_watching = true;
    int eventBase = 0, errorBase = 0, major = 5, minor = 0;
    if (m_x.HasExtension("XFIXES") && XFixesQueryExtension(m_x.display, &eventBase, &errorBase) &&
        XFixesQueryVersion(m_x.display, &major, &minor)) {
        m_fixesEvent = eventBase + XFixesSelectionNotify;
        WatchOwnerOf(m_clipboard);
    }
    OnOwnerChanged(XGetSelectionOwner(m_x.display, m_clipboard), CurrentTime);
}

X11Selections::~X11Selections()
{
    if (!m_x.Lost())
        XDestroyWindow(m_x.display, m_window);
}

std::optional<TextEncoding> X11Selections::EncodingOf(Atom type) const
{
    if (type == XA_STRING)
        return TextEncoding::Latin1;
    if (std::find(m_textTypes.begin(), m_textTypes.end(), type) != m_textTypes.end())
        return TextEncoding::Utf8;
    return std::nullopt;
}

bool X11Selections::Wants(const XEvent& event) const
{
    if (event.type == m_fixesEvent)
        return true;
    switch (event.type) {
    case SelectionRequest: return event.xselectionrequest.owner == m_window;
    case SelectionClear: return event.xselectionclear.window == m_window;
    case SelectionNotify: return event.xselection.requestor == m_window;
    case PropertyNotify:
        return event.xproperty.window == m_window ||
               std::any_of(m_outgoing.begin(), m_outgoing.end(),
                           [&](const auto& o) { return o->requestor == event.xproperty.window; });
    case DestroyNotify:
        return std::any_of(m_outgoing.begin(), m_outgoing.end(),
                           [&](const auto& o) { return o->requestor == event.xdestroywindow.window; });
    default: return false;
    }
}

std::optional<bool> X11Selections::Handle(XEvent& event)
{
    if (!Wants(event))
        return std::nullopt;
    DropStaleTransfers();
    if (event.type == m_fixesEvent) {
        const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (notify.selection != m_clipboard)
            return false;
        OnOwnerChanged(notify.owner, notify.selection_timestamp);
        return true;
    }
    switch (event.type) {
    case SelectionRequest: return OnRequest(event.xselectionrequest);
    case SelectionClear:
        m_owned.erase(event.xselectionclear.selection);
        m_converted.clear();
        return false;
    case DestroyNotify:
        // The window is gone, and with it every transfer to it; nothing is sent to it any more.
        std::erase_if(m_outgoing, [&](const auto& o) { return o->requestor == event.xdestroywindow.window; });
        return false;
    case SelectionNotify: {
        const XSelectionEvent& answer = event.xselection;
        if (answer.selection != m_clipboard || answer.target != m_targets)
            return false;
        // What the clipboard's owner offers. One that cannot list it may still have text.
        bool text = true;
        if (answer.property != None) {
            const X11Connection::Longs offered = m_x.ReadLongs(m_window, m_probe, XA_ATOM, 4096, true);
            if (offered.items)
                text = std::any_of(offered.begin(), offered.end(), [&](long a) { return EncodingOf(Atom(a)).has_value(); });
        }
        m_foreignOffersText = text;
        return true;
    }
    case PropertyNotify: return OnPropertyNotify(event.xproperty);
    default: return false;
    }
}

void X11Selections::OnOwnerChanged(Window owner, Time time)
{
    m_foreignFetched = false;
    m_foreignOffersText.reset();
    // Word of a change may come after the program took the clipboard again; the server's
    // present owner decides.
    if (owner != m_window && XGetSelectionOwner(m_x.display, m_clipboard) == m_window)
        owner = m_window;
    if (owner == m_window) {
        m_foreignOwner = 0;
        return;
    }
    m_owned.erase(m_clipboard);
    m_converted.clear();
    m_foreignOwner = owner;
    if (owner)
        AskTargets(time);
}

void X11Selections::AskTargets(Time time)
{
    XDeleteProperty(m_x.display, m_window, m_probe);
    XConvertSelection(m_x.display, m_clipboard, m_targets, m_probe, m_window, time);
}

// ---- Owner ----------------------------------------------------------------------------------

std::optional<std::string> X11Selections::OwnText(Atom selection) const
{
    if (selection == m_clipboard)
        return Clipboard::Instance().Text();
    const auto owned = m_owned.find(selection);
    return owned == m_owned.end() ? std::nullopt : owned->second.text;
}

std::shared_ptr<const std::string> X11Selections::Converted(Atom selection, TextEncoding encoding)
{
    auto& converted = m_converted[{selection, encoding}];
    if (!converted) {
        const auto text = OwnText(selection);
        if (!text) {
            m_converted.erase(std::pair<Atom, TextEncoding>(selection, encoding));
            return nullptr;
        }
        converted = std::make_shared<const std::string>(TextForOthers(*text, encoding));
    }
    return converted;
}

// Only a window of another client's may be written to. The program's own windows (any made on
// its connection: the frames, the window that owns the selections, the input method's) and the
// root carry event masks of the program's own, now or later, that an incremental transfer would
// replace, and properties that are not a requestor's to name. Another client's window must be
// there still: a transfer to a window that is gone would wait for its end for ever.
bool X11Selections::MayWriteTo(Window requestor) const
{
    if (requestor == None || requestor == m_x.root || m_x.IsOwnWindow(requestor))
        return false;
    if (std::any_of(m_outgoing.begin(), m_outgoing.end(), [&](const auto& o) { return o->requestor == requestor; }))
        return true;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_x.display, requestor, &attributes) != 0;
}

bool X11Selections::OnRequest(const XSelectionRequestEvent& request)
{
    if (!MayWriteTo(request.requestor)) {
        EventLog::Instance().Add("display: refused a request for a selection naming a window that is not another program's");
        return false;
    }
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = m_x.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // Clients of old name no property; the target's name stands in.
    const Atom property = request.property != None ? request.property : request.target;
    const auto owned = m_owned.find(request.selection);
    const bool inTime = owned != m_owned.end() &&
                        (request.time == CurrentTime || owned->second.since == CurrentTime || request.time >= owned->second.since);
    if (inTime && request.target == m_multiple) {
        // Pairs of target and property, each converted on its own; a refused one names no property.
        // A request of too many pairs is refused whole, and the pairs answered at once share a
        // budget of bytes.
        const X11Connection::Longs pairs =
            request.property != None
                ? m_x.ReadLongs(request.requestor, request.property, m_atomPair, long(2 * kMostMultiplePairs + 2))
                : X11Connection::Longs{};
        if (pairs.count > 2 * kMostMultiplePairs)
            EventLog::Instance().Add("display: refused a request of more than " + std::to_string(kMostMultiplePairs) +
                                     " conversions at once");
        else if (pairs.items) {
            std::size_t budget = kMostMultipleBytes;
            for (unsigned long i = 0; i + 1 < pairs.count; i += 2)
                if (!Convert(request.requestor, request.selection, Atom(pairs.items[i]), Atom(pairs.items[i + 1]), &budget))
                    pairs.items[i + 1] = None;
            XChangeProperty(m_x.display, request.requestor, request.property, m_atomPair, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(pairs.items.get()), int(pairs.count));
            reply.property = request.property;
        }
    } else if (inTime && Convert(request.requestor, request.selection, request.target, property)) {
        reply.property = property;
    }
    XSendEvent(m_x.display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    return false;
}

bool X11Selections::Convert(Window requestor, Atom selection, Atom target, Atom property, std::size_t* budget)
{
    ::Display* d = m_x.display;
    if (target == m_targets) {
        std::vector<Atom> targets{m_targets, m_timestamp, m_multiple};
        targets.insert(targets.end(), m_textTypes.begin(), m_textTypes.end());
        XChangeProperty(d, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()), int(targets.size()));
        return true;
    }
    if (target == m_timestamp) {
        const long since = long(m_owned[selection].since);
        XChangeProperty(d, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&since), 1);
        return true;
    }
    const auto encoding = EncodingOf(target);
    const std::shared_ptr<const std::string> bytes = encoding ? Converted(selection, *encoding) : nullptr;
    if (!bytes || property == None)
        return false;
    if (bytes->size() > m_chunk) {
        // Too large for one request: the size first, then piece by piece as the requestor
        // deletes each one; unless the requestor, or all of them, have as many under way as
        // they may.
        const auto toRequestor = std::count_if(m_outgoing.begin(), m_outgoing.end(),
                                               [&](const auto& o) { return o->requestor == requestor; });
        if (std::size_t(toRequestor) >= kMostTransfersPerRequestor || m_outgoing.size() >= kMostTransfers) {
            EventLog::Instance().Add("display: a text in pieces to another program was refused: " +
                                     std::to_string(m_outgoing.size()) + " under way");
            return false;
        }
        const long size = long(bytes->size());
        // A requestor that goes away takes its transfers with it.
        XSelectInput(d, requestor, PropertyChangeMask | StructureNotifyMask);
        XChangeProperty(d, requestor, property, m_incr, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&size),
                        1);
        EventLog::Instance().Add("display: " + std::to_string(size) + " bytes of text to another program in pieces");
        m_outgoing.push_back(std::make_unique<Outgoing>(Outgoing{requestor, property, target, {bytes, m_chunk}}));
        return true;
    }
    if (budget) {
        if (bytes->size() > *budget)
            return false;
        *budget -= bytes->size();
    }
    XChangeProperty(d, requestor, property, target, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(bytes->data()),
                    int(bytes->size()));
    return true;
}

bool X11Selections::OnPropertyNotify(const XPropertyEvent& event)
{
    if (event.window == m_window || event.state != PropertyDelete)
        return false;
    const auto found = std::find_if(m_outgoing.begin(), m_outgoing.end(), [&](const auto& o) {
        return o->requestor == event.window && o->property == event.atom;
    });
    if (found == m_outgoing.end())
        return false;
    Outgoing& o = **found;
    const std::string_view piece = o.pieces.Next();
    XChangeProperty(m_x.display, o.requestor, o.property, o.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(piece.data()), int(piece.size()));
    o.lastStep = Clock::now();
    if (o.pieces.Done()) {
        const Window requestor = o.requestor;
        m_outgoing.erase(found);
        ForgetRequestor(requestor);
    }
    return false;
}

// Once no transfer to a requestor is left, the program no longer hears of its window.
void X11Selections::ForgetRequestor(Window requestor)
{
    if (std::none_of(m_outgoing.begin(), m_outgoing.end(), [&](const auto& other) { return other->requestor == requestor; }))
        XSelectInput(m_x.display, requestor, NoEventMask);
}

void X11Selections::DropStaleTransfers()
{
    const auto now = Clock::now();
    std::vector<Window> dropped;
    std::erase_if(m_outgoing, [&](const auto& o) {
        if (now - o->lastStep <= kStaleTransfer)
            return false;
        dropped.push_back(o->requestor);
        return true;
    });
    for (const Window requestor : dropped)
        ForgetRequestor(requestor);
}

Time X11Selections::ServerTime()
{
    XChangeProperty(m_x.display, m_window, m_timeProbe, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    const bool told = WaitFor(
        event,
        [&](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == m_window && e.xproperty.atom == m_timeProbe;
        },
        kAnswerMilliseconds);
    return told ? event.xproperty.time : m_x.lastTime;
}

Time X11Selections::Offer(Atom selection, std::string text)
{
    const Time time = ServerTime();
    XSetSelectionOwner(m_x.display, selection, m_window, time);
    if (XGetSelectionOwner(m_x.display, selection) != m_window) {
        EventLog::Instance().Add("display: the X server did not give the selection");
        return CurrentTime;
    }
    m_owned[selection] = Owned{time, std::move(text)};
    m_converted.clear();
    return time;
}

void X11Selections::Withdraw(Atom selection)
{
    const auto owned = m_owned.find(selection);
    if (owned == m_owned.end())
        return;
    XSetSelectionOwner(m_x.display, selection, None, owned->second.since);
    m_owned.erase(owned);
    m_converted.clear();
}

// ---- The clipboard ----------------------------------------------------------------------------

void X11Selections::ClipboardChanged()
{
    if (m_x.Lost())
        return;
    Watch();
    const Time time = ServerTime();
    XSetSelectionOwner(m_x.display, m_clipboard, m_window, time);
    if (XGetSelectionOwner(m_x.display, m_clipboard) != m_window) {
        EventLog::Instance().Add("display: the X server did not give the clipboard");
        return;
    }
    m_owned[m_clipboard] = Owned{time, std::nullopt};
    m_converted.clear();
    m_foreignOwner = 0;
    m_foreignOffersText.reset();
}

std::optional<BOOL> X11Selections::ClipboardOffers(UINT format)
{
    if (m_x.Lost())
        return std::nullopt;
    Watch();
    if (m_owned.count(m_clipboard))
        return std::nullopt;
    if (m_fixesEvent < 0) {
        // Without word of each change, the owner is asked each time.
        const Window owner = XGetSelectionOwner(m_x.display, m_clipboard);
        if (owner == m_window)
            return std::nullopt;
        return owner != None && format == CF_TEXT;
    }
    return m_foreignOwner != 0 && format == CF_TEXT && m_foreignOffersText.value_or(false);
}

void X11Selections::ClipboardWanted()
{
    if (m_x.Lost())
        return;
    Watch();
    if (m_owned.count(m_clipboard))
        return;
    // Word of a new owner may still be on its way: the owner the server names decides whether
    // what was fetched is still its text.
    const Window owner = XGetSelectionOwner(m_x.display, m_clipboard);
    if (owner == m_window || (m_fixesEvent >= 0 && m_foreignFetched && owner == m_foreignOwner))
        return;
    const std::optional<std::string> text = owner != None ? Fetch(m_clipboard, m_x.lastTime) : std::nullopt;
    Clipboard::Instance().ReplaceFromOutside(text);
    m_foreignOwner = owner;
    m_foreignFetched = true;
}

// ---- The primary selection -------------------------------------------------------------------

void X11Selections::PrimaryChanged()
{
    const std::optional<std::string>& text = PrimarySelection::Instance().Offered();
    if (m_x.Lost() || !text)
        return;
    // The selection was made by the input just taken: its time is the owner's, as the rules of
    // selections ask. A program that took PRIMARY after that input keeps it.
    const Time time = m_x.lastTime != CurrentTime ? m_x.lastTime : ServerTime();
    XSetSelectionOwner(m_x.display, XA_PRIMARY, m_window, time);
    if (XGetSelectionOwner(m_x.display, XA_PRIMARY) != m_window) {
        m_owned.erase(XA_PRIMARY);
        EventLog::Instance().Add("display: the X server did not give the primary selection");
        return;
    }
    m_owned[XA_PRIMARY] = Owned{time, *text};
    std::erase_if(m_converted, [](const auto& c) { return c.first.first == XA_PRIMARY; });
}

void X11Selections::PrimaryWanted()
{
    if (m_x.Lost())
        return;
    // While the program holds PRIMARY, its own text is pasted; SelectionClear tells when it no
    // longer does.
    if (m_owned.count(XA_PRIMARY))
        return;
    const Window owner = XGetSelectionOwner(m_x.display, XA_PRIMARY);
    if (owner == m_window)
        return;
    PrimarySelection::Instance().ReplaceFromOutside(owner != None ? Fetch(XA_PRIMARY, m_x.lastTime) : std::nullopt);
}

// ---- Requestor --------------------------------------------------------------------------------

void X11Selections::WatchOwnerOf(Atom selection)
{
    if (m_fixesEvent < 0 || !m_ownerWatched.insert(selection).second)
        return;
    XFixesSelectSelectionInput(m_x.display, m_window, selection, kOwnerGoneMask);
}

// Any word of a change of the selection's owner, taken after its owner was asked: the owner
// that was asked is gone (it ended, its window was destroyed, or another program took it).
bool X11Selections::OwnerGone(const XEvent& event, Atom selection) const
{
    return m_fixesEvent >= 0 && event.type == m_fixesEvent &&
           reinterpret_cast<const XFixesSelectionNotifyEvent&>(event).selection == selection;
}

// The property's 8-bit text, deleted once read; nothing when it cannot be read. A text longer
// than `most` is not kept: `tooLarge` is set and the property deleted.
std::optional<std::string> X11Selections::ReadAnswer(Atom property, Atom& type, std::size_t most, bool& tooLarge)
{
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    type = None;
    tooLarge = false;
    if (XGetWindowProperty(m_x.display, m_window, property, 0, long(most / 4 + 1), True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success) {
        return std::nullopt;
    }
    std::string bytes;
    if (format == 8 && data && (after > 0 || count > most)) {
        tooLarge = true;
        XDeleteProperty(m_x.display, m_window, property);
    } else if (format == 8 && data) {
        bytes.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data)
        XFree(data);
    return bytes;
}

std::optional<std::string> X11Selections::Fetch(Atom selection, Time time)
{
    return FetchAs(selection, m_textTypes, time, [this](const std::string& bytes, Atom type, Atom asked) {
        const auto encoding = EncodingOf(type) ? EncodingOf(type) : EncodingOf(asked);
        return encoding ? std::optional<std::string>(TextFromOthers(bytes, *encoding)) : std::nullopt;
    });
}

std::optional<std::string> X11Selections::FetchBytes(Atom selection, Atom target, Time time)
{
    return FetchAs(selection, {target}, time, [](const std::string& bytes, Atom, Atom) { return std::optional(bytes); });
}

std::optional<std::string> X11Selections::FetchAs(Atom selection, const std::vector<Atom>& types, Time time,
                                                  const std::function<std::optional<std::string>(const std::string&, Atom, Atom)>& take)
{
    if (m_x.Lost())
        return std::nullopt;
    ::Display* d = m_x.display;
    WatchOwnerOf(selection);
    // The owner is asked for first; word of changes of owner that came before its answer is
    // stale and taken now, so that any word after it means that this owner is gone.
    if (XGetSelectionOwner(d, selection) == None)
        return std::nullopt;
    XEvent event;
    const std::function<bool(const XEvent&)> changed = [&](const XEvent& e) { return OwnerGone(e, selection); };
    Match changedOnly{&changed, nullptr};
    const auto onlyMatch = [](::Display*, XEvent* e, XPointer a) -> Bool {
        return (*reinterpret_cast<const Match*>(a)->match)(*e);
    };
    while (XCheckIfEvent(d, &event, onlyMatch, reinterpret_cast<XPointer>(&changedOnly)))
        Handle(event);

    // Each step waits for its answer at most kAnswerMilliseconds, and all of them together at
    // most kFetchMilliseconds.
    const auto until = Clock::now() + std::chrono::milliseconds(kFetchMilliseconds);
    const auto step = [&](const std::function<bool(const XEvent&)>& answer, const char* silence) {
        const int wait = LeftUntil(until, kAnswerMilliseconds);
        const bool came = wait > 0 && WaitFor(event, [&](const XEvent& e) { return answer(e) || OwnerGone(e, selection); }, wait);
        if (came && !answer(event)) {
            Handle(event);
            EventLog::Instance().Add("display: the owner of a selection went away before it answered");
            return false;
        }
        if (!came)
            EventLog::Instance().Add(MessageQueue::Instance().QuitPosted() ? "display: a wait for another program was given up"
                                     : LeftUntil(until, 1) == 0
                                         ? "display: a text from another program took longer than " +
                                               std::to_string(kFetchMilliseconds / 1000) + " s and was given up"
                                         : std::string(silence));
        return came;
    };
    const auto refuseLarge = [] {
        EventLog::Instance().Add("display: refused a text of more than " + std::to_string(kMostFetchedBytes >> 20) +
                                 " MB from another program");
        return std::nullopt;
    };
    for (const Atom asked : types) {
        XDeleteProperty(d, m_window, m_answer);
        XConvertSelection(d, selection, asked, m_answer, m_window, time);
        const bool answered = step(
            [&](const XEvent& e) {
                return e.type == SelectionNotify && e.xselection.requestor == m_window &&
                       e.xselection.selection == selection && e.xselection.target == asked;
            },
            "display: the owner of a selection did not answer");
        if (!answered)
            return std::nullopt;
        if (event.xselection.property == None)
            continue;
        // Earlier word of the answer's property is stale now; what follows is the transfer's.
        XEvent stale;
        const std::function<bool(const XEvent&)> old = [&](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == m_window && e.xproperty.atom == m_answer;
        };
        Match oldOnly{&old, nullptr};
        while (XCheckIfEvent(d, &stale, onlyMatch, reinterpret_cast<XPointer>(&oldOnly))) {
        }
        Atom type = None;
        bool tooLarge = false;
        std::optional<std::string> bytes = ReadAnswer(m_answer, type, kMostFetchedBytes, tooLarge);
        if (tooLarge)
            return refuseLarge();
        if (bytes && type == m_incr) {
            // Reading the size deleted it, which starts the transfer: a piece at a time, each
            // deleted after reading, until an empty one.
            std::string all;
            for (;;) {
                const bool more = step(
                    [&](const XEvent& e) {
                        return e.type == PropertyNotify && e.xproperty.window == m_window &&
                               e.xproperty.atom == m_answer && e.xproperty.state == PropertyNewValue;
                    },
                    "display: a text in pieces from another program stopped");
                if (!more)
                    return std::nullopt;
                Atom pieceType = None;
                const auto piece = ReadAnswer(m_answer, pieceType, kMostFetchedBytes - all.size(), tooLarge);
                if (tooLarge)
                    return refuseLarge();
                if (!piece) {
                    EventLog::Instance().Add("display: a text in pieces from another program stopped");
                    return std::nullopt;
                }
                if (piece->empty())
                    break;
                all += *piece;
                type = pieceType;
            }
            EventLog::Instance().Add("display: " + std::to_string(all.size()) +
                                     " bytes of text from another program in pieces");
            bytes = std::move(all);
        }
        if (!bytes)
            continue;
        if (auto taken = take(*bytes, type, asked))
            return taken;
    }
    return std::nullopt;
}

bool X11Selections::WaitFor(XEvent& event, const std::function<bool(const XEvent&)>& match, int milliseconds)
{
    ::Display* d = m_x.display;
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    Match argument{&match, this};
    ++m_waiting;
    struct Done {
        int& waiting;
        ~Done() { --waiting; }
    } done{m_waiting};
    // The person may end the program while another program keeps it waiting (quit, a signal):
    // the owner of that input posts WM_QUIT, and the wait gives up.
    while (!m_x.Lost() && !MessageQueue::Instance().QuitPosted()) {
        if (XCheckIfEvent(d, &event, &MatchOrOwn, reinterpret_cast<XPointer>(&argument))) {
            if (match(event))
                return true;
            Handle(event);
            continue;
        }
        // Sending may have read what arrived meanwhile off the socket into the library's own
        // queue, where waiting on the socket would not see it: new events are looked at first.
        const int seen = XEventsQueued(d, QueuedAlready);
        if (XEventsQueued(d, QueuedAfterFlush) > seen)
            continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return false;
        std::vector<pollfd> waits{{ConnectionNumber(d), POLLIN, 0}};
        if (m_watched)
            for (const auto& watched : *m_watched)
                waits.push_back({watched.first, POLLIN, 0});
        if (poll(waits.data(), waits.size(), int(left)) <= 0)
            continue;
        for (std::size_t i = 1; i < waits.size(); ++i) {
            if (!(waits[i].revents & (POLLIN | POLLHUP | POLLERR)) || !m_watched)
                continue;
            const auto found = m_watched->find(waits[i].fd);
            if (found == m_watched->end())
                continue;
            const std::function<void()> ready = found->second;
            m_served.insert(waits[i].fd);
            ready();
        }
    }
    return false;
}

} // namespace platform
