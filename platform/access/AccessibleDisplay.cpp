#include "AccessibleDisplay.h"

#include <cstdlib>
#include <cstring>

#include "../win/EventLog.h"
#include "AccessBus.h"

namespace platform::access {

AccessMode AccessModeFrom(const char* value)
{
    if (!value)
        return AccessMode::Auto;
    for (const char* on : {"1", "on", "yes", "true"})
        if (std::strcmp(value, on) == 0)
            return AccessMode::On;
    for (const char* off : {"0", "off", "no", "false"})
        if (std::strcmp(value, off) == 0)
            return AccessMode::Off;
    return AccessMode::Auto;
}

AccessibleDisplay::AccessibleDisplay(DisplayBackend& display, AccessMode mode) : ForwardingDisplay(display), m_mode(mode)
{
    if (mode == AccessMode::Off)
        return;
    m_status = AccessStatus::Open();
    if (m_status) {
        m_statusDescriptor = m_status->Descriptor();
        Display().Watch(m_statusDescriptor, [this] {
            m_status->Process();
            if (m_status->Lost()) {
                Display().Watch(m_statusDescriptor, {});
                m_statusDescriptor = -1;
            }
            Follow();
        });
        Display().WatchWanting(m_statusDescriptor, [this] { return m_status ? m_status->Wants() : WatchWants(); });
    }
    Follow();
}

AccessibleDisplay::~AccessibleDisplay()
{
    Leave();
    if (m_statusDescriptor >= 0)
        Display().Watch(m_statusDescriptor, {});
}

bool AccessibleDisplay::Joined() const { return m_bus != nullptr; }

BOOL AccessibleDisplay::WaitForInput(int milliseconds)
{
    // What the last input changed has happened by now: the bus hears of it before the wait.
    if (m_bus) {
        std::vector<AccessEvent> events = m_events.CatchUp();
        // Once the desktop holds the application, the window and the control that have the
        // keys are told, as if they had just got them: a screen reader that knew nothing of the
        // program knows where the person is.
        if (!m_announced && !m_bus->DesktopPath().empty()) {
            m_announced = true;
            std::vector<AccessEvent> now = m_events.Announce();
            events.insert(events.begin(), now.begin(), now.end());
        }
        m_bus->Send(events);
    }
    return Display().WaitForInput(milliseconds);
}

void AccessibleDisplay::Follow()
{
    const bool wanted = m_mode == AccessMode::On || (m_status && m_status->Enabled() && !m_status->Lost());
    if (wanted && !m_bus)
        Join();
    else if (!wanted && m_bus)
        Leave();
}

void AccessibleDisplay::Join()
{
    // The address may be given outright, as assistive technology's own clients accept it.
    std::string address;
    if (const char* given = std::getenv("AT_SPI_BUS_ADDRESS"); given && *given)
        address = given;
    else if (m_status)
        address = m_status->BusAddress();
    if (address.empty()) {
        EventLog::Instance().Add("accessibility: no accessibility bus to join");
        return;
    }
    std::string problem;
    m_bus = AccessBus::Connect(address, &problem);
    if (!m_bus) {
        EventLog::Instance().Add("accessibility: " + problem);
        return;
    }
    m_events.Forget();
    m_events.CatchUp();
    m_announced = false;
    m_busDescriptor = m_bus->Descriptor();
    Display().Watch(m_busDescriptor, [this] {
        m_bus->Process();
        if (m_bus->Lost())
            Leave();
    });
    Display().WatchWanting(m_busDescriptor, [this] { return m_bus ? m_bus->Wants() : WatchWants(); });
    KeyListener::Set([this](const KeyNotice& key) { return m_bus ? m_bus->NoticeKey(key) : KeyTicket(0); });
}

void AccessibleDisplay::Leave()
{
    KeyListener::Set({});
    if (m_busDescriptor >= 0)
        Display().Watch(m_busDescriptor, {});
    m_busDescriptor = -1;
    m_bus.reset();
}

} // namespace platform::access
