// COleDataSource (what a program offers: blocks of global memory by clipboard format, for the
// clipboard or a drag) and COleDataObject (what a program receives, from the clipboard or a
// drop). Both share the offered data, so a data object stays good while a drag runs.
#pragma once

#include <map>
#include <memory>

#include "Ole.h"
#include "CmdTarget.h"

namespace platform {

// Blocks of global memory by format, freed with the store.
class PLATFORM_API DataStore {
public:
    DataStore() = default;
    ~DataStore();
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    // Takes the block over.
    void Put(CLIPFORMAT format, HGLOBAL block);
    BOOL Has(CLIPFORMAT format) const { return m_blocks.count(format) != 0; }
    // A new block with a copy of the data, for the caller to free; null when the format is not
    // offered.
    HGLOBAL Copy(CLIPFORMAT format) const;
    static HGLOBAL CopyOf(HGLOBAL block);
    const std::map<CLIPFORMAT, HGLOBAL>& Blocks() const { return m_blocks; }

    // Text as a program would offer it: the bytes and a closing NUL in one block.
    static std::shared_ptr<DataStore> OfText(const std::string& text);

private:
    std::map<CLIPFORMAT, HGLOBAL> m_blocks;
};

} // namespace platform

class PLATFORM_API COleDataSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDataSource)
public:
    COleDataSource();
    ~COleDataSource() override;

    // The source takes the block over and frees it when it goes.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block);
    // Puts a copy of the offered data on the clipboard, in place of what was there; FALSE without
    // OLE or when the clipboard cannot be opened. The source stays its owner's.
    BOOL SetClipboard();
    // Runs the modal drag loop with this data; the effect the drop target chose, or
    // DROPEFFECT_NONE for a drag that was cancelled or ended where no target took it.
    DROPEFFECT DoDragDrop(DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);

    const std::shared_ptr<platform::DataStore>& Store() const { return m_store; }

private:
    std::shared_ptr<platform::DataStore> m_store;
};

class PLATFORM_API COleDataObject {
public:
    COleDataObject() = default;

    // The clipboard's data as it is now; FALSE without OLE.
    BOOL AttachClipboard();
    void Attach(std::shared_ptr<platform::DataStore> store) { m_store = std::move(store); }
    void Release() { m_store.reset(); }
    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // A copy of the data for the caller to free (GlobalFree); null when it is not offered.
    HGLOBAL GetGlobalData(CLIPFORMAT format) const;

private:
    std::shared_ptr<platform::DataStore> m_store;
};
