// The data offers the compositor announced on the data device, for the clipboard and for drags
// alike, with what each told of itself: its MIME types, and for a drag the actions its source
// allows and the one the compositor chose. A peer that names types without end is not followed
// that far.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <wayland-client.h>

namespace platform {

class WaylandOffers {
public:
    struct Offer {
        std::vector<std::string> types;
        uint32_t sourceActions = 0; // WL_DATA_DEVICE_MANAGER_DND_ACTION_*
        uint32_t action = 0;
    };
    static constexpr std::size_t kMostTypes = 64;

    WaylandOffers() = default;
    WaylandOffers(const WaylandOffers&) = delete;
    WaylandOffers& operator=(const WaylandOffers&) = delete;

    void Add(wl_data_offer* offer)
    {
        m_offers[offer];
        static const wl_data_offer_listener listener = [] {
            wl_data_offer_listener l{};
            l.offer = [](void* data, wl_data_offer* o, const char* type) {
                auto& types = static_cast<WaylandOffers*>(data)->m_offers[o].types;
                if (types.size() < kMostTypes)
                    types.emplace_back(type);
            };
            l.source_actions = [](void* data, wl_data_offer* o, uint32_t actions) {
                static_cast<WaylandOffers*>(data)->m_offers[o].sourceActions = actions;
            };
            l.action = [](void* data, wl_data_offer* o, uint32_t action) { static_cast<WaylandOffers*>(data)->m_offers[o].action = action; };
            return l;
        }();
        wl_data_offer_add_listener(offer, &listener, this);
    }
    const Offer* Find(wl_data_offer* offer) const
    {
        const auto found = m_offers.find(offer);
        return found == m_offers.end() ? nullptr : &found->second;
    }
    void Destroy(wl_data_offer* offer)
    {
        if (!offer)
            return;
        m_offers.erase(offer);
        wl_data_offer_destroy(offer);
    }
    void DestroyAll()
    {
        for (auto& [offer, o] : m_offers)
            wl_data_offer_destroy(offer);
        m_offers.clear();
    }

private:
    std::map<wl_data_offer*, Offer> m_offers;
};

} // namespace platform
