/*
 * Answers each message box from a queue of scripted answers, falling back to the box's way out
 * when the queue is empty, and logs every box with its caption, text and answer to the event log.
 * The global MessageBox goes through the single instance's Answer, while Record logs an answer
 * that came from elsewhere in the same format.
 */
#include "MessageBoxScript.h"

#include <string>

#include "EventLog.h"
#include "WinApi.h"

namespace platform {

MessageBoxScript& MessageBoxScript::Instance()
{
    // The instance is created on the heap and never destroyed, so it outlives static destruction
    // at exit.
    static MessageBoxScript& script = *new MessageBoxScript;
    return script;
}

int MessageBoxScript::WayOut(UINT type)
{
    // Only the button-set bits count: MB_OKCANCEL and MB_YESNOCANCEL fall to the default and give
    // IDCANCEL.
    switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

static std::string AnswerName(int answer)
{
    static const char* names[] = {"0", "IDOK", "IDCANCEL", "IDABORT", "IDRETRY", "IDIGNORE", "IDYES", "IDNO"};
    // Answers 0 through IDNO index the table by their value; anything else, such as -1, is logged
    // as its number.
    return answer >= 0 && answer <= IDNO ? names[answer] : std::to_string(answer);
}

int MessageBoxScript::Answer(const char* text, const char* caption, UINT type)
{
    std::string line = std::string("message box '") + (caption ? caption : "") + "': " + (text ? text : "");
    int answer = 0;
    if (m_answers.empty()) {
        answer = WayOut(type);
        line += " -> no answer queued, " + AnswerName(answer);
    } else {
        answer = m_answers.front();
        m_answers.pop_front();
        line += " -> " + AnswerName(answer);
    }
    EventLog::Instance().Add(std::move(line));
    return answer;
}

int MessageBoxScript::Record(const char* text, const char* caption, int answer)
{
    EventLog::Instance().Add(std::string("message box '") + (caption ? caption : "") + "': " + (text ? text : "") + " -> " +
                             AnswerName(answer));
    return answer;
}

} // namespace platform

int MessageBox(HWND, LPCTSTR text, LPCTSTR caption, UINT type)
{
    // A box without a caption is logged as "Error".
    return platform::MessageBoxScript::Instance().Answer(text, caption ? caption : "Error", type);
}
