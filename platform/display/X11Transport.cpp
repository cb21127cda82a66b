#include "../win/Compose.h"
#include "../win/EventLog.h"

#include "X11Display.h"
#include "X11Transport.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include <X11/Xutil.h>

namespace platform {

namespace {

// The segment holds a window's worth of pixels at least, so that a pass of changes rarely waits
// for the server to read the one before; an area larger than it goes in strips.
constexpr std::size_t kLeastSegment = std::size_t(1) << 20;
constexpr std::size_t kMostSegment = std::size_t(16) << 20;
// Through the connection an area goes in strips of at most this many bytes, so that the buffer
// that holds one stays small whatever the window's size.
constexpr std::size_t kMostStripBytes = std::size_t(256) << 10;

// Through the connection, every byte of a pixel crosses the wire; a request adds its header and
// the server's handling of it, counted as 64 pixels' worth. Through shared memory the server
// copies the pixels in memory, and handling a request costs about what copying 2,048 pixels does.
constexpr WireCost kConnectionCost{256, 4};
constexpr WireCost kSharedCost{2048, 1};

// Errors of the attach request, which tell that the server cannot reach the segment; those of
// other requests go on to the handler there was.
bool g_attachFailed = false;
unsigned long g_attachRequest = 0;
XErrorHandler g_otherErrors = nullptr;
int NoteAttachError(::Display* display, XErrorEvent* error)
{
    if (error->serial == g_attachRequest) {
        g_attachFailed = true;
        return 0;
    }
    return g_otherErrors ? g_otherErrors(display, error) : 0;
}

// A connection over a local socket reaches a server on this machine, which can map our memory;
// over TCP (ssh -X, a remote display) it cannot, even where the server offers the extension.
bool ServerOnThisMachine(::Display* display)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           address.ss_family == AF_UNIX;
}

} // namespace

X11Transport::X11Transport(X11Connection& connection, X11DisplayStats& stats) : m_x(connection), m_stats(stats) {}

// Setting shared memory up waits for the server several times (Xlib's look at the extension, the
// attach): the first pictures go through the connection, and shared memory is set up once the
// program is up and waits.
void X11Transport::Prepare()
{
    if (m_prepared || m_x.Lost())
        return;
    m_prepared = true;
    // Whether the server has the extension was asked at connect.
    if (ServerOnThisMachine(m_x.display) && m_x.HasExtension("MIT-SHM") && XShmQueryExtension(m_x.display) && Attach())
        m_completionEvent = XShmGetEventBase(m_x.display) + ShmCompletion;
    EventLog::Instance().Add(m_shared.attached ? "display: pixels go through shared memory"
                                               : "display: pixels go through the connection");
}

X11Transport::~X11Transport() { Detach(); }

bool X11Transport::Attach()
{
    const CSize screen = m_x.ScreenSize();
    const std::size_t size = std::clamp(std::size_t(screen.cx) * std::size_t(screen.cy) * 4, kLeastSegment, kMostSegment);
    Segment& s = m_shared;
    s.info.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (s.info.shmid < 0)
        return false;
    s.info.shmaddr = static_cast<char*>(shmat(s.info.shmid, nullptr, 0));
    if (s.info.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(s.info.shmid, IPC_RMID, nullptr);
        return false;
    }
    s.info.readOnly = True;
    g_attachFailed = false;
    g_attachRequest = NextRequest(m_x.display);
    g_otherErrors = XSetErrorHandler(NoteAttachError);
    const Bool asked = XShmAttach(m_x.display, &s.info);
    XSync(m_x.display, False);
    XSetErrorHandler(g_otherErrors);
    // Marked for removal now, the segment goes when both sides let go of it, however the
    // program ends.
    shmctl(s.info.shmid, IPC_RMID, nullptr);
    if (!asked || g_attachFailed) {
        shmdt(s.info.shmaddr);
        s.info = XShmSegmentInfo{};
        return false;
    }
    s.attached = true;
    s.size = size;
    return true;
}

void X11Transport::Detach()
{
    Segment& s = m_shared;
    if (!s.attached)
        return;
    if (!m_x.Lost()) {
        XShmDetach(m_x.display, &s.info);
        XSync(m_x.display, False);
    }
    shmdt(s.info.shmaddr);
    s = Segment();
}

WireCost X11Transport::Cost() const { return m_shared.attached ? kSharedCost : kConnectionCost; }

bool X11Transport::Handle(const XEvent& event) const { return m_completionEvent >= 0 && event.type == m_completionEvent; }

std::vector<X11Transport::Sent> X11Transport::Put(HWND hwnd, Window window, GC gc, const CRect& area, ShownPixels& shown,
                                                  Send send)
{
    std::vector<Sent> sent;
    if (m_x.Lost() || area.IsRectEmpty())
        return sent;
    if (m_shared.attached && std::size_t(area.Width()) * 4 <= m_shared.size)
        PutShared(hwnd, window, gc, area, shown, send, sent);
    else
        PutThroughConnection(hwnd, window, gc, area, shown, send, sent);
    return sent;
}

void X11Transport::ToServerOrder(uint32_t* pixels, std::size_t count) const
{
    if (m_x.nativeOrder)
        return;
    for (uint32_t* p = pixels; p != pixels + count; ++p)
        *p = ((*p & 0xFF) << 24) | ((*p & 0xFF00) << 8) | ((*p >> 8) & 0xFF00) | ((*p >> 24) & 0xFF);
}

CRect X11Transport::Compose(HWND hwnd, const CRect& area, uint32_t* pixels, ShownPixels& shown, Send send) const
{
    ComposeAreaInto(hwnd, area, pixels, area.Width());
    return shown.Take(area, pixels, send == Send::IfChanged);
}

// The segment is written from its start again once the server has read every image given so far;
// until then the next image goes after the last, and a full segment waits for the server.
uint32_t* X11Transport::Reserve(std::size_t bytes)
{
    Segment& s = m_shared;
    const bool read = LastKnownRequestProcessed(m_x.display) >= s.lastPut;
    if (!read && s.used + bytes > s.size)
        XSync(m_x.display, False);
    if (read || s.used + bytes > s.size)
        s.used = 0;
    uint32_t* at = reinterpret_cast<uint32_t*>(s.info.shmaddr + s.used);
    s.used += bytes;
    return at;
}

void X11Transport::PutShared(HWND hwnd, Window window, GC gc, const CRect& area, ShownPixels& shown, Send send,
                             std::vector<Sent>& sent)
{
    const std::size_t rowBytes = std::size_t(area.Width()) * 4;
    const int rowsAtOnce = int(std::min<std::size_t>(m_shared.size / rowBytes, std::size_t(area.Height())));
    for (int top = area.top; top < area.bottom; top += rowsAtOnce) {
        const CRect strip(area.left, top, area.right, std::min<int>(area.bottom, top + rowsAtOnce));
        const std::size_t count = std::size_t(strip.Width()) * std::size_t(strip.Height());
        uint32_t* pixels = Reserve(count * 4);
        const CRect changed = Compose(hwnd, strip, pixels, shown, send);
        if (changed.IsRectEmpty()) {
            m_shared.used -= count * 4;
            continue;
        }
        ToServerOrder(pixels, count);
        XImage* image = XShmCreateImage(m_x.display, m_x.visual, unsigned(m_x.depth), ZPixmap,
                                        reinterpret_cast<char*>(pixels), &m_shared.info, unsigned(strip.Width()),
                                        unsigned(strip.Height()));
        if (!image) {
            PutThroughConnection(hwnd, window, gc, changed, shown, Send::Regardless, sent);
            continue;
        }
        m_shared.lastPut = NextRequest(m_x.display);
        sent.push_back({m_shared.lastPut, changed});
        XShmPutImage(m_x.display, window, gc, image, changed.left - strip.left, changed.top - strip.top, changed.left,
                     changed.top, unsigned(changed.Width()), unsigned(changed.Height()), True);
        XFree(image);
        const unsigned long long bytes = std::size_t(changed.Width()) * std::size_t(changed.Height()) * 4;
        m_stats.bytesSent += bytes;
        m_stats.sharedBytes += bytes;
        ++m_stats.imagesSent;
    }
}

void X11Transport::PutThroughConnection(HWND hwnd, Window window, GC gc, const CRect& area, ShownPixels& shown, Send send,
                                        std::vector<Sent>& sent)
{
    const std::size_t rowBytes = std::size_t(area.Width()) * 4;
    const int rowsAtOnce = int(std::clamp<std::size_t>(kMostStripBytes / rowBytes, 1, std::size_t(area.Height())));
    for (int top = area.top; top < area.bottom; top += rowsAtOnce) {
        const CRect strip(area.left, top, area.right, std::min<int>(area.bottom, top + rowsAtOnce));
        const std::size_t count = std::size_t(strip.Width()) * std::size_t(strip.Height());
        if (m_buffer.size() < count)
            m_buffer.resize(count);
        const CRect changed = Compose(hwnd, strip, m_buffer.data(), shown, send);
        if (changed.IsRectEmpty())
            continue;
        ToServerOrder(m_buffer.data(), count);
        XImage* image = XCreateImage(m_x.display, m_x.visual, unsigned(m_x.depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(m_buffer.data()), unsigned(strip.Width()),
                                     unsigned(strip.Height()), 32, strip.Width() * 4);
        if (!image)
            continue;
        sent.push_back({NextRequest(m_x.display), changed});
        XPutImage(m_x.display, window, gc, image, changed.left - strip.left, changed.top - strip.top, changed.left,
                  changed.top, unsigned(changed.Width()), unsigned(changed.Height()));
        image->data = nullptr;
        XDestroyImage(image);
        m_stats.bytesSent += std::size_t(changed.Width()) * std::size_t(changed.Height()) * 4;
        ++m_stats.imagesSent;
    }
}

} // namespace platform
