/*
 * Reads a node's text a piece at a time for assistive technology. A NodeText either views an edit
 * field's own buffer or holds a one-byte copy of any other node's text. It then cuts ranges to the
 * text, turns bytes into Unicode and finds pieces around an offset with PieceAround.
 * RangeExtentsOf measures a range inside the field when the node is an edit field, and otherwise
 * returns the node's whole extents.
 */
#include "AccessText.h"

#include <algorithm>

#include "../core/Codepage.h"
#include "../framework/EditControl.h"

namespace platform::access {

namespace {

// An edit field's own state, where its text and its drawing are read without a copy.
const EditControl* EditOf(const Node& node)
{
    // Only a window node whose handle still names a window can be an edit field. Other nodes get
    // null here and take the copying path.
    if (node.kind != Node::Kind::Window || !IsWindow(node.window))
        return nullptr;
    return FindControlState<EditControl>(node.window);
}

} // namespace

NodeText::NodeText(const Node& node)
{
    if (const EditControl* edit = EditOf(node)) {
        // The view points into the field's own buffer, so it stays valid only until the field's
        // text changes.
        m_text = edit->Buffer().Text();
        return;
    }
    // The copy is filled first and the view then set on it, so m_text never views a string this
    // object does not own.
    m_copy = CodePageTextOf(node);
    m_text = m_copy;
}

std::string NodeText::Utf8(int64_t start, int64_t end) const
{
    const int64_t count = Count();
    // A negative end or one past the text means the text's end. Start is then clamped into [0,
    // end]. With Count() 10, Utf8(4, -1) gives [4, 10), and Utf8(12, 20) cuts end to 10 and start
    // to 10, giving an empty string.
    if (end < 0 || end > count)
        end = count;
    start = std::clamp<int64_t>(start, 0, end);
    return Cp1251ToUtf8(m_text.substr(std::size_t(start), std::size_t(end - start)));
}

std::optional<char32_t> NodeText::CharacterAt(int64_t offset) const
{
    if (offset < 0 || offset >= Count())
        return std::nullopt;
    // The byte is cast to unsigned char so that code-page bytes above 127 do not reach the mapping
    // as negative values.
    return Cp1251ToUnicode(static_cast<unsigned char>(m_text[std::size_t(offset)]));
}

std::optional<std::pair<int, int>> NodeText::PieceAt(int64_t offset, TextUnit unit) const
{
    // An offset equal to Count() is accepted because PieceAround takes offsets in [0, size].
    if (offset < 0 || offset > Count())
        return std::nullopt;
    return PieceAround(m_text, int(offset), unit);
}

CRect RangeExtentsOf(const Node& node, int64_t start, int64_t end)
{
    if (!HasText(node))
        return CRect();
    const EditControl* edit = EditOf(node);
    // For an edit field the length comes from its buffer, so no NodeText is built.
    const int64_t count = edit ? edit->Buffer().Length() : NodeText(node).Count();
    start = std::max<int64_t>(start, 0);
    end = std::min(end, count);
    // Nothing of the range lies in the text, for example start 5 with end 3 after cutting.
    if (start >= end)
        return CRect();
    if (!edit)
        return ExtentsOf(node);
    CRect band = edit->RangeRect(int(start), int(end));
    POINT corners[2] = {{band.left, band.top}, {band.right, band.bottom}};
    // RangeRect is in the field's client coordinates, so both corners are turned into screen
    // coordinates separately.
    ClientToScreen(node.window, &corners[0]);
    ClientToScreen(node.window, &corners[1]);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

} // namespace platform::access
