// Pixels into an X window, the cheapest way the server allows: through shared memory (MIT-SHM)
// when the server runs on this machine and offers it, else through the connection (XPutImage).
// The person sees no difference: the same pixels arrive either way. Shared memory is set up once
// the program is up (Prepare), so that a start waits for no answer it does not need yet.
#pragma once

#include <cstdint>
#include <vector>

#include "../win/WinTypes.h"

#include "ShownPixels.h"
#include "WireDamage.h"
#include "X11Connection.h"

#include <X11/extensions/XShm.h>

namespace platform {

struct X11DisplayStats;

class X11Transport {
public:
    enum class Send {
        IfChanged,  // the part of the area that differs from what the server shows
        Regardless, // the whole area (the server lost it)
    };

    X11Transport(X11Connection& connection, X11DisplayStats& stats);
    ~X11Transport();
    // Sets shared memory up where the server can take it; until then pixels go through the
    // connection.
    void Prepare();
    X11Transport(const X11Transport&) = delete;
    X11Transport& operator=(const X11Transport&) = delete;

    // An image sent: the request that carried it (its first, when it took several) and its area.
    struct Sent {
        unsigned long request = 0;
        CRect area;
    };
    // Sends the picture of an area of a top-level window (window coordinates, inside `shown`)
    // into the X window that shows it, drawn with `gc`, and notes it in `shown`; what went, in
    // the order it went.
    std::vector<Sent> Put(HWND hwnd, Window window, GC gc, const CRect& area, ShownPixels& shown, Send send);
    // What a request and a pixel cost on the way in use, for joining areas into requests.
    WireCost Cost() const;
    bool Shared() const { return m_shared.attached; }
    // A completion of a shared-memory image; TRUE when the event was one.
    bool Handle(const XEvent& event) const;

private:
    struct Segment {
        XShmSegmentInfo info{};
        bool attached = false;
        std::size_t size = 0;
        std::size_t used = 0;
        unsigned long lastPut = 0; // the request of the newest image from it
    };

    bool Attach();
    void Detach();
    // Composes an area into rows of its width at `pixels`, and gives back the part of it that
    // is to be sent (empty when nothing differs), having noted it in `shown`.
    CRect Compose(HWND hwnd, const CRect& area, uint32_t* pixels, ShownPixels& shown, Send send) const;
    void PutShared(HWND hwnd, Window window, GC gc, const CRect& area, ShownPixels& shown, Send send,
                   std::vector<Sent>& sent);
    void PutThroughConnection(HWND hwnd, Window window, GC gc, const CRect& area, ShownPixels& shown, Send send,
                              std::vector<Sent>& sent);
    // Room for `bytes` in the segment, after the server has read what it was given.
    uint32_t* Reserve(std::size_t bytes);
    void ToServerOrder(uint32_t* pixels, std::size_t count) const;

    X11Connection& m_x;
    X11DisplayStats& m_stats;
    Segment m_shared;
    bool m_prepared = false;
    int m_completionEvent = -1;
    // The pixels of one strip on their way through the connection.
    std::vector<uint32_t> m_buffer;
};

} // namespace platform
