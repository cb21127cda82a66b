// Keys on the accessibility bus: each key press and release is told to the registry's device
// event controller, which hands it to the keystroke listeners (a screen reader) and answers
// whether one of them took it. The key waits in the input queue for the answer, never the loop;
// an answer that does not come in time lets the key go on.
#include <systemd/sd-bus.h>

#include "AccessBusInterface.h"

namespace platform::access {

namespace {

constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kController = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr const char* kControllerInterface = "org.a11y.atspi.DeviceEventController";
// How long a key waits for the listeners' word. A screen reader answers within milliseconds;
// one that hangs must not hold the keyboard.
constexpr uint64_t kKeyTimeoutUs = 500'000;

// The bus's event types of keys. The registry reads a key event's code and modifiers as 16-bit
// numbers, whatever its introspection says: a key sent with 32-bit ones is refused.
constexpr uint32_t kKeyPressed = 0;
constexpr uint32_t kKeyReleased = 1;

} // namespace

struct AccessBus::KeyHandlers {
    static int Listeners(sd_bus_message* reply, void* self, sd_bus_error*)
    {
        AccessBus& bus = *static_cast<AccessBus*>(self);
        if (sd_bus_message_is_method_error(reply, nullptr))
            return 0;
        // Each listener is (bus name, path, type, mask, keys, mode): only whether there is one
        // matters here.
        bus.m_keyListeners = sd_bus_message_enter_container(reply, 'a', "(souua(iisi)u(bbb))") > 0 &&
                             sd_bus_message_at_end(reply, false) == 0;
        return 0;
    }
    static int ListenersChanged(sd_bus_message*, void* self, sd_bus_error*)
    {
        static_cast<AccessBus*>(self)->AskKeyListeners();
        return 0;
    }
    static int Answered(sd_bus_message* reply, void* self, sd_bus_error*)
    {
        AccessBus& bus = *static_cast<AccessBus*>(self);
        uint64_t cookie = 0;
        sd_bus_message_get_reply_cookie(reply, &cookie);
        const auto call = bus.m_keyCalls.find(cookie);
        if (call == bus.m_keyCalls.end())
            return 0;
        const KeyTicket ticket = call->second;
        bus.m_keyCalls.erase(call);
        int taken = 0;
        const bool late = sd_bus_message_is_method_error(reply, SD_BUS_ERROR_NO_REPLY) ||
                          sd_bus_message_is_method_error(reply, SD_BUS_ERROR_TIMEOUT);
        if (!sd_bus_message_is_method_error(reply, nullptr))
            sd_bus_message_read(reply, "b", &taken);
        bus.m_keysLate = late;
        if (ticket)
            KeyListener::Decide(ticket, taken != 0);
        return 0;
    }
};

void AccessBus::WatchKeyListeners()
{
    sd_bus_match_signal_async(m_bus, nullptr, nullptr, nullptr, "org.a11y.atspi.DeviceEventListener", "KeystrokeListenerRegistered",
                              &KeyHandlers::ListenersChanged, nullptr, this);
    sd_bus_match_signal_async(m_bus, nullptr, nullptr, nullptr, "org.a11y.atspi.DeviceEventListener",
                              "KeystrokeListenerDeregistered", &KeyHandlers::ListenersChanged, nullptr, this);
    AskKeyListeners();
}

void AccessBus::AskKeyListeners()
{
    sd_bus_call_method_async(m_bus, nullptr, kRegistry, kController, kControllerInterface, "GetKeystrokeListeners",
                             &KeyHandlers::Listeners, this, "");
}

KeyTicket AccessBus::NoticeKey(const KeyNotice& key)
{
    if (!m_keyListeners || m_uniqueName.empty())
        return 0;
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(m_bus, &call, kRegistry, kController, kControllerInterface, "NotifyListenersSync");
    if (r >= 0)
        r = sd_bus_message_append(call, "(uinnisb)", key.press ? kKeyPressed : kKeyReleased, int32_t(key.keysym),
                                  int16_t(key.keycode), int16_t(key.modifiers & 0xFFFF), int32_t(key.time), key.text.c_str(),
                                  int(key.isText));
    if (r >= 0)
        r = sd_bus_call_async(m_bus, nullptr, call, &KeyHandlers::Answered, this, kKeyTimeoutUs);
    uint64_t cookie = 0;
    if (r >= 0)
        r = sd_bus_message_get_cookie(call, &cookie);
    sd_bus_message_unref(call);
    if (r < 0)
        return 0;
    // While the listeners are late, keys are still told but go on at once.
    const KeyTicket ticket = m_keysLate ? 0 : KeyListener::NewTicket();
    m_keyCalls[cookie] = ticket;
    return ticket;
}

} // namespace platform::access
