// CCellEditor: the single-line edit box a grid puts over a cell while its text is edited. It
// decides which keys end the edit, tells the grid the result when it loses the focus, and
// closes itself; the object deletes itself once its window is gone.
#pragma once

#include "platform/core/String.h"
#include "platform/framework/Edit.h"

class CCellEditor : public CEdit {
public:
    // Opens an editor over `rect` in the grid with the cell's text, as the first character asks
    // (VK_LBUTTON for a click); null when its window cannot be made.
    static CCellEditor* Open(CWnd* grid, const CRect& rect, DWORD alignment, UINT id, int row, int col, LPCTSTR text,
                             UINT firstChar);

    int Row() const { return m_row; }
    int Column() const { return m_col; }
    // The key that ended the edit; 0 until one does.
    UINT LastKey() const { return m_lastKey; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnChar(UINT ch, UINT repeatCount, UINT flags) override;
    void OnKillFocus(CWnd* newWnd) override;
    UINT OnGetDlgCode() override;
    void PostNcDestroy() override;

private:
    CCellEditor(CWnd* grid, const CRect& rect, int row, int col, LPCTSTR text, UINT firstChar);
    void Start(UINT firstChar);
    // Hands the focus back to the grid, which ends the edit.
    void Leave(UINT key);
    void WidenForText();

    CWnd* m_grid;
    int m_row;
    int m_col;
    CString m_initialText;
    UINT m_lastKey = 0;
    // Arrow and page keys leave the editor, unless the mouse opened it.
    BOOL m_exitOnArrows;
    // Where the editor is in the grid's client area: the cell at first, and it only grows.
    CRect m_rect;
};
