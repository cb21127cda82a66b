/*
 * Converts text between the program's code page and the encodings that X and Wayland programs use,
 * names and ranks the selection types, hands a large text out in pieces for INCR, and packs and
 * unpacks the five data items of XDND client messages. Outgoing text goes through TextForOthers
 * and incoming text through TextFromOthers, after EncodingOfType or EncodingOfMimeType has picked
 * the encoding for the type. An IncrementalText keeps its own position, so each transfer needs its
 * own object, although the bytes can be shared.
 */
#include "TextExchange.h"

#include <algorithm>

#include "../core/Codepage.h"

namespace platform {

std::optional<TextEncoding> EncodingOfType(std::string_view name)
{
    // Only these exact spellings match; for example, "text/plain;charset=Utf-8" gives nothing.
    if (name == "UTF8_STRING" || name == "text/plain;charset=utf-8" || name == "text/plain;charset=UTF-8" ||
        name == "text/plain")
        return TextEncoding::Utf8;
    if (name == "STRING")
        return TextEncoding::Latin1;
    return std::nullopt;
}

const std::vector<std::string>& TextTypesOffered()
{
    static const std::vector<std::string> types = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT", "STRING"};
    return types;
}

std::optional<TextEncoding> EncodingOfMimeType(std::string_view type)
{
    // TEXT is recognised only here; EncodingOfType gives nothing for it.
    if (type == "TEXT")
        return TextEncoding::Utf8;
    return EncodingOfType(type);
}

std::optional<std::string> PreferredTextType(const std::vector<std::string>& offered)
{
    // This fixed order decides, not the order of the offer: an offer of STRING then UTF8_STRING
    // yields UTF8_STRING. TEXT is never chosen.
    static const char* const order[] = {"text/plain;charset=utf-8", "text/plain;charset=UTF-8", "UTF8_STRING", "text/plain",
                                        "STRING"};
    for (const char* type : order)
        if (std::find(offered.begin(), offered.end(), type) != offered.end())
            return std::string(type);
    return std::nullopt;
}

std::string TextForOthers(std::string_view text, TextEncoding encoding)
{
    // Without a NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    std::string lines;
    lines.reserve(text.size());
    // Only a CR directly before an LF is dropped; a lone CR stays, so "a\r\nb\rc" becomes
    // "a\nb\rc".
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lines += text[i];
    return encoding == TextEncoding::Utf8 ? Cp1251ToUtf8(lines) : Cp1251ToLatin1(lines);
}

std::string TextFromOthers(std::string_view bytes, TextEncoding encoding)
{
    // Only trailing NULs are stripped here; inner ones are replaced after decoding.
    while (!bytes.empty() && bytes.back() == '\0')
        bytes.remove_suffix(1);
    std::string text = encoding == TextEncoding::Utf8 ? Utf8ToCp1251(bytes) : Latin1ToCp1251(bytes);
    // A NUL inside would end the text early for every reader of CF_TEXT.
    std::replace(text.begin(), text.end(), '\0', '?');
    return text;
}

IncrementalText::IncrementalText(std::string bytes, std::size_t chunk)
    : IncrementalText(std::make_shared<const std::string>(std::move(bytes)), chunk)
{
}

// A null pointer becomes an empty text and a chunk of 0 becomes 1, so every call to Next moves
// forward until done.
IncrementalText::IncrementalText(std::shared_ptr<const std::string> bytes, std::size_t chunk)
    : m_bytes(bytes ? std::move(bytes) : std::make_shared<const std::string>()), m_chunk(std::max<std::size_t>(chunk, 1))
{
}

std::string_view IncrementalText::Next()
{
    if (m_done)
        return {};
    // m_sent never passes the size, so the subtraction cannot wrap. For example, 10 bytes in
    // chunks of 4 give pieces of 4, 4, 2 and then 0, which sets done, and every later call returns
    // empty.
    const std::size_t size = std::min(m_chunk, m_bytes->size() - m_sent);
    const std::string_view piece = std::string_view(*m_bytes).substr(m_sent, size);
    m_sent += size;
    m_done = size == 0;
    return piece;
}

std::size_t PropertyChunkSize(long maxRequestUnits)
{
    // Room for the request's own header; never so small that a text takes thousands of steps,
    // never so large that one property holds a whole large text at once.
    const long bytes = maxRequestUnits * 4 - 1024;
    // For example, a limit of 65535 units gives 262140 - 1024 = 261116 bytes, just under the
    // 262144 cap.
    return std::size_t(std::clamp(bytes, 4096L, 256L * 1024L));
}

namespace xdnd {

namespace {

unsigned long Item(const long data[5], int i) { return static_cast<unsigned long>(data[i]); }
long Packed(int high, int low) { return long((unsigned(high) & 0xFFFFu) << 16 | (unsigned(low) & 0xFFFFu)); }
// Each 16-bit half is read back through short, so negative root coordinates survive the packing,
// which keeps only the low 16 bits of each.
int High(long value) { return int(short((static_cast<unsigned long>(value) >> 16) & 0xFFFF)); }
int Low(long value) { return int(short(static_cast<unsigned long>(value) & 0xFFFF)); }

} // namespace

EnterMessage ReadEnter(const long data[5])
{
    EnterMessage m;
    m.source = Item(data, 0);
    // The version sits in the top byte of item 1, and bit 0 of the same item says that there are
    // more than three types.
    m.version = int((Item(data, 1) >> 24) & 0xFF);
    m.moreThanThreeTypes = (data[1] & 1) != 0;
    for (int i = 0; i < 3; ++i)
        m.types[i] = Item(data, 2 + i);
    return m;
}

PositionMessage ReadPosition(const long data[5])
{
    // Item 1 is unused; item 2 carries x in its high half and y in its low half.
    return {Item(data, 0), High(data[2]), Low(data[2]), Item(data, 3), Item(data, 4)};
}

StatusMessage ReadStatus(const long data[5])
{
    // Bit 0 is acceptance and bit 1 the wish for every position; the rectangle in items 2 and 3 is
    // not read.
    return {Item(data, 0), (data[1] & 1) != 0, (data[1] & 2) != 0, Item(data, 4)};
}

// The drop's time is item 2; item 1 is not read.
DropMessage ReadDrop(const long data[5]) { return {Item(data, 0), Item(data, 2)}; }

FinishedMessage ReadFinished(const long data[5]) { return {Item(data, 0), (data[1] & 1) != 0, Item(data, 2)}; }

void Write(const EnterMessage& m, long data[5])
{
    data[0] = long(m.source);
    data[1] = long((unsigned long)(m.version & 0xFF) << 24 | (m.moreThanThreeTypes ? 1 : 0));
    for (int i = 0; i < 3; ++i)
        data[2 + i] = long(m.types[i]);
}

void Write(const PositionMessage& m, long data[5])
{
    data[0] = long(m.source);
    data[1] = 0;
    data[2] = Packed(m.x, m.y);
    data[3] = long(m.time);
    data[4] = long(m.action);
}

void Write(const StatusMessage& m, long data[5])
{
    data[0] = long(m.target);
    data[1] = (m.accept ? 1 : 0) | (m.wantPositions ? 2 : 0);
    data[2] = 0; // no rectangle: every move is answered anew
    data[3] = 0;
    // A refusal carries no action.
    data[4] = m.accept ? long(m.action) : 0;
}

void Write(const DropMessage& m, long data[5])
{
    data[0] = long(m.source);
    data[1] = 0;
    data[2] = long(m.time);
    data[3] = data[4] = 0;
}

void Write(const FinishedMessage& m, long data[5])
{
    data[0] = long(m.target);
    data[1] = m.accepted ? 1 : 0;
    // A drop that was not accepted reports no action.
    data[2] = m.accepted ? long(m.action) : 0;
    data[3] = data[4] = 0;
}

} // namespace xdnd

} // namespace platform
