/*
 * Bridges the program's primary selection and the compositor's primary-selection protocol.
 * SeatReady gets the device once both the seat and the manager exist. The device's events collect
 * each offer's MIME types in m_offers and track the holder's offer in m_selection. Changed
 * publishes the program's own text as a new source, claimed with the newest input's serial. OnSend
 * converts that text once per encoding and hands it to WaylandPipes::Send, and OnCancelled drops
 * the source when another program takes over. Wanted reads the holder's text through
 * WaylandPipes::Read unless the program's own source holds the selection.
 */
#include "../../win/PrimarySelection.h"

#include "WaylandPrimarySelection.h"

#include <unistd.h>

namespace platform {

WaylandPrimarySelection::WaylandPrimarySelection(WaylandConnection& connection, WaylandPipes& pipes)
    : m_x(connection), m_pipes(pipes)
{
    // Does nothing while the seat or the manager is unknown; a later call gets the device once
    // both are there, and a call after that returns early.
    SeatReady();
}

WaylandPrimarySelection::~WaylandPrimarySelection()
{
    for (auto& [offer, types] : m_offers)
        zwp_primary_selection_offer_v1_destroy(offer);
    if (m_source)
        zwp_primary_selection_source_v1_destroy(m_source);
    if (m_device)
        zwp_primary_selection_device_v1_destroy(m_device);
}

void WaylandPrimarySelection::SeatReady()
{
    if (m_device || !m_x.seat || !m_x.primarySelections)
        return;
    m_device = zwp_primary_selection_device_manager_v1_get_device(m_x.primarySelections, m_x.seat);
    static const zwp_primary_selection_device_v1_listener listener = {OnDataOffer, OnSelection};
    zwp_primary_selection_device_v1_add_listener(m_device, &listener, this);
}

void WaylandPrimarySelection::OnDataOffer(void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer)
{
    auto* p = static_cast<WaylandPrimarySelection*>(data);
    // The entry is made at once, so an offer that names no types is still known, with an empty
    // list.
    p->m_offers[offer];
    static const zwp_primary_selection_offer_v1_listener listener = {
        [](void* data, zwp_primary_selection_offer_v1* offer, const char* type) {
            auto& types = static_cast<WaylandPrimarySelection*>(data)->m_offers[offer];
            // A peer that names types without end is not followed that far.
            if (types.size() < 64)
                types.emplace_back(type);
        }};
    zwp_primary_selection_offer_v1_add_listener(offer, &listener, p);
}

void WaylandPrimarySelection::DestroyOffer(zwp_primary_selection_offer_v1* offer)
{
    if (!offer)
        return;
    m_offers.erase(offer);
    zwp_primary_selection_offer_v1_destroy(offer);
}

// The primary selection changed hands; the program's own source coming back is its own text.
void WaylandPrimarySelection::OnSelection(void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer)
{
    auto* p = static_cast<WaylandPrimarySelection*>(data);
    // The previous offer is destroyed unless the event names it again.
    if (p->m_selection != offer)
        p->DestroyOffer(p->m_selection);
    p->m_selection = nullptr;
    // While the program's own source is set, the offer that arrives is its own text: it is
    // destroyed and m_selection stays null.
    if (p->m_source) {
        p->DestroyOffer(offer);
        return;
    }
    p->m_selection = offer;
}

void WaylandPrimarySelection::Changed()
{
    const std::optional<std::string>& text = PrimarySelection::Instance().Offered();
    // With no offered text, no device or a lost connection nothing changes, and any previous
    // source keeps the selection.
    if (m_x.Lost() || !m_device || !text)
        return;
    // The old source is destroyed first, so m_source names only the one set as the selection.
    if (m_source)
        zwp_primary_selection_source_v1_destroy(m_source);
    m_text = *text;
    // Conversions of the old text are dropped; OnSend makes each one anew, on its first request.
    m_converted.clear();
    m_source = zwp_primary_selection_device_manager_v1_create_source(m_x.primarySelections);
    static const zwp_primary_selection_source_v1_listener listener = {OnSend, OnCancelled};
    zwp_primary_selection_source_v1_add_listener(m_source, &listener, this);
    for (const std::string& type : TextTypesOffered())
        zwp_primary_selection_source_v1_offer(m_source, type.c_str());
    // Taken for the input that made the selection: the newest press or key.
    zwp_primary_selection_device_v1_set_selection(m_device, m_source, m_x.inputSerial);
    // Flushed at once, so the compositor learns of the new holder without waiting for the next
    // turn.
    m_x.Flush();
}

void WaylandPrimarySelection::OnCancelled(void* data, zwp_primary_selection_source_v1* source)
{
    auto* p = static_cast<WaylandPrimarySelection*>(data);
    // The cancelled source is destroyed either way, but the state is reset only when it is the
    // current one.
    if (p->m_source == source) {
        p->m_source = nullptr;
        p->m_converted.clear();
    }
    zwp_primary_selection_source_v1_destroy(source);
}

void WaylandPrimarySelection::OnSend(void* data, zwp_primary_selection_source_v1* source, const char* type, int32_t fd)
{
    auto* p = static_cast<WaylandPrimarySelection*>(data);
    const std::optional<TextEncoding> encoding = EncodingOfMimeType(type);
    // A request for another source, or for a type with no known encoding, has its descriptor
    // closed, so the reader gets nothing.
    if (source != p->m_source || !encoding) {
        close(fd);
        return;
    }
    // Each encoding is converted once per text and shared: requests for the same encoding send the
    // same bytes, held until each transfer ends.
    auto& converted = p->m_converted[*encoding];
    if (!converted)
        converted = std::make_shared<const std::string>(TextForOthers(p->m_text, *encoding));
    p->m_pipes.Send(fd, converted);
}

void WaylandPrimarySelection::Wanted()
{
    // Without the compositor's primary selection, the program's own is all there is.
    if (m_x.Lost() || m_source || !m_device)
        return;
    // A null m_selection finds no entry, and so no type.
    const auto found = m_offers.find(m_selection);
    const std::optional<std::string> type =
        found == m_offers.end() ? std::nullopt : PreferredTextType(found->second);
    if (!type) {
        // Nobody holds it, or the holder has no text: nothing to paste.
        PrimarySelection::Instance().ReplaceFromOutside(std::nullopt);
        return;
    }
    // Kept by value: `still` compares it with m_selection, which OnSelection may change while the
    // read serves events.
    zwp_primary_selection_offer_v1* offer = m_selection;
    const std::optional<std::string> bytes =
        m_pipes.Read([&](int fd) { zwp_primary_selection_offer_v1_receive(offer, type->c_str(), fd); },
                     [&] { return m_selection == offer; }, "the primary selection's text");
    // A read given up counts as nothing to paste; otherwise the bytes are decoded by the encoding
    // of the type asked for.
    PrimarySelection::Instance().ReplaceFromOutside(bytes ? std::optional<std::string>(TextFromOthers(*bytes, *EncodingOfMimeType(*type)))
                                                          : std::nullopt);
}

} // namespace platform
