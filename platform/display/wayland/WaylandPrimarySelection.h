// The primary selection with other programs on a Wayland compositor (its primary selection
// protocol, where it offers one): the text the person selected last is offered as a source in the
// same MIME types as the clipboard's and written through the pipes; another program's is read
// when a middle click pastes, within the pipes' deadline and size limit. Only the program with
// the keyboard hears of another program's primary selection, as the protocol has it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../TextExchange.h"
#include "WaylandConnection.h"
#include "WaylandPipes.h"

namespace platform {

class WaylandPrimarySelection {
public:
    WaylandPrimarySelection(WaylandConnection& connection, WaylandPipes& pipes);
    ~WaylandPrimarySelection();
    WaylandPrimarySelection(const WaylandPrimarySelection&) = delete;
    WaylandPrimarySelection& operator=(const WaylandPrimarySelection&) = delete;

    void SeatReady();
    void Changed();
    void Wanted();

private:
    static void OnDataOffer(void* data, zwp_primary_selection_device_v1* device, zwp_primary_selection_offer_v1* offer);
    static void OnSelection(void* data, zwp_primary_selection_device_v1* device, zwp_primary_selection_offer_v1* offer);
    static void OnSend(void* data, zwp_primary_selection_source_v1* source, const char* type, int32_t fd);
    static void OnCancelled(void* data, zwp_primary_selection_source_v1* source);
    void DestroyOffer(zwp_primary_selection_offer_v1* offer);

    WaylandConnection& m_x;
    WaylandPipes& m_pipes;
    zwp_primary_selection_device_v1* m_device = nullptr;
    std::map<zwp_primary_selection_offer_v1*, std::vector<std::string>> m_offers;
    zwp_primary_selection_offer_v1* m_selection = nullptr;
    zwp_primary_selection_source_v1* m_source = nullptr;
    std::string m_text; // what the source offers, in the code page
    std::map<TextEncoding, std::shared_ptr<const std::string>> m_converted;
};

} // namespace platform
