// What the X parts exchange with other programs, apart from Xlib so that it can be tested alone:
// text in the encodings that the clipboard and drag and drop speak, the pieces of a large text
// sent bit by bit (the INCR protocol), and the fields of the XDND client messages.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The encodings other programs' text comes in. The X selection types map onto them:
// UTF8_STRING and text/plain (with or without charset=utf-8) are UTF-8, STRING is Latin-1.
enum class TextEncoding { Utf8, Latin1 };

// The encoding of a selection type by its name; nothing for a type that is not text we read.
std::optional<TextEncoding> EncodingOfType(std::string_view typeName);
// The program's text (code page 1251, as CF_TEXT holds it: up to its first NUL) for another
// program: line ends become line feeds alone, as X programs expect.
std::string TextForOthers(std::string_view codePageText, TextEncoding encoding);
// Another program's text into the code page; what the code page lacks becomes "?", and the NULs
// some programs end their text with are dropped.
std::string TextFromOthers(std::string_view bytes, TextEncoding encoding);

// The text types the program offers other programs on a Wayland compositor, by MIME name: UTF-8
// under the names programs ask for, then STRING (Latin-1) and TEXT for XWayland's X programs.
const std::vector<std::string>& TextTypesOffered();
// The encoding of an offered or wanted MIME type (TEXT is taken as UTF-8, as XWayland hands it
// on); nothing for a type that is not text.
std::optional<TextEncoding> EncodingOfMimeType(std::string_view type);
// Of the types another program offers, the one its text is read in: UTF-8 first; nothing when
// it offers no text.
std::optional<std::string> PreferredTextType(const std::vector<std::string>& offered);

// A text sent in pieces of at most `chunk` bytes, and then the empty piece that tells the
// receiver that it has all. Transfers of the same text to several receivers share its bytes.
class IncrementalText {
public:
    IncrementalText(std::string bytes, std::size_t chunk);
    IncrementalText(std::shared_ptr<const std::string> bytes, std::size_t chunk);
    // The next piece; after the last piece of text, one empty piece; after that, done.
    std::string_view Next();
    bool Done() const { return m_done; }
    std::size_t Size() const { return m_bytes->size(); }

private:
    std::shared_ptr<const std::string> m_bytes;
    std::size_t m_chunk;
    std::size_t m_sent = 0;
    bool m_done = false;
};

// The largest piece of a property to send in one request, from the server's request limit
// (in 4-byte units); texts larger than it go incrementally.
std::size_t PropertyChunkSize(long maxRequestUnits);

// The XDND client messages, as their five 32-bit data items carry them (version 5). Windows,
// atoms and times are the X ids.
namespace xdnd {

constexpr int kVersion = 5;

struct EnterMessage {
    unsigned long source = 0;
    int version = 0;
    bool moreThanThreeTypes = false; // the source's XdndTypeList holds them all
    unsigned long types[3] = {};
};
struct PositionMessage {
    unsigned long source = 0;
    int x = 0, y = 0; // root coordinates
    unsigned long time = 0;
    unsigned long action = 0;
};
struct StatusMessage {
    unsigned long target = 0;
    bool accept = false;
    bool wantPositions = true; // send every move, not only those leaving a rectangle
    unsigned long action = 0;
};
struct DropMessage {
    unsigned long source = 0;
    unsigned long time = 0;
};
struct FinishedMessage {
    unsigned long target = 0;
    bool accepted = false;
    unsigned long action = 0;
};

EnterMessage ReadEnter(const long data[5]);
PositionMessage ReadPosition(const long data[5]);
StatusMessage ReadStatus(const long data[5]);
DropMessage ReadDrop(const long data[5]);
FinishedMessage ReadFinished(const long data[5]);
void Write(const EnterMessage& message, long data[5]);
void Write(const PositionMessage& message, long data[5]);
void Write(const StatusMessage& message, long data[5]);
void Write(const DropMessage& message, long data[5]);
void Write(const FinishedMessage& message, long data[5]);

} // namespace xdnd

} // namespace platform
