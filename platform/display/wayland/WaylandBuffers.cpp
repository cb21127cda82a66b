/*
 * Keeps the shared-memory buffers of one surface. Free picks the most recently shown released
 * buffer of the asked size, or makes a new memfd-backed one while there are fewer than two.
 * Attached marks a buffer as held by the compositor and stamps it with a rising counter. It also
 * adds the written areas to the stale list of every other buffer that has been drawn into. The
 * compositor's release event clears `busy` again through OnBufferRelease. The expected order is
 * Free, then drawing, then Attached.
 */
#include "../../win/EventLog.h"

#include "WaylandBuffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

constexpr std::size_t kMostBuffers = 2;
// Past this many stale areas, their bounding box is kept instead.
constexpr std::size_t kMostStale = 32;

} // namespace

WaylandBuffers::WaylandBuffers(WaylandConnection& connection) : m_connection(connection) {}

WaylandBuffers::~WaylandBuffers()
{
    for (auto& b : m_buffers)
        Destroy(*b);
}

// Pointers are nulled after freeing, so a second Destroy of the same buffer does nothing.
void WaylandBuffers::Destroy(Buffer& b)
{
    if (b.buffer)
        wl_buffer_destroy(b.buffer);
    if (b.pixels)
        munmap(b.pixels, b.bytes);
    b.buffer = nullptr;
    b.pixels = nullptr;
}

// `data` is the Buffer registered with the listener when the buffer was made; clearing `busy` lets
// Free hand it out again.
void WaylandBuffers::OnBufferRelease(void* data, wl_buffer*)
{
    auto* b = static_cast<Buffer*>(data);
    b->busy = false;
}

WaylandBuffers::Buffer* WaylandBuffers::Free(CSize size)
{
    // Buffers of another size are of no more use; the compositor keeps its own hold on their
    // memory until it lets go.
    m_buffers.erase(std::remove_if(m_buffers.begin(), m_buffers.end(),
                                   [&](const std::unique_ptr<Buffer>& b) {
                                       if (b->size == size)
                                           return false;
                                       Destroy(*b);
                                       return true;
                                   }),
                    m_buffers.end());
    // Among released buffers the one with the highest `shown` wins. For example, stamps 3 and 4
    // give 4, the picture closest to the present one.
    Buffer* newest = nullptr;
    for (auto& b : m_buffers)
        if (!b->busy && (!newest || b->shown > newest->shown))
            newest = b.get();
    // With two buffers both held, this returns null and nothing is allocated.
    if (newest || m_buffers.size() >= kMostBuffers)
        return newest;

    auto b = std::make_unique<Buffer>();
    b->size = size;
    // Four bytes per XRGB pixel: 800×600 gives 1,920,000 bytes.
    b->bytes = std::size_t(size.cx) * std::size_t(size.cy) * 4;
    const int fd = memfd_create("refhost-pixels", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(b->bytes)) != 0) {
        if (fd >= 0)
            close(fd);
        EventLog::Instance().Add("display: no shared memory for a window's pixels");
        // The unique_ptr frees the half-made Buffer on these early returns.
        return nullptr;
    }
    void* mapped = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        close(fd);
        EventLog::Instance().Add("display: no shared memory for a window's pixels");
        return nullptr;
    }
    b->pixels = static_cast<uint32_t*>(mapped);
    wl_shm_pool* pool = wl_shm_create_pool(m_connection.shm, fd, int32_t(b->bytes));
    b->buffer = wl_shm_pool_create_buffer(pool, 0, size.cx, size.cy, size.cx * 4, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the memory it was made from, so the pool and the descriptor are not needed
    // past this point; the mapping outlives the closed descriptor.
    wl_shm_pool_destroy(pool);
    close(fd);
    // One listener serves every buffer; the Buffer pointer passed as data tells them apart.
    static const wl_buffer_listener listener = {OnBufferRelease};
    wl_buffer_add_listener(b->buffer, &listener, b.get());
    m_buffers.push_back(std::move(b));
    return m_buffers.back().get();
}

void WaylandBuffers::Attached(Buffer* buffer, const std::vector<CRect>& written)
{
    buffer->busy = true;
    buffer->blank = false;
    buffer->stale.clear();
    // The counter starts at 0, so the first attachment stamps 1 and 0 stays "never shown".
    buffer->shown = ++m_attachments;
    for (auto& b : m_buffers) {
        // Blank buffers are skipped: all of them is already stale.
        if (b.get() == buffer || b->blank)
            continue;
        b->stale.insert(b->stale.end(), written.begin(), written.end());
        // For example, 30 stale areas plus 5 written make 35, which is over 32, so they are
        // replaced by a single rectangle covering all of them.
        if (b->stale.size() > kMostStale) {
            CRect bounds;
            for (const CRect& area : b->stale)
                bounds.UnionRect(bounds, area);
            b->stale = {bounds};
        }
    }
}

} // namespace platform
