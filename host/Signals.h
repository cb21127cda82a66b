// SIGINT and SIGTERM end a session the way quit does: the handler only notes the signal and
// wakes whoever waits, and the session ends between commands, with the plug-ins told and the
// settings saved. A blocking read of the prompt is interrupted by the signal.
#pragma once

namespace refhost {

class Signals {
public:
    // Installs the handlers; a second call does nothing.
    static void Install();
    // The signal that asked the session to end, or 0.
    static int Received();
    // A descriptor that becomes readable when a signal arrives; Drain() empties it.
    static int Descriptor();
    static void Drain();
    // What happened, for the message that ends the session: "interrupted (SIGINT)".
    static const char* Description();
    // The exit status of a session ended by the signal: 128 and its number, as shells report it.
    static int Status() { return 128 + Received(); }
};

} // namespace refhost
