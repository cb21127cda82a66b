// The sizes of a run of rows (or columns) with their running offsets, so that where an entry
// starts and which entry covers a coordinate are lookups and bisections instead of sums from the
// first entry. Offsets are brought up to date lazily from the lowest changed entry, so a batch
// of changes (fitting, sorting, growing the table) costs one pass, and a change near the end of
// a long run costs little.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Types.h"

namespace grid {

class RunningSizes {
public:
    int Count() const { return int(m_sizes.size()); }
    UINT Size(int index) const { return m_sizes[std::size_t(index)]; }
    void Set(int index, UINT size);
    void Resize(int count, UINT size);
    void Swap(int a, int b);
    void Clear();

    // The sum of the sizes of the entries before `index`, for 0 <= index <= Count().
    int64_t Offset(int index) const;
    int64_t Total() const { return Offset(Count()); }
    // The sum of the sizes of entries first .. end - 1.
    int64_t Span(int first, int end) const { return Offset(end) - Offset(first); }
    // The first index i in [first, end] whose offset is at least `value`, or end + 1 when none is.
    int FirstReaching(int first, int end, int64_t value) const;
    // The first index i in [first, end] whose offset is greater than `value`, or end + 1.
    int FirstPassing(int first, int end, int64_t value) const;

private:
    void Refresh() const;

    std::vector<UINT> m_sizes;
    // m_offsets[i] is Offset(i); entries up to m_valid are right.
    mutable std::vector<int64_t> m_offsets{0};
    mutable int m_valid = 0;
};

} // namespace grid
