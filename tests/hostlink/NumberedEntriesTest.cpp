/*
 * Checks hostlink::NumberedEntries, which takes a map of string keys to values and returns, in
 * number order, the values whose keys are plain numbers from 1 up to a count. The tests cover the
 * count's limits, keys that are not numbers, and gaps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostlink/NumberedEntries.h"

namespace {

// Builds a CMapStringToString from the pairs and turns the result into std::string so it can be
// compared.
std::vector<std::string> entries(const std::vector<std::pair<const char*, const char*>>& map, int count)
{
    CMapStringToString answer;
    for (const auto& [key, value] : map)
        answer[key] = value;
    std::vector<std::string> out;
    for (const CString& value : hostlink::NumberedEntries(answer, count))
        out.push_back(value.str());
    return out;
}

} // namespace

// Count and LastError are ignored as keys. The count argument, not the map's "Count" entry, sets
// the limit, so the largest count also takes "4".
TEST(NumberedEntries, TakesTheEntriesThatAreThereInTheOrderOfTheirNumbers)
{
    const std::vector<std::pair<const char*, const char*>> answer = {
        {"Count", "3"}, {"3", "Oomi"}, {"LastError", ""}, {"1", "Vex"}, {"2", "Krell"}, {"4", "beyond the count"}};
    struct Case {
        const char* name;
        int count;
        std::vector<std::string> expected;
    } cases[] = {
        {"as many as the count", 3, {"Vex", "Krell", "Oomi"}},
        {"fewer", 2, {"Vex", "Krell"}},
        {"none", 0, {}},
        {"negative", -5, {}},
        // A count far beyond the answer stops at what the answer holds.
        {"the largest", 2147483647, {"Vex", "Krell", "Oomi", "beyond the count"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entries(answer, c.count), c.expected) << c.name;
}

// Only "2" names an entry here. Leading zeros, signs, spaces, trailing letters, zero, a number too
// large for an int and the empty key are all passed over.
TEST(NumberedEntries, OnlyPlainDecimalKeysNameEntries)
{
    EXPECT_EQ(entries({{"01", "a"}, {"+1", "b"}, {" 1", "c"}, {"1x", "d"}, {"0", "e"}, {"-1", "f"}, {"2", "g"},
                       {"99999999999", "h"}, {"", "i"}},
                      2147483647),
              (std::vector<std::string>{"g"}));
    // A gap in the numbering leaves the entries after it.
    EXPECT_EQ(entries({{"1", "Vex"}, {"3", "Oomi"}}, 3), (std::vector<std::string>{"Vex", "Oomi"}));
}
