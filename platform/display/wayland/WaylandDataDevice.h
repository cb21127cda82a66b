// Text with other programs through the compositor's data device: the clipboard. The program's
// copies are offered as a data source, in UTF-8 under the MIME types programs ask for (and STRING
// and TEXT for XWayland's sake); each request is written through the pipe the other program gives,
// a piece at a time as the pipe takes it, beside the program's own waits, so that a reader that
// reads slowly or never holds nothing up and is given up at the deadline. Another program's text
// is read when the program reads its clipboard, within a deadline and a size limit, the prompt and
// signals still answered meanwhile (what they bring is kept for after the wait, and WM_QUIT gives
// the wait up).
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../win/WinTypes.h"
#include "../TextExchange.h"
#include "../WaitSet.h"
#include "WaylandConnection.h"

namespace platform {

class WaylandDataDevice {
public:
    // The bounds of exchanges with other programs, as on X.
    static constexpr int kFetchMilliseconds = 10000;
    static constexpr std::size_t kMostFetchedBytes = std::size_t(64) << 20;
    static constexpr int kSendMilliseconds = 10000;
    static constexpr std::size_t kMostTransfers = 16;

    // `waits` is the display's: the transfers are served beside its other waits.
    WaylandDataDevice(WaylandConnection& connection, WaitSet& waits);
    ~WaylandDataDevice();
    WaylandDataDevice(const WaylandDataDevice&) = delete;
    WaylandDataDevice& operator=(const WaylandDataDevice&) = delete;

    // The seat came (or its devices changed): the data device follows it.
    void SeatReady();
    void ClipboardChanged();
    void ClipboardWanted();
    std::optional<BOOL> ClipboardOffers(UINT format);
    // Whether a wait for another program runs, and the watched descriptors served meanwhile.
    bool Waiting() const { return m_waiting > 0; }
    std::set<int> TakeServed() { return std::exchange(m_served, {}); }

private:
    struct Offer {
        wl_data_offer* offer = nullptr;
        std::vector<std::string> types;
    };
    struct Transfer {
        int fd = -1;
        std::shared_ptr<const std::string> bytes;
        std::size_t sent = 0;
        std::chrono::steady_clock::time_point until;
    };

    static void OnDataOffer(void* data, wl_data_device* device, wl_data_offer* offer);
    static void OnSelection(void* data, wl_data_device* device, wl_data_offer* offer);
    static void OnOfferType(void* data, wl_data_offer* offer, const char* type);
    static void OnSend(void* data, wl_data_source* source, const char* type, int32_t fd);
    static void OnCancelled(void* data, wl_data_source* source);
    void Send(int fd);
    void EndTransfer(int fd);
    void DropOffer(wl_data_offer* offer);
    std::optional<std::string> Read(wl_data_offer* offer, const std::string& type);

    WaylandConnection& m_x;
    WaitSet& m_waits;
    wl_data_device* m_device = nullptr;
    // Offers the compositor announced, by object, with the types they told of.
    std::map<wl_data_offer*, Offer> m_offers;
    // The clipboard's current offer when another program holds it.
    wl_data_offer* m_selection = nullptr;
    // The program's own clipboard while it holds it, and its text as converted for each encoding.
    wl_data_source* m_source = nullptr;
    std::map<TextEncoding, std::shared_ptr<const std::string>> m_converted;
    bool m_fetched = false; // the window system's clipboard holds the foreign selection's text
    std::map<int, Transfer> m_transfers;
    int m_waiting = 0;
    std::set<int> m_served;
};

} // namespace platform
