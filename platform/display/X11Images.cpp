#include "../win/WindowTable.h"

#include "X11Display.h"
#include "X11Images.h"

#include <algorithm>

namespace platform {

namespace {

// Copies and images whose news never came (a window destroyed before the server answered) are
// forgotten past this many.
constexpr std::size_t kMostSentAwaited = 256;

CRect Clipped(CRect area, CSize size)
{
    if (!area.IntersectRect(area, CRect(CPoint(0, 0), size)))
        area.SetRectEmpty();
    return area;
}

} // namespace

X11Images::X11Images(X11Connection& connection, X11DisplayStats& stats)
    : m_x(connection), m_stats(stats), m_transport(connection, stats)
{
    // The copies ask for exposures: the server names what it could not copy.
    XGCValues values{};
    values.graphics_exposures = True;
    m_gc = XCreateGC(m_x.display, m_x.root, GCGraphicsExposures, &values);
}

X11Images::~X11Images()
{
    // The GC is memory of the library's as well as a resource of the server's: it is freed even
    // when the connection is lost (the library then sends nothing).
    if (m_gc)
        XFreeGC(m_x.display, m_gc);
}

void X11Images::Refresh(HWND hwnd, Window window, CSize size, Picture picture)
{
    if (m_x.Lost() || !FindWindowRecord(hwnd))
        return;
    Shown& shown = m_shown[window];
    shown.hwnd = hwnd;
    shown.size = size;
    PictureChanges changes = TakePictureChanges(hwnd);
    // What the server lost is sent whatever it shows; what changed, where it differs.
    std::vector<CRect> lost, changed;
    if (picture == Picture::Whole) {
        shown.pixels.Resize(size);
        lost.emplace_back(CPoint(0, 0), size);
    } else {
        // A window the server resized kept its pixels at the top left, and exposes the rest.
        if (shown.pixels.size != size)
            shown.pixels.Reshape(size);
        for (const PictureMove& move : changes.moves)
            MakeCopy(window, shown, move);
        lost = std::move(shown.lost);
        changed = std::move(changes.areas);
    }
    shown.lost.clear();
    for (auto* areas : {&lost, &changed})
        for (CRect& area : *areas)
            area = Clipped(area, size);
    for (const CRect& area : CoalesceForWire(std::move(lost), m_transport.Cost()))
        Put(hwnd, window, shown, area, X11Transport::Send::Regardless);
    for (const CRect& area : CoalesceForWire(std::move(changed), m_transport.Cost()))
        Put(hwnd, window, shown, area, X11Transport::Send::IfChanged);
}

void X11Images::Put(HWND hwnd, Window window, Shown& shown, const CRect& area, X11Transport::Send send)
{
    for (const X11Transport::Sent& sent : m_transport.Put(hwnd, window, m_gc, area, shown.pixels, send))
        Remember({sent.request, window, false, {sent.area, CSize()}});
}

void X11Images::Remember(Sent sent)
{
    if (m_sent.size() == kMostSentAwaited)
        m_sent.erase(m_sent.begin());
    m_sent.push_back(sent);
}

// The copy reads and writes inside the window only; what the server had stale where it read is
// stale where it wrote.
void X11Images::MakeCopy(Window window, Shown& shown, const PictureMove& move)
{
    CRect source = move.to;
    source.OffsetRect(-move.by.cx, -move.by.cy);
    source = Clipped(source, shown.size);
    CRect to = source;
    to.OffsetRect(move.by);
    to = Clipped(to, shown.size);
    if (to.IsRectEmpty())
        return;
    source = to;
    source.OffsetRect(-move.by.cx, -move.by.cy);
    Remember({NextRequest(m_x.display), window, true, {to, move.by}});
    XCopyArea(m_x.display, window, window, m_gc, source.left, source.top, unsigned(to.Width()), unsigned(to.Height()),
              to.left, to.top);
    shown.pixels.Copy(to, move.by);
    CarryThroughCopy(shown.lost, to, move.by);
    ++m_stats.copies;
}

void X11Images::Lost(Window window, Shown& shown, const CRect& area, unsigned long request)
{
    std::vector<CRect> stale{area};
    for (const Sent& sent : m_sent) {
        if (sent.window != window || sent.request <= request)
            continue;
        if (sent.copy)
            CarryThroughCopy(stale, sent.move.to, sent.move.by);
        else
            RemoveCovered(stale, sent.move.to);
    }
    shown.lost.insert(shown.lost.end(), stale.begin(), stale.end());
}

void X11Images::Forget(unsigned long request)
{
    m_sent.erase(std::remove_if(m_sent.begin(), m_sent.end(), [request](const Sent& s) { return s.request <= request; }),
                 m_sent.end());
}

void X11Images::Exposed(HWND hwnd, Window window, CSize size, const XExposeEvent& event)
{
    Shown& shown = m_shown[window];
    shown.hwnd = hwnd;
    shown.size = size;
    Lost(window, shown, CRect(event.x, event.y, event.x + event.width, event.y + event.height), event.serial);
    if (event.count == 0) {
        Forget(event.serial);
        Refresh(hwnd, window, size, Picture::Changes);
    }
}

bool X11Images::Handle(const XEvent& event)
{
    if (m_transport.Handle(event))
        return true;
    switch (event.type) {
    case GraphicsExpose: {
        const XGraphicsExposeEvent& e = event.xgraphicsexpose;
        const auto found = m_shown.find(e.drawable);
        if (found != m_shown.end())
            Lost(e.drawable, found->second, CRect(e.x, e.y, e.x + e.width, e.y + e.height), e.serial);
        if (e.count == 0) {
            Forget(e.serial);
            if (found != m_shown.end())
                Refresh(found->second.hwnd, e.drawable, found->second.size, Picture::Changes);
        }
        return true;
    }
    case NoExpose:
        Forget(event.xnoexpose.serial);
        return true;
    case DestroyNotify:
        // Not the only one to hear of it.
        m_shown.erase(event.xdestroywindow.window);
        return false;
    default: return false;
    }
}

} // namespace platform
