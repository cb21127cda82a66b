// What a wait for another program keeps serving besides the pipes it waits on: the connection
// to the compositor, whose events still come while it waits.
#pragma once

namespace platform {

class ServedConnection {
public:
    virtual ~ServedConnection() = default;
    virtual bool Lost() const = 0;
    virtual int Descriptor() const = 0;
    // Reads what has arrived, without waiting, and hands it to the listeners; sends what waits.
    // FALSE when the connection broke.
    virtual bool Dispatch() = 0;
    virtual void Flush() = 0;
};

} // namespace platform
