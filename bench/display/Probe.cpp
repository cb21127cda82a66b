/*
 * Opens a connection of its own to the named X display, reads areas of the root window back as
 * pixels, and gives pointer and key input through XTest. Ready is true only when both the
 * connection and the XTest extension are there.
 */
#include "Probe.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>

namespace livebench {

Probe::Probe(const std::string& name) : m_display(XOpenDisplay(name.c_str()))
{
    int event = 0, error = 0, major = 0, minor = 0;
    m_ready = m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
}

Probe::~Probe()
{
    if (m_display)
        XCloseDisplay(m_display);
}

std::vector<uint32_t> Probe::Grab(const Area& a)
{
    // When XGetImage fails, the caller still gets width times height zeroed pixels.
    std::vector<uint32_t> pixels(std::size_t(a.width) * std::size_t(a.height));
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), a.x, a.y, unsigned(a.width), unsigned(a.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    // Each row is copied on its own, stepping the source by bytes_per_line so the image's row
    // padding is left out.
    for (int y = 0; y < a.height; ++y)
        std::memcpy(&pixels[std::size_t(y) * std::size_t(a.width)], image->data + std::ptrdiff_t(y) * image->bytes_per_line,
                    std::size_t(a.width) * 4);
    XDestroyImage(image);
    return pixels;
}

void Probe::MoveTo(int x, int y)
{
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    // XSync waits until the server has taken the motion; Click and Key only flush.
    XSync(m_display, False);
}

void Probe::Click(unsigned button)
{
    XTestFakeButtonEvent(m_display, button, True, CurrentTime);
    XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    XFlush(m_display);
}

void Probe::Key(KeySym key)
{
    const KeyCode code = XKeysymToKeycode(m_display, key);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XFlush(m_display);
}

} // namespace livebench
