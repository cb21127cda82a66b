// The window of a message box: the icon of its kind, the text broken into lines, and a row of
// buttons for its type, centred over the owner.
#pragma once

#include <optional>
#include <string>

#include "../gdi/Font.h"
#include "../win/Wnd.h"

namespace platform {

class MessageBoxWindow : public CWnd {
public:
    MessageBoxWindow(std::string text, UINT type);
    using CWnd::Create;
    BOOL Create(HWND owner, const char* caption);
    // Takes the person's answer: a button clicked, Enter for the focused or default button,
    // Escape or the close box for the box's way out (when it has one), a button's underlined
    // letter. The box's way out when the loop ends otherwise (no input can come, or the program
    // is quitting).
    int RunModal();
    // The answer that Escape and the close box give, if the box has one.
    static std::optional<int> EscapeAnswerOf(UINT type);
    // The message the box shows.
    const std::string& Text() const { return m_text; }

protected:
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

private:
    struct Button {
        int id;
        const char* label;
    };
    static std::vector<Button> ButtonsOf(UINT type);
    CSize Layout();
    void CreateButtons(const CSize& client);
    void PaintIcon(CDC& dc) const;
    BOOL TakeKey(const MSG& msg);
    void Answer(int id);

    std::string m_text;
    UINT m_type;
    CFont m_font;
    CRect m_icon;
    CRect m_textRect;
    int m_buttonsTop = 0;
    std::optional<int> m_answer;
};

} // namespace platform
