// Index: the target side (another program's drag over the program's surfaces, answered through
// queued actions in the window system's loop); the source side (the program's drag, which the
// compositor carries).
#include "../../win/DropFiles.h"
#include "../../win/EventLog.h"
#include "../../win/InputEvent.h"
#include "../../win/InputState.h"
#include "../../win/MessageQueue.h"
#include "../../win/WinApi.h"
#include "../../win/WindowTable.h"
#include "../DragActions.h"
#include "../UriList.h"

#include "WaylandDrag.h"
#include "WaylandWindows.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const char* const kUriList = "text/uri-list";

void QueueAction(std::string description, std::function<void()> action)
{
    MessageQueue::Instance().QueueAction(std::move(description), std::move(action));
}

bool Offers(const WaylandOffers::Offer& offer, const char* type)
{
    return std::find(offer.types.begin(), offer.types.end(), type) != offer.types.end();
}

} // namespace

// A drag of another program's over one of the program's surfaces.
struct WaylandDrag::Incoming {
    unsigned serial = 0;
    uint32_t enterSerial = 0;
    wl_data_offer* offer = nullptr;
    HWND window = nullptr; // the top-level window of the surface it is over
    std::optional<std::string> textType;
    bool files = false;
    bool filesHere = false; // the last move was over a window that takes the files
    uint32_t sourceActions = 0;
    CPoint at;
    DROPEFFECT effect = DROPEFFECT_NONE;
    std::unique_ptr<DragFromOutside> drag;
};

// The program's own drag: its text, the actions it allows, and once the compositor runs it, the
// source and what the compositor told of it.
struct WaylandDrag::Outgoing {
    std::string text;
    DWORD allowed = 0;
    HWND origin = nullptr;
    wl_data_source* source = nullptr;
    std::map<TextEncoding, std::shared_ptr<const std::string>> converted;
    // Whether the compositor has told where its drag is, and whether that is over one of the
    // program's own surfaces, with the offer of its own source there.
    bool told = false;
    bool overOwn = false;
    wl_data_offer* ownOffer = nullptr;
    HWND ownWindow = nullptr;
    CPoint at;
    uint32_t action = 0;
    bool dropPerformed = false, finished = false, cancelled = false, released = false;
};

WaylandDrag::WaylandDrag(WaylandConnection& connection, WaylandWindows& windows, WaylandPipes& pipes, WaylandOffers& offers)
    : m_x(connection), m_windows(windows), m_pipes(pipes), m_offers(offers)
{
}

WaylandDrag::~WaylandDrag()
{
    *m_alive = false;
    if (m_in)
        m_offers.Destroy(m_in->offer);
    if (m_dropping)
        m_offers.Destroy(m_dropping->offer);
    EndOutgoing();
}

std::optional<CPoint> WaylandDrag::ScreenPoint(wl_surface* surface, wl_fixed_t x, wl_fixed_t y) const
{
    const WindowRecord* record = FindWindowRecord(m_windows.WindowOf(surface));
    if (!record)
        return std::nullopt;
    // A surface's coordinates are logical pixels of its window, as the pointer's are.
    return CPoint(record->rect.left + int(std::floor(wl_fixed_to_double(x))),
                  record->rect.top + int(std::floor(wl_fixed_to_double(y))));
}

// ---- Target -----------------------------------------------------------------------------------

void WaylandDrag::Enter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y, wl_data_offer* offer)
{
    if (m_out && m_out->source) {
        // The program's own drag, back over one of its surfaces: its offer is taken so that a
        // release there drops, and the drag loop hears of the pointer as from its own window.
        Outgoing& out = *m_out;
        m_offers.Destroy(std::exchange(out.ownOffer, offer));
        out.told = out.overOwn = true;
        out.ownWindow = m_windows.WindowOf(surface);
        out.at = ScreenPoint(surface, x, y).value_or(out.at);
        if (offer) {
            wl_data_offer_accept(offer, serial, TextTypesOffered().front().c_str());
            if (wl_data_offer_get_version(offer) >= 3)
                wl_data_offer_set_actions(offer, kDragActionCopy | kDragActionMove, kDragActionMove);
        }
        QueuePointer(false);
        return;
    }
    // A drag that never said it left leaves now, in the window system's loop like every step.
    if (m_in) {
        if (m_in->drag)
            QueueAction("display: drag from another program left",
                        [old = std::shared_ptr<DragFromOutside>(std::move(m_in->drag))] { old->Leave(); });
        m_offers.Destroy(m_in->offer);
        m_in.reset();
    }
    const WaylandOffers::Offer* told = m_offers.Find(offer);
    const std::optional<CPoint> at = ScreenPoint(surface, x, y);
    if (!offer || !told || !at) {
        m_offers.Destroy(offer);
        return;
    }
    auto in = std::make_unique<Incoming>();
    in->serial = ++m_serial;
    in->enterSerial = serial;
    in->offer = offer;
    in->window = m_windows.WindowOf(surface);
    in->textType = PreferredTextType(told->types);
    in->files = Offers(*told, kUriList);
    in->sourceActions = told->sourceActions;
    in->at = *at;
    m_in = std::move(in);
    QueueAction("display: drag from another program", [alive = m_alive, this, serial = m_serial] {
        if (*alive)
            AnswerPosition(serial);
    });
}

void WaylandDrag::Motion(wl_fixed_t x, wl_fixed_t y)
{
    if (m_out && m_out->overOwn) {
        m_out->at = ScreenPoint(m_windows.SurfaceOf(m_out->ownWindow), x, y).value_or(m_out->at);
        QueuePointer(false);
        return;
    }
    if (!m_in)
        return;
    if (const WindowRecord* record = FindWindowRecord(m_in->window))
        m_in->at = CPoint(record->rect.left + int(std::floor(wl_fixed_to_double(x))),
                          record->rect.top + int(std::floor(wl_fixed_to_double(y))));
    QueueAction("display: drag from another program", [alive = m_alive, this, serial = m_in->serial] {
        if (*alive)
            AnswerPosition(serial);
    });
}

void WaylandDrag::Leave()
{
    if (m_out && m_out->source) {
        // The drag loop asks again where the pointer is, and hears that it is outside.
        m_out->told = true;
        m_out->overOwn = false;
        m_offers.Destroy(std::exchange(m_out->ownOffer, nullptr));
        QueuePointer(false);
        return;
    }
    if (!m_in)
        return;
    std::shared_ptr<Incoming> old(std::move(m_in));
    m_offers.Destroy(std::exchange(old->offer, nullptr));
    if (old->drag)
        QueueAction("display: drag from another program left", [old] { old->drag->Leave(); });
}

void WaylandDrag::Dropped()
{
    if (m_out && m_out->overOwn) {
        QueuePointer(true);
        return;
    }
    if (!m_in)
        return;
    // The compositor may say that the drag left after its drop: the drop is kept apart from the
    // drag, whose offer stays until the text is read.
    m_dropping = std::move(m_in);
    QueueAction("display: drop from another program", [alive = m_alive, this, serial = m_dropping->serial] {
        if (*alive)
            AnswerDrop(serial);
    });
}

// The window system's targets under the pointer answer, as they answer a drop from another
// program; the compositor hears the type the text is read in and the action taken.
void WaylandDrag::AnswerPosition(unsigned serial)
{
    if (!m_in || m_in->serial != serial || m_x.Lost())
        return;
    Incoming& in = *m_in;
    in.effect = DROPEFFECT_NONE;
    const bool standing = IsWindow(in.window) != FALSE;
    // Files go to a window that takes them, as a copy; a text drag under way elsewhere is left.
    in.filesHere = in.files && standing && (in.sourceActions & kDragActionCopy) && FilesTargetAt(in.at, in.window);
    const char* type = nullptr;
    if (in.filesHere) {
        if (in.drag) {
            in.drag->Leave();
            in.drag.reset();
        }
        in.effect = DROPEFFECT_COPY;
        type = kUriList;
    } else if (in.textType && standing) {
        if (!in.drag)
            in.drag = std::make_unique<DragFromOutside>(EffectsOfDragActions(in.sourceActions));
        in.effect = in.drag->MoveTo(in.at, KeyStateForDragActions(in.sourceActions));
        type = in.textType->c_str();
    } else if (in.drag) {
        // The window it was over is gone: it is forgotten, and the drag refused from then on.
        in.drag->Leave();
        in.drag.reset();
    }
    wl_data_offer_accept(in.offer, in.enterSerial, in.effect != DROPEFFECT_NONE ? type : nullptr);
    if (wl_data_offer_get_version(in.offer) >= 3) {
        const uint32_t preferred = PreferredDragAction(in.effect);
        wl_data_offer_set_actions(in.offer, preferred ? DragActionsOf(EffectsOfDragActions(in.sourceActions)) : 0, preferred);
    }
    m_x.Flush();
}

void WaylandDrag::AnswerDrop(unsigned serial)
{
    if (!m_dropping || m_dropping->serial != serial || m_x.Lost())
        return;
    std::unique_ptr<Incoming> in = std::move(m_dropping);
    wl_data_offer* offer = in->offer;
    DROPEFFECT effect = DROPEFFECT_NONE;
    const auto read = [&](const std::string& type, const std::string& what) {
        return m_pipes.Read([&](int fd) { wl_data_offer_receive(offer, type.c_str(), fd); }, [] { return true; }, what);
    };
    const bool standing = IsWindow(in->window) != FALSE;
    if (in->filesHere && standing) {
        if (const auto list = read(kUriList, "a list of files")) {
            char host[256] = {};
            gethostname(host, sizeof host - 1);
            const std::vector<std::string> items = DroppedItems(*list, host);
            if (!items.empty() && IsWindow(in->window) && DropFilesFromOutside(in->at, items, in->window))
                effect = DROPEFFECT_COPY;
        }
    } else if (in->drag && standing && in->effect != DROPEFFECT_NONE) {
        if (const auto bytes = read(*in->textType, "a dropped text"))
            effect = in->drag->Drop(in->at, TextFromOthers(*bytes, *EncodingOfMimeType(*in->textType)));
        else
            in->drag->Leave();
    } else if (in->drag) {
        in->drag->Leave();
    }
    // A drop taken is finished with the action agreed; one refused is let go unfinished, which
    // tells its source that nothing was taken.
    const WaylandOffers::Offer* told = m_offers.Find(offer);
    if (effect != DROPEFFECT_NONE && told && told->action && wl_data_offer_get_version(offer) >= 3)
        wl_data_offer_finish(offer);
    m_offers.Destroy(offer);
    m_x.Flush();
}

// ---- Source -----------------------------------------------------------------------------------

void WaylandDrag::Began(const std::shared_ptr<DataStore>& data, DWORD allowed)
{
    EndOutgoing();
    if (!data || !data->Has(CF_TEXT) || m_x.Lost() || !m_device || !m_x.dataDevices)
        return;
    HGLOBAL block = data->Copy(CF_TEXT);
    auto out = std::make_unique<Outgoing>();
    if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
        const std::size_t size = GlobalSize(block);
        out->text.assign(bytes, std::find(bytes, bytes + size, '\0'));
    }
    GlobalUnlock(block);
    GlobalFree(block);
    out->allowed = allowed;
    out->origin = m_windows.WindowOf(m_x.pointerSurface);
    m_out = std::move(out);
    Start();
}

BOOL WaylandDrag::Outside(CPoint point)
{
    if (!m_out || m_x.Lost())
        return FALSE;
    if (m_out->source && m_out->told)
        return m_out->overOwn ? FALSE : TRUE;
    // Until the compositor has told where its drag is (or when it took none), the moves come to
    // the window the drag began in as before: one outside that window is outside the program.
    const WindowRecord* record = FindWindowRecord(m_out->origin);
    return record && !CRect(record->rect).PtInRect(point) ? TRUE : FALSE;
}

// The compositor carries every drag of the program's from its start, as the toolkits have it do:
// only it knows which window is under the pointer, the program's own or another program's
// stacked over it.
void WaylandDrag::Start()
{
    Outgoing& out = *m_out;
    wl_surface* origin = m_windows.SurfaceOf(out.origin);
    if (!origin || origin != m_x.pointerSurface)
        return;
    out.source = wl_data_device_manager_create_data_source(m_x.dataDevices);
    static const wl_data_source_listener listener = {OnTarget, OnSend, OnCancelled, OnDropPerformed, OnFinished, OnAction};
    wl_data_source_add_listener(out.source, &listener, this);
    for (const std::string& type : TextTypesOffered())
        wl_data_source_offer(out.source, type.c_str());
    if (wl_data_source_get_version(out.source) >= 3)
        wl_data_source_set_actions(out.source, DragActionsOf(out.allowed));
    wl_data_device_start_drag(m_device, out.source, origin, nullptr, m_x.pressSerial);
    m_x.Flush();
    EventLog::Instance().Add("display: the compositor carries the drag");
}

// The drag loop takes the pointer from the input queue: what the compositor tells of the drag
// goes there as the pointer's moves and release, in the window the drag began in.
void WaylandDrag::QueuePointer(bool release)
{
    if (!m_out || (release && std::exchange(m_out->released, true)))
        return;
    InputEvent event;
    event.kind = release ? InputEvent::Kind::ButtonUp : InputEvent::Kind::PointerMove;
    event.button = MouseButton::Left;
    event.point = m_out->at;
    event.window = m_out->overOwn && m_out->ownWindow ? m_out->ownWindow : m_out->origin;
    MessageQueue::Instance().QueueInput(std::move(event));
}

void WaylandDrag::OnTarget(void*, wl_data_source*, const char*) {}

void WaylandDrag::OnSend(void* data, wl_data_source* source, const char* type, int32_t fd)
{
    auto* d = static_cast<WaylandDrag*>(data);
    const std::optional<TextEncoding> encoding = EncodingOfMimeType(type);
    if (!d->m_out || d->m_out->source != source || !encoding) {
        close(fd);
        return;
    }
    auto& converted = d->m_out->converted[*encoding];
    if (!converted)
        converted = std::make_shared<const std::string>(TextForOthers(d->m_out->text, *encoding));
    d->m_pipes.Send(fd, converted);
}

// The drag ended without a drop the other side took (the button released where nothing took
// it), or the compositor ended it: the drag loop ends as at a release.
void WaylandDrag::OnCancelled(void* data, wl_data_source* source)
{
    auto* d = static_cast<WaylandDrag*>(data);
    if (!d->m_out || d->m_out->source != source)
        return;
    d->m_out->cancelled = true;
    d->QueuePointer(true);
}

void WaylandDrag::OnDropPerformed(void* data, wl_data_source* source)
{
    auto* d = static_cast<WaylandDrag*>(data);
    if (!d->m_out || d->m_out->source != source)
        return;
    d->m_out->dropPerformed = true;
    // A drop over the program's own window comes as the device's drop.
    if (!d->m_out->overOwn)
        d->QueuePointer(true);
}

void WaylandDrag::OnFinished(void* data, wl_data_source* source)
{
    auto* d = static_cast<WaylandDrag*>(data);
    if (d->m_out && d->m_out->source == source)
        d->m_out->finished = true;
}

void WaylandDrag::OnAction(void* data, wl_data_source* source, uint32_t action)
{
    auto* d = static_cast<WaylandDrag*>(data);
    if (d->m_out && d->m_out->source == source)
        d->m_out->action = action;
}

DWORD WaylandDrag::Ended(BOOL dropped)
{
    if (!m_out)
        return DROPEFFECT_NONE;
    DROPEFFECT effect = DROPEFFECT_NONE;
    if (m_out->source && dropped && !m_out->cancelled) {
        // The other program reads the text and says it has finished, or lets the drop go.
        m_pipes.WaitUntil([this] { return !m_out || m_out->finished || m_out->cancelled; }, kFinishMilliseconds);
        if (m_out && m_out->finished)
            effect = EffectsOfDragActions(m_out->action) & m_out->allowed;
        else if (m_out && !m_out->cancelled)
            EventLog::Instance().Add("display: the program dropped on did not say it had finished");
    }
    // The button's release went to the compositor, not to the program.
    if (m_out && m_out->source)
        InputState::Instance().SetKey(VK_LBUTTON, FALSE);
    EventLog::Instance().Add("display: drag to another program ended, effect " + std::to_string(effect));
    EndOutgoing();
    return effect;
}

void WaylandDrag::EndOutgoing()
{
    if (!m_out)
        return;
    m_offers.Destroy(m_out->ownOffer);
    if (m_out->source)
        wl_data_source_destroy(m_out->source);
    m_out.reset();
    if (!m_x.Lost())
        m_x.Flush();
}

} // namespace platform
