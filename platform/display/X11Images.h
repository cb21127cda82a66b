// The pixels of the top-level windows on the X server, kept in line with their pictures at the
// least cost: pixels a scroll moved are moved by the server within the X window (a copy), and
// only what changed besides is sent, its areas joined into the requests that cost least. A
// window's whole picture goes once, when it is made; a window resized keeps what the server
// shows at its top left (the X window's gravity) and sends only what differs. What the server
// loses (a window uncovered, a copy whose source it could not see) is sent again, after it
// followed what the server did since it lost it: the copies made since move it, and the images
// sent since make it good.
#pragma once

#include <map>
#include <vector>

#include "../win/Compose.h"
#include "../win/WinTypes.h"

#include "X11Connection.h"
#include "X11Transport.h"

namespace platform {

struct X11DisplayStats;

class X11Images {
public:
    X11Images(X11Connection& connection, X11DisplayStats& stats);
    ~X11Images();
    X11Images(const X11Images&) = delete;
    X11Images& operator=(const X11Images&) = delete;

    enum class Picture { Changes, Whole };
    // Brings the X window that shows a top-level window (of `size`) in line with its picture:
    // what changed since the last look, or the whole picture (a window made or resized).
    void Refresh(HWND hwnd, Window window, CSize size, Picture picture);
    // The server uncovered part of the window and lost its pixels: they are sent again once the
    // last exposure of the run is in.
    void Exposed(HWND hwnd, Window window, CSize size, const XExposeEvent& event);
    // The server's news of copies (GraphicsExpose, NoExpose) and of shared-memory images; TRUE
    // when the event was one of those and is done with.
    bool Handle(const XEvent& event);

    bool SharedMemory() const { return m_transport.Shared(); }
    // Lets the transport set shared memory up, once the program is up.
    void PrepareTransport() { m_transport.Prepare(); }

private:
    struct Shown {
        HWND hwnd = nullptr;
        CSize size;
        // Areas the server lost that are still to be sent.
        std::vector<CRect> lost;
        ShownPixels pixels;
    };
    // A copy or an image the server may not have had yet when it lost an area: a copy moves
    // what is stale, an image makes its area good.
    struct Sent {
        unsigned long request = 0;
        Window window = 0;
        bool copy = false;
        PictureMove move;  // an image's area is `move.to`
    };

    void MakeCopy(Window window, Shown& shown, const PictureMove& move);
    void Put(HWND hwnd, Window window, Shown& shown, const CRect& area, X11Transport::Send send);
    // An area the server lost at its request `request`: stale where the copies made after that
    // moved it, and good again where an image sent after that covered it.
    void Lost(Window window, Shown& shown, const CRect& area, unsigned long request);
    // The server's news of its request `request` came: no area it loses later was lost before.
    void Forget(unsigned long request);
    void Remember(Sent sent);

    X11Connection& m_x;
    X11DisplayStats& m_stats;
    X11Transport m_transport;
    GC m_gc = nullptr;
    std::map<Window, Shown> m_shown;
    std::vector<Sent> m_sent;
};

} // namespace platform
