// The accessibility bus: the model's objects answered to assistive technology over D-Bus, and
// the model's events sent as its signals. Objects are not registered one by one: every path
// under the accessible prefix is answered from the node its name encodes, so a cell exists on
// the bus only while a client asks about it.
//
// AccessStatus watches, on the session bus, whether assistive technology is on; AccessBus is the
// connection to the accessibility bus itself, made only while it is.
#pragma once

#include <map>
#include <memory>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "../win/Display.h"
#include "../win/KeyNotice.h"
#include "AccessEvents.h"

struct sd_bus;
struct sd_bus_message;

namespace platform::access {

// The object path of a node, and the node a path names (none for a path of no node).
std::string PathOf(const Node& node);
std::optional<Node> NodeOfPath(const std::string& path);

class AccessStatus {
public:
    // Watches the session bus; null when there is none.
    static std::unique_ptr<AccessStatus> Open();
    ~AccessStatus();
    // Whether the desktop asks for assistive technology (a screen reader runs, or accessibility
    // was switched on).
    bool Enabled() const { return m_enabled || m_screenReader; }
    // The accessibility bus's address, asked of the session bus; empty when it cannot be had.
    std::string BusAddress();
    int Descriptor() const;
    // Reads what arrived, a bounded batch at a time; TRUE when Enabled changed.
    bool Process();
    // What the connection waits for besides reading: to write, a deadline.
    DisplayBackend::WatchWants Wants() const;
    // The session bus went away.
    bool Lost() const;

private:
    AccessStatus() = default;
    void ReadStatus();
    struct Signals;
    friend struct Signals;

    sd_bus* m_bus = nullptr;
    bool m_enabled = false;
    bool m_screenReader = false;
    bool m_changed = false;
};

class AccessBus {
public:
    // Joins the accessibility bus at `address`, and embeds the application in the desktop once
    // the bus is ready, without waiting for either; null, with the reason, when it cannot.
    static std::unique_ptr<AccessBus> Connect(const std::string& address, std::string* problem);
    ~AccessBus();
    int Descriptor() const;
    // Serves the bus for one turn of the loop: answers what arrived, writes what waits to be
    // written and runs out what timed out, within the turn's bounds (see AccessBus.cpp).
    void Process();
    // What the connection waits for: to write what is queued, a call's deadline.
    DisplayBackend::WatchWants Wants() const;
    // The accessibility bus went away.
    bool Lost() const;
    // Sends events as signals; what the connection cannot take at once is written as it can.
    void Send(const std::vector<AccessEvent>& events);
    // The id the registry gave the application; 0 until it has.
    int ApplicationId() const { return m_applicationId; }
    int& ApplicationIdRef() { return m_applicationId; }
    // The program's name on the bus, empty until the bus has told it; the desktop's reference,
    // which is the application's parent, empty until the registry has embedded it.
    const std::string& UniqueName() const { return m_uniqueName; }
    const std::string& DesktopName() const { return m_desktopName; }
    const std::string& DesktopPath() const { return m_desktopPath; }

    // Tells the registry's listeners of a key (a screen reader), as toolkits do before they act
    // on one; the ticket to hold the key for until they have said whether they took it, or 0
    // when none listens or they are late (a listener that does not answer in time is not waited
    // for again until it answers).
    KeyTicket NoticeKey(const KeyNotice& key);

    struct Handlers;
    struct KeyHandlers;

private:
    AccessBus() = default;
    void Embed();
    void WatchKeyListeners();
    void AskKeyListeners();

    // Whether the client that sent a call is answered in this turn (see AccessBus.cpp).
    bool Admit(sd_bus_message* call);

    sd_bus* m_bus = nullptr;
    std::string m_uniqueName;
    std::string m_desktopName;
    std::string m_desktopPath;
    int m_applicationId = 0;
    // Whether the registry has keystroke listeners; the keys' calls waiting for an answer, by
    // their cookie; whether the last call's answer came late.
    bool m_keyListeners = false;
    std::map<uint64_t, KeyTicket> m_keyCalls;
    bool m_keysLate = false;
    // The turn being served: calls answered, in all and per client (by unique name); whether
    // the last turn left calls waiting, and the calls refused since the bus fell behind.
    int m_answered = 0;
    std::unordered_map<std::string, int> m_shares;
    bool m_behind = false;
    uint64_t m_refused = 0;
    friend struct Handlers;
    friend struct KeyHandlers;
};

} // namespace platform::access
