// What the server shows in an X window, as far as this program sent it: pixels in this machine's
// order, rows of `size.cx`. A picture that is drawn again the same (a frame repainted, a scroll
// bar whose thumb stayed) need not cross the wire again. Plain code, apart from Xlib, so that it
// can be tested alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../core/Geometry.h"

namespace platform {

struct ShownPixels {
    CSize size;
    std::vector<uint32_t> pixels;

    // A new window: nothing of it shown yet.
    void Resize(CSize to);
    // The window took a new size on the server, which kept the pixels at its top left (the
    // window's gravity): so does this; the rest is not known to be shown.
    void Reshape(CSize to);
    uint32_t* Row(int y) { return pixels.data() + std::ptrdiff_t(y) * size.cx; }
    const uint32_t* Row(int y) const { return pixels.data() + std::ptrdiff_t(y) * size.cx; }
    // The server copied the pixels now in `to` from `by` back; so does this.
    void Copy(const CRect& to, CSize by);
    // The picture of `area` (inside `size`), rows of the area's width at `picture`, is on its way
    // to the server: notes it, and gives back the part of the area to send. With `onlyChanged`
    // that is the smallest rectangle holding every pixel that differs from what is shown (empty
    // when none does), else the whole area.
    CRect Take(const CRect& area, const uint32_t* picture, bool onlyChanged);
};

} // namespace platform
