/*
 * Keeps offered data as global memory blocks by format in a DataStore that a COleDataSource and a
 * COleDataObject can share. Data moves to and from the clipboard only as copies, so each block a
 * store holds is its own and is freed once, with the store.
 */
#include "OleData.h"

#include <cstring>

#include "Clipboard.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

namespace platform {

DataStore::~DataStore()
{
    for (const auto& [format, block] : m_blocks)
        GlobalFree(block);
}

void DataStore::Put(CLIPFORMAT format, HGLOBAL block)
{
    HGLOBAL& place = m_blocks[format];
    // Putting the block already held must not free it; any other block held for that format is
    // freed as it is replaced.
    if (place && place != block)
        GlobalFree(place);
    place = block;
}

HGLOBAL DataStore::Copy(CLIPFORMAT format) const
{
    const auto found = m_blocks.find(format);
    return found == m_blocks.end() ? nullptr : CopyOf(found->second);
}

HGLOBAL DataStore::CopyOf(HGLOBAL block)
{
    const std::size_t size = GlobalSize(block);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    const void* from = GlobalLock(block);
    void* to = GlobalLock(copy);
    // A block of size zero, or one that cannot be locked, still gets a copy block, just with
    // nothing copied into it.
    if (from && to && size)
        std::memcpy(to, from, size);
    GlobalUnlock(copy);
    GlobalUnlock(block);
    return copy;
}

std::shared_ptr<DataStore> DataStore::OfText(const std::string& text)
{
    auto store = std::make_shared<DataStore>();
    // One extra zeroed byte leaves the closing NUL in place: "hi" makes a 3-byte block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, text.data(), text.size());
        GlobalUnlock(block);
    }
    store->Put(CF_TEXT, block);
    return store;
}

} // namespace platform

COleDataSource::COleDataSource() : m_store(std::make_shared<platform::DataStore>()) {}

COleDataSource::~COleDataSource() = default;

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block)
{
    if (block)
        m_store->Put(format, block);
}

BOOL COleDataSource::SetClipboard()
{
    if (!platform::OleInitialized() || !OpenClipboard(nullptr))
        return FALSE;
    EmptyClipboard();
    for (const auto& [format, block] : m_store->Blocks())
        SetClipboardData(format, m_store->Copy(format));
    CloseClipboard();
    return TRUE;
}

BOOL COleDataObject::AttachClipboard()
{
    // The old data is let go first, so a failed attach leaves the object empty rather than holding
    // stale data.
    m_store.reset();
    if (!platform::OleInitialized() || !OpenClipboard(nullptr))
        return FALSE;
    auto store = std::make_shared<platform::DataStore>();
    // Only the three text formats are read from the clipboard; any other format there is left out.
    for (CLIPFORMAT format : {CLIPFORMAT(CF_TEXT), CLIPFORMAT(CF_OEMTEXT), CLIPFORMAT(CF_UNICODETEXT)}) {
        if (HANDLE block = GetClipboardData(format))
            store->Put(format, platform::DataStore::CopyOf(block));
    }
    CloseClipboard();
    m_store = std::move(store);
    return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const { return m_store && m_store->Has(format); }

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const { return m_store ? m_store->Copy(format) : nullptr; }
