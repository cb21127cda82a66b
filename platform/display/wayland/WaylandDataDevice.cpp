// Index: the data device and the offers; the program's clipboard offered; another program's
// clipboard read.
#include "../../win/Clipboard.h"
#include "../../win/WinApi.h"

#include "WaylandDataDevice.h"

#include <unistd.h>

namespace platform {

WaylandDataDevice::WaylandDataDevice(WaylandConnection& connection, WaylandWindows& windows, WaylandPipes& pipes)
    : m_x(connection), m_pipes(pipes), m_drag(std::make_unique<WaylandDrag>(connection, windows, pipes, m_offers))
{
    // Without a seat or a data device manager yet, this does nothing; a later SeatReady call makes
    // the device once both exist.
    SeatReady();
}

WaylandDataDevice::~WaylandDataDevice()
{
    // The drag holds a reference to `m_offers`, so it goes first, before the offers are destroyed.
    m_drag.reset();
    m_offers.DestroyAll();
    if (m_source)
        wl_data_source_destroy(m_source);
    if (m_device)
        wl_data_device_release(m_device);
}

void WaylandDataDevice::SeatReady()
{
    // A device already made is kept, so repeated calls do nothing.
    if (m_device || !m_x.seat || !m_x.dataDevices)
        return;
    m_device = wl_data_device_manager_get_data_device(m_x.dataDevices, m_x.seat);
    // The listener is built once; the captureless lambdas convert to plain function pointers, and
    // `this` travels as their data.
    static const wl_data_device_listener listener = [] {
        wl_data_device_listener l{};
        l.data_offer = OnDataOffer;
        l.enter = [](void* data, wl_data_device*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y,
                     wl_data_offer* offer) { static_cast<WaylandDataDevice*>(data)->m_drag->Enter(serial, surface, x, y, offer); };
        l.leave = [](void* data, wl_data_device*) { static_cast<WaylandDataDevice*>(data)->m_drag->Leave(); };
        l.motion = [](void* data, wl_data_device*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
            static_cast<WaylandDataDevice*>(data)->m_drag->Motion(x, y);
        };
        l.drop = [](void* data, wl_data_device*) { static_cast<WaylandDataDevice*>(data)->m_drag->Dropped(); };
        l.selection = OnSelection;
        return l;
    }();
    wl_data_device_add_listener(m_device, &listener, this);
    m_drag->DeviceReady(m_device);
}

// --- Offers ---

void WaylandDataDevice::OnDataOffer(void* data, wl_data_device*, wl_data_offer* offer)
{
    // An offer is announced here, before it is named as the selection or in a drag enter.
    static_cast<WaylandDataDevice*>(data)->m_offers.Add(offer);
}

// The clipboard changed hands. An offer of the program's own source is its own copy coming back:
// the window system's clipboard already holds it.
void WaylandDataDevice::OnSelection(void* data, wl_data_device*, wl_data_offer* offer)
{
    auto* d = static_cast<WaylandDataDevice*>(data);
    // The previous offer is destroyed unless the compositor names the same one again.
    if (d->m_selection && d->m_selection != offer)
        d->m_offers.Destroy(d->m_selection);
    d->m_selection = nullptr;
    d->m_fetched = false;
    if (d->m_source) {
        d->m_offers.Destroy(offer);
        return;
    }
    d->m_selection = offer;
}

std::optional<BOOL> WaylandDataDevice::ClipboardOffers(UINT format)
{
    // nullopt means this side cannot tell (connection lost, the program's own copy is the
    // clipboard, or there is no device). FALSE means no other program offers anything.
    if (m_x.Lost() || m_source || !m_device)
        return std::nullopt;
    if (!m_selection)
        return FALSE;
    const WaylandOffers::Offer* found = m_offers.Find(m_selection);
    // Only CF_TEXT is answered, and only when the offer has a text type the code accepts.
    return format == CF_TEXT && found && PreferredTextType(found->types).has_value();
}

// --- The program's clipboard, offered ---

void WaylandDataDevice::ClipboardChanged()
{
    if (m_x.Lost() || !m_device || !m_x.dataDevices)
        return;
    // Each change gets a new source; destroying the old one stops it from answering requests for
    // the old text.
    if (m_source)
        wl_data_source_destroy(m_source);
    // Cleared so that the next request converts the new text instead of reusing the old.
    m_converted.clear();
    m_source = wl_data_device_manager_create_data_source(m_x.dataDevices);
    static const wl_data_source_listener listener = [] {
        wl_data_source_listener l{};
        // The listener has no empty slots, so the drag-and-drop events get handlers that do
        // nothing.
        l.target = [](void*, wl_data_source*, const char*) {};
        l.send = OnSend;
        l.cancelled = OnCancelled;
        l.dnd_drop_performed = [](void*, wl_data_source*) {};
        l.dnd_finished = [](void*, wl_data_source*) {};
        l.action = [](void*, wl_data_source*, uint32_t) {};
        return l;
    }();
    wl_data_source_add_listener(m_source, &listener, this);
    for (const std::string& type : TextTypesOffered())
        wl_data_source_offer(m_source, type.c_str());
    // The compositor takes a selection set for the input that caused it: the newest press or key.
    wl_data_device_set_selection(m_device, m_source, m_x.inputSerial);
    m_x.Flush();
}

void WaylandDataDevice::OnCancelled(void* data, wl_data_source* source)
{
    auto* d = static_cast<WaylandDataDevice*>(data);
    // A cancel for a source already replaced leaves the current `m_source` alone, but the
    // cancelled source is destroyed either way.
    if (d->m_source == source)
        d->m_source = nullptr;
    d->m_converted.clear();
    wl_data_source_destroy(source);
}

// Another program asks for the clipboard in a type, through a pipe: the text is converted once
// per change and written as the pipe takes it.
void WaylandDataDevice::OnSend(void* data, wl_data_source*, const char* type, int32_t fd)
{
    auto* d = static_cast<WaylandDataDevice*>(data);
    const std::optional<TextEncoding> encoding = EncodingOfMimeType(type);
    if (!encoding) {
        // An unsupported type closes the pipe at once, so the reader sees the end with no data.
        close(fd);
        return;
    }
    // Cached per encoding as a shared string, so several pipes asking for the same type share one
    // conversion.
    auto& converted = d->m_converted[*encoding];
    if (!converted) {
        const std::optional<std::string> text = Clipboard::Instance().Text();
        // When the clipboard holds no text, an empty string is converted and sent.
        converted = std::make_shared<const std::string>(TextForOthers(text.value_or(""), *encoding));
    }
    d->m_pipes.Send(fd, converted);
}

// --- Another program's clipboard, read ---

void WaylandDataDevice::ClipboardWanted()
{
    // `m_fetched` stops the same offer from being read twice; a new selection resets it.
    if (m_x.Lost() || m_source || !m_selection || m_fetched)
        return;
    const WaylandOffers::Offer* found = m_offers.Find(m_selection);
    if (!found)
        return;
    const std::optional<std::string> type = PreferredTextType(found->types);
    if (!type)
        return;
    wl_data_offer* offer = m_selection;
    // The first callback asks the other program to write into the pipe. The second tells Read
    // whether the offer is still the selection while it waits.
    const std::optional<std::string> bytes =
        m_pipes.Read([&](int fd) { wl_data_offer_receive(offer, type->c_str(), fd); },
                     [&] { return m_selection == offer; }, "the clipboard's text");
    // When nothing was read, `m_fetched` stays false and a later call tries again.
    if (!bytes)
        return;
    Clipboard::Instance().ReplaceFromOutside(TextFromOthers(*bytes, *EncodingOfMimeType(*type)));
    m_fetched = true;
}

} // namespace platform
