// What the start benchmark's peer programs show: a table of 9,999 turns in thirteen columns, in a
// window of refhost's main frame's size, with the figures a projection shows; and how a peer
// tells where its table's cells lie on the screen once it shows, in refhost's words.
#pragma once

#include <cstdio>
#include <string>

namespace peer {

constexpr int kRows = 9999;
constexpr int kColumns = 13;
constexpr int kWidth = 960;
constexpr int kHeight = 768;

inline std::string Header(int column)
{
    static const char* const names[kColumns] = {"Turn", "Add. pop.", "Add. ind.", "Population", "Industry", "Productivity",
                                                "Resources", "Capital", "Materials", "Mode", "Growth", "Output", "Stock"};
    return names[column];
}

// A figure of some width that differs from row to row, as the projection's do.
inline std::string Value(int row, int column)
{
    if (column == 0)
        return std::to_string(row + 10);
    const long figure = (long(row) * 7919 + long(column) * 104729) % 100000;
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%02ld", figure / 100, figure % 100);
    return text;
}

inline void TellArea(int x, int y, int width, int height)
{
    std::printf("table area at (%d,%d), %d x %d\n", x, y, width, height);
    std::fflush(stdout);
}

} // namespace peer
