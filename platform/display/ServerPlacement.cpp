/*
 * Turns a ConfigureNotify into a window's new rectangle or nothing, and reads the work area from
 * _NET_WORKAREA items, clipped to the screen.
 */
#include "ServerPlacement.h"

namespace platform {

std::optional<ServerPlacement> PlacementAfterConfigure(const ConfigureNews& news, bool reparented, const CRect& shown,
                                                       unsigned long asked,
                                                       const std::function<std::optional<CPoint>()>& positionOnRoot)
{
    // An event whose serial equals `asked` is kept, since it may answer that very request.
    if (news.serial < asked)
        return std::nullopt;
    CPoint at = news.rect.TopLeft();
    // A synthetic event already carries root coordinates, and so does the event of a window that
    // was never reparented, because its parent is the root.
    if (!news.synthetic && reparented) {
        const std::optional<CPoint> onRoot = positionOnRoot();
        if (!onRoot)
            return std::nullopt;
        at = *onRoot;
    }
    const CRect now(at, news.rect.Size());
    if (now == shown)
        return std::nullopt;
    // Only the sizes are compared, so a pure move gives `resized` false.
    return ServerPlacement{now, now.Size() != shown.Size()};
}

CRect WorkAreaOf(const long* items, unsigned long count, CSize screen, bool windowManager)
{
    const CRect whole(CPoint(0, 0), screen);
    if (!windowManager || !items || count < 4)
        return whole;
    // A panel-free desktop gives the whole screen.
    CRect work{int(items[0]), int(items[1]), int(items[0] + items[2]), int(items[1] + items[3])};
    // IntersectRect fails on an empty overlap, for example an area lying wholly off a 1920x1080
    // screen, and then the whole screen is used.
    if (!work.IntersectRect(work, whole))
        return whole;
    return work;
}

} // namespace platform
