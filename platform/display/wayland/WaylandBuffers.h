// The shared-memory buffers a surface shows its pixels through: two at most, each drawn into only
// once the compositor has let go of it (released). A buffer that comes back holds an older picture:
// it keeps the areas that changed since it was shown (stale), which are brought up to date from
// the shown pixels before anything new is drawn into it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "../../core/Geometry.h"
#include "WaylandConnection.h"

namespace platform {

class WaylandBuffers {
public:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint32_t* pixels = nullptr; // rows of size.cx, in this machine's order (XRGB)
        CSize size;
        std::size_t bytes = 0;
        bool busy = false;         // the compositor holds it
        bool blank = true;         // never drawn into: all of it is stale
        std::vector<CRect> stale;  // areas that differ from what is shown
        unsigned long long shown = 0; // when it was last attached, to prefer the newest
        uint32_t* Row(int y) const { return pixels + std::ptrdiff_t(y) * size.cx; }
    };

    explicit WaylandBuffers(WaylandConnection& connection);
    ~WaylandBuffers();
    WaylandBuffers(const WaylandBuffers&) = delete;
    WaylandBuffers& operator=(const WaylandBuffers&) = delete;

    // A buffer of `size` to draw into: the newest released one, else a new one while there are
    // fewer than two; null while the compositor holds both (the caller draws at the next release).
    Buffer* Free(CSize size);
    // The buffer is attached with `written` changed in it: the compositor holds it now, and the
    // other buffer lacks those areas.
    void Attached(Buffer* buffer, const std::vector<CRect>& written);

private:
    static void OnBufferRelease(void* data, wl_buffer* buffer);
    void Destroy(Buffer& buffer);

    WaylandConnection& m_connection;
    std::vector<std::unique_ptr<Buffer>> m_buffers;
    unsigned long long m_attachments = 0;
};

} // namespace platform
