// What an input method sends a program in rounds (the compositor's text-input protocol, version
// 3): the text being composed (preedit), the text to type (commit) and text to delete around the
// cursor are pending until the round is done, and then apply in the protocol's order: the old
// preedit goes, the deletion, the commit typed, the new preedit. Plain code, tested from recorded
// event sequences.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class TextInputRound {
public:
    // The events of a round; a null text is an empty one.
    void Preedit(const char* text, int cursorBegin, int cursorEnd);
    void Commit(const char* text);
    void DeleteSurrounding(uint32_t beforeBytes, uint32_t afterBytes);

    struct Applied {
        uint32_t deleteBefore = 0, deleteAfter = 0; // bytes of the surrounding text
        std::u32string typed;                       // the text committed, to be typed
        std::string preedit;                        // the text now being composed (UTF-8)
        int cursorBegin = -1, cursorEnd = -1;       // the cursor in it, in bytes; -1 hidden
        bool current = true;                        // the round answers the program's newest state
    };
    // The round is done: its pending state applies and the next round starts empty. `serial` is
    // the compositor's count of the program's commits; with another count than `commits` the
    // changes still apply, but the program's state is not current.
    Applied Done(uint32_t serial, uint32_t commits);
    // The text being composed since the last round.
    const std::string& Composing() const { return m_composing; }

    // The text being composed as a field shows it: in the code page, "?" for a character the code
    // page lacks or a byte that is no UTF-8, and the cursor counted in characters (-1: hidden).
    struct Shown {
        std::string text;
        int caret = -1;
        bool operator==(const Shown&) const = default;
    };
    static Shown InCodePage(const std::string& preedit, int cursorBytes);

private:
    std::optional<std::string> m_preedit;
    int m_cursorBegin = -1, m_cursorEnd = -1;
    std::string m_commit;
    uint32_t m_before = 0, m_after = 0;
    std::string m_composing;
};

} // namespace platform
