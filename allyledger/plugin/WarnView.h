// The view of a warnings window: one band per line, coloured by how soon the pact ends.
#pragma once

#include <vector>

#include "platform/framework/ScrollView.h"
#include "platform/win/AccessibleText.h"

class CWarnDoc;

class CWarnView : public CScrollView {
    DECLARE_DYNCREATE(CWarnView)
public:
    // Update hints: 0 lays the lines out anew, 1 shows or hides the window for the current owner.
    enum : LPARAM { HintLayout = 0, HintVisibility = 1 };

    CWarnDoc* GetDocument() const;

    // Band and text colour of a line, and the turns it says are left (-1 for no pact line).
    struct LineColours {
        COLORREF band;
        COLORREF text;
    };
    static LineColours ColoursOf(const CString& line, int threshold);

protected:
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    void OnChar(UINT nChar, UINT repeatCount, UINT flags) override;
    void OnKeyDown(UINT nChar, UINT repeatCount, UINT flags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The lines, as assistive technology reads them.
    class ShownLines : public platform::AccessibleText {
    public:
        explicit ShownLines(const CWarnView& view) : m_view(view) {}
        std::string ShownText() const override;
        int CaretOffset() const override;

    private:
        const CWarnView& m_view;
    };

    void Layout();

    ShownLines m_shownLines{*this};
    // The line the arrow keys are on, for a reader: nothing shows it, but the window scrolls to
    // keep it in sight. Each line's top, from the layout.
    int m_readingLine = 0;
    std::vector<int> m_lineTops;

    int m_bandWidth = 0;
};
