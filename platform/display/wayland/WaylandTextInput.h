// Typed text through an input method, where the compositor offers one (text-input, version 3):
// while a window of the program has the keyboard, text input is enabled; what the input method
// commits is typed into the focus as characters in the code page, and what it composes is shown
// at the caret of the field with the keyboard. Without an input method the keys alone type, as
// they always do.
#pragma once

#include "../TextInputRound.h"
#include "WaylandConnection.h"

namespace platform {

class WaylandTextInput {
public:
    explicit WaylandTextInput(WaylandConnection& connection);
    ~WaylandTextInput();
    WaylandTextInput(const WaylandTextInput&) = delete;
    WaylandTextInput& operator=(const WaylandTextInput&) = delete;

private:
    static void OnEnter(void* data, zwp_text_input_v3* input, wl_surface* surface);
    static void OnLeave(void* data, zwp_text_input_v3* input, wl_surface* surface);
    static void OnPreedit(void* data, zwp_text_input_v3* input, const char* text, int32_t begin, int32_t end);
    static void OnCommit(void* data, zwp_text_input_v3* input, const char* text);
    static void OnDelete(void* data, zwp_text_input_v3* input, uint32_t before, uint32_t after);
    static void OnDone(void* data, zwp_text_input_v3* input, uint32_t serial);
    void Send();
    void Show(const TextInputRound::Shown& shown);

    WaylandConnection& m_x;
    zwp_text_input_v3* m_input = nullptr;
    TextInputRound m_round;
    uint32_t m_commits = 0;
    TextInputRound::Shown m_shown; // the composing text the fields were last told of
};

} // namespace platform
