// CStatusBar: the bar along the bottom of a frame that tells the state of the program, its text
// in one sunken pane. The frame keeps it at the bottom of its client area (RecalcLayout).
#pragma once

#include <string>

#include "../core/String.h"
#include "../win/Wnd.h"
#include "FrameworkIds.h"

class PLATFORM_API CStatusBar : public CWnd {
public:
    CStatusBar() = default;

    using CWnd::Create;
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_STATUS_BAR);
    // The text of the pane (there is one: index 0).
    BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;

protected:
    void OnPaint() override;

private:
    std::string m_text;
};
