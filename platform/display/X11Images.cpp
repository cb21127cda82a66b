#include "../win/Compose.h"

#include "X11Display.h"
#include "X11Images.h"

#include <X11/Xutil.h>

namespace platform {

void X11Images::Send(HWND hwnd, Window window, CSize size, CRect area)
{
    if (m_x.Lost() || !area.IntersectRect(area, CRect(CPoint(0, 0), size)))
        return;
    Surface picture = ComposeArea(hwnd, area);
    if (picture.pixels.empty())
        return;
    if (!m_x.nativeOrder)
        for (uint32_t& p : picture.pixels)
            p = ((p & 0xFF) << 24) | ((p & 0xFF00) << 8) | ((p >> 8) & 0xFF00) | ((p >> 24) & 0xFF);
    XImage* image = XCreateImage(m_x.display, m_x.visual, unsigned(m_x.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(picture.pixels.data()), unsigned(picture.width),
                                 unsigned(picture.height), 32, picture.width * 4);
    if (!image)
        return;
    XPutImage(m_x.display, window, m_x.gc, image, 0, 0, area.left, area.top, unsigned(picture.width),
              unsigned(picture.height));
    image->data = nullptr;
    XDestroyImage(image);
    m_stats.bytesSent += std::size_t(picture.width) * std::size_t(picture.height) * 4;
    ++m_stats.imagesSent;
}

} // namespace platform
