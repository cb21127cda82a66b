// An input method's rounds as the compositor sends them (recorded sequences of text-input-v3
// events): the preedit while composing, the commit typed once the round is done, deletions
// around the cursor, and the state marked stale when the round answers an older state.
#include <gtest/gtest.h>

#include "platform/display/TextInputRound.h"

using platform::TextInputRound;

TEST(TextInputRound, RoundsApplyPreeditThenCommitAsTheProtocolOrders)
{
    TextInputRound round;
    // Composing a word letter by letter: each round shows the text composed so far.
    round.Preedit("\xd0\xbf", 2, 2); // п
    TextInputRound::Applied a = round.Done(1, 1);
    EXPECT_EQ(a.preedit, "\xd0\xbf");
    EXPECT_EQ(a.cursorBegin, 2);
    EXPECT_TRUE(a.typed.empty());
    EXPECT_TRUE(a.current);
    round.Preedit("\xd0\xbf\xd1\x80", 4, 4); // пр
    a = round.Done(1, 1);
    EXPECT_EQ(round.Composing(), "\xd0\xbf\xd1\x80");
    // The word chosen: committed, and the preedit gone with the round that has none.
    round.Commit("\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"); // привет
    a = round.Done(1, 1);
    EXPECT_EQ(a.typed, U"\u043f\u0440\u0438\u0432\u0435\u0442");
    EXPECT_EQ(a.preedit, "");
    EXPECT_EQ(a.cursorBegin, -1);
    EXPECT_EQ(round.Composing(), "");
    // A correction: two bytes before the cursor deleted, then the new text typed.
    round.DeleteSurrounding(2, 0);
    round.Commit("\xd1\x91"); // ё
    a = round.Done(1, 1);
    EXPECT_EQ(a.deleteBefore, 2u);
    EXPECT_EQ(a.deleteAfter, 0u);
    EXPECT_EQ(a.typed, U"\u0451");
    // Nothing pending carries over into the next round.
    a = round.Done(1, 1);
    EXPECT_EQ(a.deleteBefore, 0u);
    EXPECT_TRUE(a.typed.empty());
    // Null texts are empty ones; a round for an older state still applies, marked stale.
    round.Commit(nullptr);
    round.Preedit(nullptr, -1, -1);
    a = round.Done(2, 3);
    EXPECT_TRUE(a.typed.empty());
    EXPECT_EQ(a.preedit, "");
    EXPECT_FALSE(a.current);
    // Text with a character of no code page still arrives whole here; the code page decides later.
    round.Commit("a\xe2\x82\xac" "b"); // a€b
    EXPECT_EQ(round.Done(3, 3).typed, U"a\u20acb");
}

// The text being composed as a field shows it: in the code page, the cursor counted in
// characters of it.
TEST(TextInputRound, PreeditInTheCodePage)
{
    const struct {
        const char* preedit;
        int cursorBytes;
        const char* text;
        int caret;
    } cases[] = {
        {"\xd0\x9e\xd0\xbc", 4, "\xce\xec", 2},  // Ом, the cursor at its end
        {"\xd0\x9e\xd0\xbc", 2, "\xce\xec", 1},  // between the letters
        {"\xd0\x9e\xd0\xbc", 3, "\xce\xec", 1},  // inside the second: before it
        {"\xd0\x9e\xd0\xbc", -1, "\xce\xec", -1}, // hidden
        {"a\xc3\xa9", 3, "a?", 2},                  // aé: the code page lacks é
        {"a\xff" "b", 3, "a?b", 3},                  // a byte that is no UTF-8
        {"", 0, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preedit);
        const TextInputRound::Shown shown = TextInputRound::InCodePage(c.preedit, c.cursorBytes);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.caret, c.caret);
    }
}
