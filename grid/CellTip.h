// CCellTip: the small bordered popup that shows the whole text of a cell that does not fit, while
// the pointer rests on the cell. It holds the pointer capture while it is up and passes the
// pointer on as soon as it leaves the cell; a click on the tip clicks the cell below, and a key
// hides it and reaches the grid.
#pragma once

#include "platform/gdi/Font.h"
#include "platform/win/Wnd.h"

inline constexpr char kCellTipWindowClass[] = "ZTitleTip";

class CCellTip : public CWnd {
public:
    CCellTip();
    ~CCellTip() override;

    using CWnd::Create;
    BOOL Create(CWnd* parent);

    // Shows `text` over the title rectangle (client coordinates of the parent), `offset` pixels
    // in from its left edge, when it does not fit there; the tip stays up while the pointer is in
    // the hover rectangle (the title rectangle when there is none).
    void ShowTip(const CRect& title, LPCTSTR text, int offset = 0, const RECT* hover = nullptr,
                 const LOGFONT* font = nullptr);
    void HideTip();

    // Takes over the pointer, the keys and the clicks while the tip is up.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnPaint() override;
    int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message) override;

private:
    void PassPointerMove(const MSG& msg);
    void PassButton(const MSG& msg);
    // The window under a screen point, the parent standing in for the tip itself.
    CWnd* TargetAt(CPoint screen) const;
    static void PostTo(CWnd* target, CPoint screen, UINT clientMessage, UINT nonClientMessage, WPARAM keys);

    CWnd* m_parent = nullptr;
    CRect m_hover;
    CString m_shown;
    CFont m_font;
};
