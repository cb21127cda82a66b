// Drag and drop with other programs through the compositor's data device.
// As target: a drag of another program's over one of the program's surfaces is passed step by
// step to the window system's drop targets under the pointer (DragFromOutside), in the window
// system's own loop, which answer as they answer a drop from another program on X (a drop behind a
// modal dialog refused, a window gone mid-drag forgotten); the offer is accepted in the text type
// read best, with the action the target took, and the text is read through a pipe when it is
// dropped. A list of files (text/uri-list) over a window that takes files is taken as a copy.
// As source: the compositor carries the program's drag from its start (wl_data_device.start_drag
// with the press that began it, and a data source of the text), as the toolkits have it, since
// only it knows which window is under the pointer; over the program's own surfaces its word goes
// to the window system's drag loop as the pointer's moves and release, so that the program's own
// targets are asked as before, and over another program's window it tells of the drop and the
// action that program took.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "../../win/Ole.h"
#include "../../win/OleDropTarget.h"
#include "../TextExchange.h"
#include "WaylandConnection.h"
#include "WaylandOffers.h"
#include "WaylandPipes.h"

namespace platform {

class WaylandWindows;

class WaylandDrag {
public:
    // How long a program dropped on may take to say it has finished.
    static constexpr int kFinishMilliseconds = 10000;

    WaylandDrag(WaylandConnection& connection, WaylandWindows& windows, WaylandPipes& pipes, WaylandOffers& offers);
    ~WaylandDrag();
    WaylandDrag(const WaylandDrag&) = delete;
    WaylandDrag& operator=(const WaylandDrag&) = delete;
    void DeviceReady(wl_data_device* device) { m_device = device; }

    // The data device's word of a drag over the program's surfaces.
    void Enter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y, wl_data_offer* offer);
    void Motion(wl_fixed_t x, wl_fixed_t y);
    void Leave();
    void Dropped();

    // The program's own drag (DisplayBackend's drag hooks).
    void Began(const std::shared_ptr<DataStore>& data, DWORD allowed);
    BOOL Outside(CPoint screenPoint);
    DWORD Ended(BOOL dropped);

private:
    struct Incoming;
    struct Outgoing;

    std::optional<CPoint> ScreenPoint(wl_surface* surface, wl_fixed_t x, wl_fixed_t y) const;
    void AnswerPosition(unsigned serial);
    void AnswerDrop(unsigned serial);
    void Start();
    void QueuePointer(bool release);
    void EndOutgoing();
    static void OnTarget(void* data, wl_data_source* source, const char* type);
    static void OnSend(void* data, wl_data_source* source, const char* type, int32_t fd);
    static void OnCancelled(void* data, wl_data_source* source);
    static void OnDropPerformed(void* data, wl_data_source* source);
    static void OnFinished(void* data, wl_data_source* source);
    static void OnAction(void* data, wl_data_source* source, uint32_t action);

    WaylandConnection& m_x;
    WaylandWindows& m_windows;
    WaylandPipes& m_pipes;
    WaylandOffers& m_offers;
    wl_data_device* m_device = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<Incoming> m_in;
    std::unique_ptr<Incoming> m_dropping; // dropped, its text not read yet
    std::unique_ptr<Outgoing> m_out;
    unsigned m_serial = 0;
};

} // namespace platform
