/*
 * Collects one round of text-input events and, on Done, turns them into what to apply: bytes to
 * delete, characters to type, and the new preedit with its cursor. Within a round, each event
 * replaces an earlier one of its kind, and Done resets everything but the composing text.
 * InCodePage maps a UTF-8 preedit and a byte cursor to code-page text and a caret counted in
 * characters.
 */
#include "TextInputRound.h"

#include "../core/Codepage.h"

namespace platform {

void TextInputRound::Preedit(const char* text, int cursorBegin, int cursorEnd)
{
    m_preedit = text ? text : "";
    m_cursorBegin = cursorBegin;
    m_cursorEnd = cursorEnd;
}

void TextInputRound::Commit(const char* text) { m_commit = text ? text : ""; }

void TextInputRound::DeleteSurrounding(uint32_t beforeBytes, uint32_t afterBytes)
{
    m_before = beforeBytes;
    m_after = afterBytes;
}

TextInputRound::Applied TextInputRound::Done(uint32_t serial, uint32_t commits)
{
    Applied applied;
    applied.deleteBefore = m_before;
    applied.deleteAfter = m_after;
    // The loop relies on NextUtf8 moving `at` forward; a sequence it cannot read adds nothing to
    // the typed text.
    for (std::size_t at = 0; at < m_commit.size();)
        if (const auto c = NextUtf8(m_commit, at))
            applied.typed += *c;
    // A round without a preedit ends the composing: the preedit's initial value is empty.
    m_composing = m_preedit.value_or("");
    applied.preedit = m_composing;
    applied.cursorBegin = m_preedit ? m_cursorBegin : -1;
    applied.cursorEnd = m_preedit ? m_cursorEnd : -1;
    applied.current = serial == commits;
    *this = TextInputRound{};
    // The reset above cleared the composing text too, so it is restored from the result.
    m_composing = applied.preedit;
    return applied;
}

TextInputRound::Shown TextInputRound::InCodePage(const std::string& preedit, int cursorBytes)
{
    Shown shown;
    int characters = 0;
    for (std::size_t at = 0; at < preedit.size();) {
        const std::optional<char32_t> c = NextUtf8(preedit, at);
        const std::optional<unsigned char> byte = c ? UnicodeToCp1251(*c) : std::nullopt;
        shown.text += byte ? char(*byte) : '?';
        // A cursor inside a character stands before it.
        if (cursorBytes >= 0 && std::size_t(cursorBytes) >= at)
            characters = int(shown.text.size());
    }
    // An empty preedit hides the caret even when a cursor is given.
    shown.caret = cursorBytes < 0 || preedit.empty() ? -1 : characters;
    return shown;
}

} // namespace platform
