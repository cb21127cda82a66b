/*
 * Checks how dropped URIs become local paths: a file URI whose host is empty, localhost in any
 * case, or the computer's own name (here "desk") gives its percent-decoded path without the
 * fragment. Any other host, another scheme, a missing path, a malformed escape or an escaped nul
 * gives none. A dropped list keeps its items in order, turning file URIs into paths and leaving
 * other URIs as written.
 */
#include <gtest/gtest.h>

#include "platform/display/UriList.h"

namespace {

using platform::DroppedItems;
using platform::LocalPathOfUri;

TEST(UriList, FileUrisOfThisComputerBecomeDecodedPathsAndOthersNone)
{
    struct Case {
        const char* uri;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///home/me/games.txt", "/home/me/games.txt"},
        {"file://localhost/home/me/games.txt", "/home/me/games.txt"},
        {"FILE://LocalHost/home/me/games.txt", "/home/me/games.txt"},
        {"file://desk/home/me/games.txt", "/home/me/games.txt"},
        {"file:///home/me/My%20Games/%D0%98%D0%B3%D1%80%D0%B0.txt", "/home/me/My Games/\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0.txt"},
        {"file:///home/me/100%25.txt", "/home/me/100%.txt"},
        {"file:///home/me/games.txt#part", "/home/me/games.txt"},
        {"file://elsewhere/home/me/games.txt", std::nullopt},
        {"file://localhostx/home/me/games.txt", std::nullopt},
        {"https://example.org/games.txt", std::nullopt},
        {"file:games.txt", std::nullopt},
        {"file://", std::nullopt},
        {"file:///home/me/bad%2", std::nullopt},
        {"file:///home/me/bad%zz.txt", std::nullopt},
        {"file:///home/me/nul%00.txt", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalPathOfUri(c.uri, "desk"), c.path) << c.uri;
}

TEST(UriList, AListGivesItsItemsInOrderWithoutCommentsBlankLinesOrTrailingNul)
{
    // The list mixes CRLF and a bare LF, a comment line and a blank line; only three items remain,
    // and the smb one stays as written because it is not a file URI.
    const std::string list = "# from the file manager\r\nfile:///a/one.txt\r\n\r\nsmb://server/two.txt\r\nfile:///a/three%20x.txt\n";
    EXPECT_EQ(DroppedItems(list + std::string(1, '\0'), "desk"),
              (std::vector<std::string>{"/a/one.txt", "smb://server/two.txt", "/a/three x.txt"}));
    EXPECT_TRUE(DroppedItems("", "desk").empty());
    EXPECT_TRUE(DroppedItems("# nothing\r\n", "desk").empty());
}

} // namespace
