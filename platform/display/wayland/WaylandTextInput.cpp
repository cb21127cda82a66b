#include "../../win/Composition.h"
#include "../../win/EventLog.h"
#include "../KeyMeaning.h"

#include "WaylandTextInput.h"

namespace platform {

WaylandTextInput::WaylandTextInput(WaylandConnection& connection) : m_x(connection)
{
    if (!m_x.textInputs || !m_x.seat)
        return;
    m_input = zwp_text_input_manager_v3_get_text_input(m_x.textInputs, m_x.seat);
    static const zwp_text_input_v3_listener listener = {OnEnter, OnLeave, OnPreedit, OnCommit, OnDelete, OnDone};
    zwp_text_input_v3_add_listener(m_input, &listener, this);
}

WaylandTextInput::~WaylandTextInput()
{
    if (m_input)
        zwp_text_input_v3_destroy(m_input);
}

// The state goes to the compositor in a commit, which it counts: its rounds name the count they
// answer.
void WaylandTextInput::Send()
{
    zwp_text_input_v3_commit(m_input);
    ++m_commits;
    m_x.Flush();
}

// A window of the program has the keyboard: text input is on, for plain text.
void WaylandTextInput::OnEnter(void* data, zwp_text_input_v3* input, wl_surface*)
{
    auto* t = static_cast<WaylandTextInput*>(data);
    zwp_text_input_v3_enable(input);
    zwp_text_input_v3_set_content_type(input, ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE, ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
    t->Send();
}

// The keyboard went elsewhere: what was being composed is no longer shown.
void WaylandTextInput::OnLeave(void* data, zwp_text_input_v3* input, wl_surface*)
{
    auto* t = static_cast<WaylandTextInput*>(data);
    zwp_text_input_v3_disable(input);
    t->Send();
    t->Show({});
}

void WaylandTextInput::Show(const TextInputRound::Shown& shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Composition::Instance().Queue(shown.text, shown.caret);
}

void WaylandTextInput::OnPreedit(void* data, zwp_text_input_v3*, const char* text, int32_t begin, int32_t end)
{
    static_cast<WaylandTextInput*>(data)->m_round.Preedit(text, begin, end);
}

void WaylandTextInput::OnCommit(void* data, zwp_text_input_v3*, const char* text)
{
    static_cast<WaylandTextInput*>(data)->m_round.Commit(text);
}

void WaylandTextInput::OnDelete(void* data, zwp_text_input_v3*, uint32_t before, uint32_t after)
{
    static_cast<WaylandTextInput*>(data)->m_round.DeleteSurrounding(before, after);
}

// The round applies: the program tells no surrounding text, so a deletion has nothing it could
// stand for and is left out; the commit is typed; the preedit is shown as the text being composed,
// after the commit as the protocol orders.
void WaylandTextInput::OnDone(void* data, zwp_text_input_v3*, uint32_t serial)
{
    auto* t = static_cast<WaylandTextInput*>(data);
    const TextInputRound::Applied applied = t->m_round.Done(serial, t->m_commits);
    if (applied.deleteBefore || applied.deleteAfter)
        EventLog::Instance().Add("display: an input method asked to delete text around the cursor, which refhost does not tell it");
    if (!applied.typed.empty())
        QueueTypedCharacters(applied.typed);
    t->Show(TextInputRound::InCodePage(applied.preedit, applied.cursorBegin));
}

} // namespace platform
