// The pixels of the top-level windows on the X server, kept in line with their pictures at the
// least cost: pixels a scroll moved are moved by the server within the X window (a copy), and
// only what changed besides is sent, its areas joined into the requests that cost least. What
// the server loses (a window uncovered, a copy whose source it could not see) is sent again,
// after it followed the copies the server made since.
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

private:
    struct Shown {
        HWND hwnd = nullptr;
        CSize size;
        // Areas the server lost that are still to be sent.
        std::vector<CRect> lost;
        ShownPixels pixels;
    };
    // A copy the server may not have made yet, for areas it lost before making it.
    struct Copy {
        unsigned long request = 0;
        Window window = 0;
        PictureMove move;
    };

    void MakeCopy(Window window, Shown& shown, const PictureMove& move);
    // An area the server lost at its request `request`: stale too where the copies made after
    // that moved it.
    void Lost(Window window, Shown& shown, const CRect& area, unsigned long request);
    void CopiesDone(unsigned long request);

    X11Connection& m_x;
    X11DisplayStats& m_stats;
    X11Transport m_transport;
    GC m_gc = nullptr;
    std::map<Window, Shown> m_shown;
    std::vector<Copy> m_copies;
};

} // namespace platform
