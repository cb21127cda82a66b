// Text with other programs through the compositor's data device: the clipboard, and the device's
// drag-and-drop events, which it hands to the drag part. The program's copies are offered as a
// data source, in UTF-8 under the MIME types programs ask for (and STRING and TEXT for XWayland's
// sake), each request written through the pipe the other program gives (WaylandPipes). Another
// program's text is read when the program reads its clipboard, within the pipes' deadline and
// size limit.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../win/WinTypes.h"
#include "../TextExchange.h"
#include "WaylandConnection.h"
#include "WaylandDrag.h"
#include "WaylandPipes.h"

namespace platform {

class WaylandWindows;

class WaylandDataDevice {
public:
    WaylandDataDevice(WaylandConnection& connection, WaylandWindows& windows, WaylandPipes& pipes);
    ~WaylandDataDevice();
    WaylandDataDevice(const WaylandDataDevice&) = delete;
    WaylandDataDevice& operator=(const WaylandDataDevice&) = delete;

    // The seat came (or its devices changed): the data device follows it.
    void SeatReady();
    void ClipboardChanged();
    void ClipboardWanted();
    std::optional<BOOL> ClipboardOffers(UINT format);
    WaylandDrag& Drag() { return *m_drag; }

private:
    static void OnDataOffer(void* data, wl_data_device* device, wl_data_offer* offer);
    static void OnSelection(void* data, wl_data_device* device, wl_data_offer* offer);
    static void OnSend(void* data, wl_data_source* source, const char* type, int32_t fd);
    static void OnCancelled(void* data, wl_data_source* source);

    WaylandConnection& m_x;
    WaylandPipes& m_pipes;
    wl_data_device* m_device = nullptr;
    WaylandOffers m_offers;
    std::unique_ptr<WaylandDrag> m_drag;
    // The clipboard's current offer when another program holds it.
    wl_data_offer* m_selection = nullptr;
    // The program's own clipboard while it holds it, and its text as converted for each encoding.
    wl_data_source* m_source = nullptr;
    std::map<TextEncoding, std::shared_ptr<const std::string>> m_converted;
    bool m_fetched = false; // the window system's clipboard holds the foreign selection's text
};

} // namespace platform
