// The set of selected cells, keyed by the whole row and column, so that every cell of a table of
// any size has a key of its own.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "CellRef.h"

namespace grid {

class SelectionSet {
public:
    static uint64_t Key(int row, int col) { return (uint64_t(uint32_t(col)) << 32) | uint32_t(row); }

    void Add(int row, int col) { m_cells[Key(row, col)] = CCellRef(row, col); }
    void Remove(int row, int col) { m_cells.erase(Key(row, col)); }
    bool Has(int row, int col) const { return m_cells.count(Key(row, col)) != 0; }
    void Clear() { m_cells.clear(); }
    bool Empty() const { return m_cells.empty(); }
    int Size() const { return int(m_cells.size()); }

    // A copy of the stored cells, so that a caller may change the set while walking them.
    std::vector<CCellRef> Cells() const;
    template <class F>
    void ForEach(F&& f) const
    {
        for (const auto& entry : m_cells)
            f(entry.second);
    }

private:
    // Neighbouring rows of a column share buckets, which keeps a selected block's entries together.
    struct Hash {
        std::size_t operator()(uint64_t key) const { return std::size_t((key >> 4) ^ (key >> 32) * 0x9E3779B1u); }
    };
    std::unordered_map<uint64_t, CCellRef, Hash> m_cells;
};

} // namespace grid
