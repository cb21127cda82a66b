// A node's text as assistive technology reads it, a piece at a time: the characters of a range,
// the piece around an offset, where a range is drawn. Each costs what it answers, however long
// the text: an edit field, whose text a client may make long, is read where the field keeps it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "AccessModel.h"

namespace platform::access {

// The most characters a client may put into a field whose own limit is larger (a field with no
// limit of its own takes two thousand million): a client's text is held to the field's limit and
// to this.
inline constexpr int kLongestClientText = 1 << 20;

// A node's text in the windows' one-byte code page, in which a character is a byte, so that a
// client's character offsets index it as they are. An edit field's text is not copied: a
// NodeText is read at once and let go before anything can change the field.
class PLATFORM_API NodeText {
public:
    explicit NodeText(const Node& node);
    NodeText(const NodeText&) = delete;
    NodeText& operator=(const NodeText&) = delete;

    int Count() const { return int(m_text.size()); }
    std::string_view CodePage() const { return m_text; }
    // The characters [start, end) in UTF-8, the range first cut to the text (an end of -1 is
    // the text's end); empty when nothing of it lies in the text.
    std::string Utf8(int64_t start, int64_t end) const;
    // The character at an offset; none outside the text.
    std::optional<char32_t> CharacterAt(int64_t offset) const;
    // The piece of the text that holds an offset (TextPieceAt); none for an offset outside
    // [0, Count()].
    std::optional<std::pair<int, int>> PieceAt(int64_t offset, TextUnit unit) const;

private:
    std::string m_copy;
    std::string_view m_text;
};

// Where the characters [start, end) are drawn, as one rectangle in screen coordinates: in an
// edit field the band they take on its line, elsewhere the node's own extents; empty when no
// character of the range lies in the text. The range is cut to the text first.
PLATFORM_API CRect RangeExtentsOf(const Node& node, int64_t start, int64_t end);

// The piece of a text that holds an offset, as TextPieceAt describes it, for any text whose
// characters `text[i]` compare with ASCII ones; it looks no further than the piece and the
// blanks before it. `offset` lies in [0, text.size()].
template <class Text>
std::pair<int, int> PieceAround(const Text& text, int offset, TextUnit unit)
{
    const int count = int(text.size());
    if (unit == TextUnit::Character)
        return {offset, std::min(offset + 1, count)};
    auto blank = [&](int i) { return text[std::size_t(i)] == ' ' || text[std::size_t(i)] == '\t'; };
    auto lineBreak = [&](int i) { return text[std::size_t(i)] == '\n'; };
    // Whether a piece begins at character j: after a line break, or where a word (a sentence)
    // begins after blanks.
    auto begins = [&](int j) {
        if (j >= count || lineBreak(j - 1))
            return true;
        if (unit == TextUnit::Line || !blank(j - 1) || blank(j) || lineBreak(j))
            return false;
        if (unit == TextUnit::Word)
            return true;
        int last = j - 1;
        while (last > 0 && blank(last))
            --last;
        const auto end = text[std::size_t(last)];
        return end == '.' || end == '!' || end == '?';
    };
    int start = offset;
    while (start > 0 && !begins(start))
        --start;
    int end = offset + 1;
    while (end < count && !begins(end))
        ++end;
    return {start, std::min(end, count)};
}

} // namespace platform::access
