/*
 * Collects the values of the map entries keyed "1" to count and returns them in numeric order.
 * EntryNumber turns each key into its entry number or into 0. The work follows the size of the map
 * rather than the count.
 */
#include "NumberedEntries.h"

#include <algorithm>
#include <utility>

namespace hostlink {

namespace {

// The number a key names as an entry between 1 and count, or 0 when it names none.
int EntryNumber(const CString& key, int count)
{
    const int length = key.GetLength();
    // Ten digits always fit in a long long. A leading '0' is refused, so "01" and "0" name no
    // entry.
    if (length == 0 || length > 10 || key[0] < '1' || key[0] > '9')
        return 0;
    long long number = 0;
    for (int i = 0; i < length; ++i) {
        if (key[i] < '0' || key[i] > '9')
            return 0;
        number = number * 10 + (key[i] - '0');
    }
    // With count 10, "12" gives 0 and is skipped.
    return number <= count ? int(number) : 0;
}

} // namespace

std::vector<CString> NumberedEntries(const CMapStringToString& map, int count)
{
    std::vector<std::pair<int, CString>> found;
    map.ForEach([&](const CString& key, const CString& value) {
        if (const int number = EntryNumber(key, count))
            found.emplace_back(number, value);
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CString> values;
    values.reserve(found.size());
    for (auto& entry : found)
        values.push_back(std::move(entry.second));
    return values;
}

} // namespace hostlink
