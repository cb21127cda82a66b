#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/TextExchange.h"

using namespace platform;

TEST(TextExchange, TypesReadAsTextAndTheirEncodings)
{
    EXPECT_EQ(EncodingOfType("UTF8_STRING"), TextEncoding::Utf8);
    EXPECT_EQ(EncodingOfType("text/plain;charset=utf-8"), TextEncoding::Utf8);
    EXPECT_EQ(EncodingOfType("text/plain"), TextEncoding::Utf8);
    EXPECT_EQ(EncodingOfType("STRING"), TextEncoding::Latin1);
    EXPECT_EQ(EncodingOfType("COMPOUND_TEXT"), std::nullopt);
    EXPECT_EQ(EncodingOfType("image/png"), std::nullopt);
}

TEST(TextExchange, TextGoesOutWithLineFeedsAndUpToItsEnd)
{
    // A copied block: rows apart by CR LF in an edit field, a NUL closing the CF_TEXT block.
    const std::string block("1\t\xC6\r\n2\t\xE9\r\n\0junk", 13);
    EXPECT_EQ(TextForOthers(block, TextEncoding::Utf8), "1\t\xD0\x96\n2\t\xD0\xB9\n");
    EXPECT_EQ(TextForOthers(block, TextEncoding::Latin1), "1\t?\n2\t?\n");
    EXPECT_EQ(TextForOthers("a\rb\r", TextEncoding::Utf8), "a\rb\r"); // a lone CR stays
}

TEST(TextExchange, TextComesInIntoTheCodePage)
{
    EXPECT_EQ(TextFromOthers("\xD0\x96\xC3\xA9" "42", TextEncoding::Utf8), "\xC6?42"); // Жé42
    EXPECT_EQ(TextFromOthers(std::string("abc\0\0", 5), TextEncoding::Utf8), "abc");
    EXPECT_EQ(TextFromOthers(std::string("a\0b", 3), TextEncoding::Utf8), "a?b");
    EXPECT_EQ(TextFromOthers("caf\xE9", TextEncoding::Latin1), "caf?");
}

// Each target carries the text in its own encoding, both ways: STRING in Latin-1 (one byte a
// character, so ©, ° and « are bytes A9, B0 and AB, as in the code page), UTF8_STRING and
// text/plain in UTF-8; a character the target or the code page lacks becomes "?".
TEST(TextExchange, EachTargetCarriesTextInItsOwnEncodingBothWays)
{
    struct Case {
        const char* target;
        std::string codePage; // the program's text
        std::string wire;     // the same text as the target carries it
    } cases[] = {
        {"STRING", "\xA9 1999, 20\xB0, \xABquoted\xBB", "\xA9 1999, 20\xB0, \xABquoted\xBB"},
        {"STRING", "\xB1\xB5\xB6\xB7", "\xB1\xB5\xB6\xB7"}, // ± µ ¶ ·
        {"UTF8_STRING", "\xA9 1999, 20\xB0, \xABquoted\xBB", "\xC2\xA9 1999, 20\xC2\xB0, \xC2\xABquoted\xC2\xBB"},
        {"UTF8_STRING", "\xC6\xF3\xEA \xA8", "\xD0\x96\xD1\x83\xD0\xBA \xD0\x81"}, // Жук Ё
        {"text/plain;charset=utf-8", "\xA9\xC6", "\xC2\xA9\xD0\x96"},
        {"text/plain", "\xB0", "\xC2\xB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto encoding = EncodingOfType(c.target);
        ASSERT_TRUE(encoding.has_value());
        EXPECT_EQ(TextForOthers(c.codePage, *encoding), c.wire);
        EXPECT_EQ(TextFromOthers(c.wire, *encoding), c.codePage);
    }
    // Cyrillic has no place in STRING, and Latin-1's é none in the code page.
    EXPECT_EQ(TextForOthers("\xC6\xA9", TextEncoding::Latin1), "?\xA9");
    EXPECT_EQ(TextFromOthers("\xE9\xA9", TextEncoding::Latin1), "?\xA9");
    // UTF-8 bytes read as STRING are Latin-1 letters, not the characters they encode.
    EXPECT_EQ(TextFromOthers("\xC2\xA9", TextEncoding::Latin1), "?\xA9");
}

TEST(TextExchange, IncrementalTextComesInPiecesAndEndsWithAnEmptyOne)
{
    struct Case {
        std::size_t size, chunk;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {1048576 + 10, 262144, {262144, 262144, 262144, 262144, 10, 0}},
        {8192, 4096, {4096, 4096, 0}},
        {0, 4096, {0}},
    };
    for (const Case& c : cases) {
        std::string text(c.size, 'x');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = char('a' + i % 26);
        IncrementalText incremental(text, c.chunk);
        std::vector<std::size_t> sizes;
        std::string joined;
        while (!incremental.Done()) {
            const std::string_view piece = incremental.Next();
            sizes.push_back(piece.size());
            joined += piece;
        }
        EXPECT_EQ(sizes, c.pieces) << c.size;
        EXPECT_EQ(joined, text);
        EXPECT_TRUE(incremental.Next().empty());
    }
    EXPECT_EQ(PropertyChunkSize(65535), 65535u * 4 - 1024);
    EXPECT_EQ(PropertyChunkSize(4194303), 262144u); // BIG-REQUESTS allow far more than is sent at once
    EXPECT_EQ(PropertyChunkSize(4096), 4096u * 4 - 1024);
    EXPECT_EQ(PropertyChunkSize(100), 4096u);
}

// Transfers of one text to several programs share its bytes and go each at its own pace.
TEST(TextExchange, TransfersOfOneTextShareItAndGoEachAtItsPace)
{
    const auto text = std::make_shared<const std::string>(10000, 'z');
    IncrementalText first(text, 4096), second(text, 4096);
    EXPECT_EQ(text.use_count(), 3) << "no copy of the text";
    EXPECT_EQ(first.Next().size(), 4096u);
    EXPECT_EQ(first.Next().size(), 4096u);
    EXPECT_EQ(second.Next().size(), 4096u);
    EXPECT_EQ(first.Next().size(), 1808u);
    EXPECT_EQ(second.Next().data(), text->data() + 4096);
    EXPECT_EQ(first.Size(), 10000u);
    EXPECT_EQ(IncrementalText(std::shared_ptr<const std::string>(), 4096).Next().size(), 0u) << "no text is an empty one";
}

TEST(TextExchange, XdndMessagesCarryTheirFieldsWhereOtherProgramsLookForThem)
{
    long data[5] = {};
    xdnd::EnterMessage enter;
    enter.source = 0x1200001;
    enter.version = 5;
    enter.moreThanThreeTypes = true;
    enter.types[0] = 301;
    xdnd::Write(enter, data);
    EXPECT_EQ(data[1], (5L << 24) | 1);
    const xdnd::EnterMessage readEnter = xdnd::ReadEnter(data);
    EXPECT_EQ(readEnter.source, 0x1200001u);
    EXPECT_EQ(readEnter.version, 5);
    EXPECT_TRUE(readEnter.moreThanThreeTypes);
    EXPECT_EQ(readEnter.types[0], 301u);

    xdnd::PositionMessage position{0x1200001, 300, 200, 4711, 77};
    xdnd::Write(position, data);
    EXPECT_EQ(data[2], 0x012C00C8); // x in the high half, y in the low
    const xdnd::PositionMessage readPosition = xdnd::ReadPosition(data);
    EXPECT_EQ(readPosition.x, 300);
    EXPECT_EQ(readPosition.y, 200);
    EXPECT_EQ(readPosition.time, 4711u);
    EXPECT_EQ(readPosition.action, 77u);

    xdnd::StatusMessage refused{0x3400002, false, true, 77};
    xdnd::Write(refused, data);
    EXPECT_EQ(data[1], 2);
    EXPECT_EQ(data[4], 0); // no action for a refusal
    xdnd::StatusMessage accepted{0x3400002, true, true, 77};
    xdnd::Write(accepted, data);
    EXPECT_TRUE(xdnd::ReadStatus(data).accept);
    EXPECT_EQ(xdnd::ReadStatus(data).action, 77u);

    xdnd::DropMessage drop{0x1200001, 9000};
    xdnd::Write(drop, data);
    EXPECT_EQ(data[2], 9000);
    xdnd::FinishedMessage finished{0x3400002, true, 78};
    xdnd::Write(finished, data);
    EXPECT_EQ(data[1], 1);
    EXPECT_EQ(xdnd::ReadFinished(data).action, 78u);
}

// On a compositor the program offers its text in UTF-8 under the MIME types programs ask for,
// and STRING and TEXT for XWayland's programs; of another program's types it reads UTF-8 first.
TEST(TextExchange, MimeTypesOfferedAndPreferred)
{
    const std::vector<std::string>& offered = platform::TextTypesOffered();
    EXPECT_EQ(offered.front(), "text/plain;charset=utf-8");
    for (const char* type : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT", "STRING"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), type), offered.end()) << type;
    for (const std::string& type : offered)
        EXPECT_TRUE(platform::EncodingOfMimeType(type).has_value()) << type;
    EXPECT_EQ(platform::EncodingOfMimeType("STRING"), platform::TextEncoding::Latin1);
    EXPECT_EQ(platform::EncodingOfMimeType("TEXT"), platform::TextEncoding::Utf8);
    EXPECT_FALSE(platform::EncodingOfMimeType("image/png").has_value());

    const struct {
        std::vector<std::string> offered;
        std::optional<std::string> preferred;
    } cases[] = {
        {{"text/plain", "text/plain;charset=utf-8", "UTF8_STRING"}, "text/plain;charset=utf-8"},
        {{"STRING", "UTF8_STRING"}, "UTF8_STRING"},
        {{"TEXT", "STRING"}, "STRING"},
        {{"text/plain"}, "text/plain"},
        {{"image/png", "text/html"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::PreferredTextType(c.offered), c.preferred);
}
