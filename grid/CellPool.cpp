// Cells that the grid's hook makes come from blocks of about sixteen hundred, carved as they are
// needed. The grid moves each made cell into its table and gives the made one back at once, so
// filling a table of a million rows reuses a few slots instead of allocating millions of times.
// A block is aligned to its size, so a cell finds its block by its address; a block whose cells
// are all gone goes back to the system, unless it is the last with room. Under the address sanitizer every
// cell is its own allocation, so that misuse of a cell is still caught.
#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "GridCellData.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kBlockBytes = std::size_t(64) << 10;

union Slot {
    Slot* next;
    alignas(CGridCellData) unsigned char bytes[sizeof(CGridCellData)];
};

// The head of a block; its slots follow it.
struct Block {
    Slot* free = nullptr;    // slots given back, to be used again first
    std::size_t carved = 0;  // slots handed out at least once
    std::size_t live = 0;
    Block* prev = nullptr;   // the list of blocks with room
    Block* next = nullptr;
    bool listed = false;

    Slot* Slots();
    bool Full() const;
};

// Slots start at the first slot boundary after the head.
constexpr std::size_t kFirstSlot = (sizeof(Block) + sizeof(Slot) - 1) / sizeof(Slot);
constexpr std::size_t kSlotsPerBlock = kBlockBytes / sizeof(Slot) - kFirstSlot;

Slot* Block::Slots() { return reinterpret_cast<Slot*>(this) + kFirstSlot; }
bool Block::Full() const { return !free && carved == kSlotsPerBlock; }

class CellPool {
public:
    void* Take()
    {
        if (!m_withRoom)
            List(NewBlock());
        Block* block = m_withRoom;
        Slot* slot;
        if (block->free) {
            slot = block->free;
            block->free = slot->next;
        } else {
            slot = block->Slots() + block->carved++;
        }
        ++block->live;
        if (block->Full())
            Unlist(block);
        return slot;
    }

    void Give(void* cell)
    {
        Block* block = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(cell) & ~(kBlockBytes - 1));
        auto* slot = static_cast<Slot*>(cell);
        slot->next = block->free;
        block->free = slot;
        // An empty block goes back to the system, unless it is the only one with room: a table
        // that grows and shrinks by a row then does not map and unmap a block each time.
        if (--block->live == 0 && !(block->listed && m_withRoom == block && !block->next)) {
            if (block->listed)
                Unlist(block);
            munmap(block, kBlockBytes);
            return;
        }
        if (!block->listed)
            List(block);
    }

private:
    // A block-sized mapping aligned to its size: map twice as much and trim the ends.
    static Block* NewBlock()
    {
        void* area = mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED)
            throw std::bad_alloc();
        const uintptr_t start = reinterpret_cast<uintptr_t>(area);
        const uintptr_t aligned = (start + kBlockBytes - 1) & ~(kBlockBytes - 1);
        if (aligned > start)
            munmap(area, aligned - start);
        if (const uintptr_t end = start + 2 * kBlockBytes; end > aligned + kBlockBytes)
            munmap(reinterpret_cast<void*>(aligned + kBlockBytes), end - aligned - kBlockBytes);
        return new (reinterpret_cast<void*>(aligned)) Block;
    }

    void List(Block* block)
    {
        block->prev = nullptr;
        block->next = m_withRoom;
        if (m_withRoom)
            m_withRoom->prev = block;
        m_withRoom = block;
        block->listed = true;
    }

    void Unlist(Block* block)
    {
        if (block->prev)
            block->prev->next = block->next;
        else
            m_withRoom = block->next;
        if (block->next)
            block->next->prev = block->prev;
        block->prev = block->next = nullptr;
        block->listed = false;
    }

    Block* m_withRoom = nullptr;
};

CellPool& Pool()
{
    // Never destroyed: cells of grids that are library globals may outlive any local static.
    static auto& pool = *new CellPool;
    return pool;
}

} // namespace

void* CGridCellData::operator new(std::size_t size)
{
    if (!kPooled || size != sizeof(CGridCellData))
        return ::operator new(size);
    return Pool().Take();
}

void CGridCellData::operator delete(void* cell, std::size_t size)
{
    if (!cell)
        return;
    if (!kPooled || size != sizeof(CGridCellData)) {
        ::operator delete(cell);
        return;
    }
    Pool().Give(cell);
}
