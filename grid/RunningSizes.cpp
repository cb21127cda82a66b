/*
 * Keeps a prefix-sum array whose first m_valid + 1 entries are correct. Each change lowers m_valid
 * to the lowest index it touched, and Refresh recomputes only from there. Offset refreshes only
 * when asked past m_valid, while the bisections always refresh the whole array.
 */
#include "RunningSizes.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace grid {

void RunningSizes::Set(int index, UINT size)
{
    m_sizes[std::size_t(index)] = size;
    // With m_valid at 10, Set(5) lowers it to 5, and the next Offset(7) recomputes entries 5
    // onward.
    m_valid = std::min(m_valid, index);
}

void RunningSizes::Resize(int count, UINT size)
{
    const std::size_t n = count > 0 ? std::size_t(count) : 0;
    m_sizes.resize(n, size);
    // One offset more than sizes: offset 0 is 0 and offset Count() is the total.
    m_offsets.resize(n + 1);
    m_valid = std::min(m_valid, int(n));
}

void RunningSizes::Swap(int a, int b)
{
    std::swap(m_sizes[std::size_t(a)], m_sizes[std::size_t(b)]);
    m_valid = std::min(m_valid, std::min(a, b));
}

void RunningSizes::Clear()
{
    m_sizes.clear();
    // The single 0 keeps Offset(0) and Total() valid on an empty run.
    m_offsets.assign(1, 0);
    m_valid = 0;
}

void RunningSizes::Refresh() const
{
    const int count = Count();
    for (int i = m_valid; i < count; ++i)
        m_offsets[std::size_t(i) + 1] = m_offsets[std::size_t(i)] + m_sizes[std::size_t(i)];
    m_valid = count;
}

int64_t RunningSizes::Offset(int index) const
{
    assert(index >= 0 && index <= Count());
    if (index > m_valid)
        Refresh();
    return m_offsets[std::size_t(index)];
}

int RunningSizes::FirstReaching(int first, int end, int64_t value) const
{
    // An empty range answers end + 1, the same as finding nothing.
    if (first > end)
        return end + 1;
    Refresh();
    const auto begin = m_offsets.begin();
    // The search range ends at end + 1, so lower_bound finding nothing yields end + 1.
    return int(std::lower_bound(begin + first, begin + end + 1, value) - begin);
}

int RunningSizes::FirstPassing(int first, int end, int64_t value) const
{
    if (first > end)
        return end + 1;
    Refresh();
    const auto begin = m_offsets.begin();
    return int(std::upper_bound(begin + first, begin + end + 1, value) - begin);
}

} // namespace grid
