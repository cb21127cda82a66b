// CGridCtrl: a scrolling table window of cells. Leading rows and columns are fixed headers; every
// row has its own height, every column its own width, every cell its own text, format, colours,
// font, picture and state.
//
// The implementation is split by concern: GridCtrl.cpp (construction, window, fonts, colours,
// notifications), GridCtrlCells.cpp (cell access, states, the modified mark), GridCtrlShape.cpp
// (rows and columns), GridCtrlSizing.cpp (sizes, measuring, fitting), GridCtrlScroll.cpp
// (geometry in the window, scroll ranges and messages, the wheel), GridCtrlPaint.cpp (painting
// and repainting), GridCtrlSelection.cpp (focus and selection), GridCtrlMouse.cpp (the mouse
// state machine, resizing by the mouse, the auto-scroll timer, clicks on fixed cells),
// GridCtrlKeyboard.cpp (keys and characters), GridCtrlEdit.cpp (starting and ending an in-place
// edit, the title tip), GridCtrlClipboard.cpp (text of the selection, cut, copy, paste and the
// Edit commands), GridCtrlDragDrop.cpp (dragging out, dropping in), GridCtrlPrint.cpp (printing)
// and GridCtrlSort.cpp (sorting rows). Where cells lie is answered by GridGeometry, from the
// sizes alone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CellBlock.h"
#include "CellRef.h"
#include "CellTable.h"
#include "GridDropHandler.h"
#include "FollowedColour.h"
#include "FontBook.h"
#include "GridCellData.h"
#include "GridEditNotify.h"
#include "GridGeometry.h"
#include "GridItem.h"
#include "SelectionSet.h"
#include "platform/gdi/Font.h"
#include "platform/win/Wnd.h"

class CCellTip;
class CDC;
namespace platform {
class AccessibleTable;
}
class CImageList;
class CPrintInfo;
class COleDataSource;
class COleDataObject;

inline constexpr int GRIDLINES_NONE = 0;
inline constexpr int GRIDLINES_HORZ = 1;
inline constexpr int GRIDLINES_VERT = 2;
inline constexpr int GRIDLINES_BOTH = 3;

inline constexpr char kGridWindowClass[] = "MFCGridCtrl";
// The footing of a printed page: the page and the number of pages.
inline constexpr char kPageFooting[] = "Page %d of %d";

// Asks a grid window about a cell, with lParam pointing to a GridCellQuery that names the cell:
// the grid fills in its rectangle in client coordinates (right and bottom pixel included), its
// picture, background and state, and answers TRUE when the cell is shown. A program that holds
// only the window (a host, a test) finds and looks at cells so.
inline constexpr UINT GRID_QUERYCELL = WM_USER + 0x120;

struct GridCellQuery {
    int row = -1;
    int col = -1;
    RECT bounds;
    int image = -1;
    COLORREF back = CLR_DEFAULT;
    UINT state = 0;
};

// What the grid sends its parent with WM_NOTIFY: the standard header, then the cell concerned.
struct GridNotify {
    NMHDR hdr;
    int row = -1;
    int col = -1;
};

class CGridCtrl : public CWnd {
    DECLARE_DYNCREATE(CGridCtrl)
public:
    CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~CGridCtrl() override;

    using CWnd::Create;
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    BOOL PreTranslateMessage(MSG* msg) override;
    // The Edit commands Copy, Cut, Paste and Select All, and whether each can be used now.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // The title tip, while the grid has one.
    CCellTip* CellTip() const { return m_tip.get(); }

    // Table shape.
    BOOL SetRows(int rows);
    BOOL SetColumns(int cols);
    BOOL SetHeaderRows(int rows);
    BOOL SetHeaderColumns(int cols);
    int RowTotal() const { return m_cells.RowCount(); }
    int ColumnTotal() const { return m_cells.ColumnCount(); }
    int HeaderRowTotal() const { return m_fixedRows; }
    int HeaderColumnTotal() const { return m_fixedCols; }
    BOOL RemoveEverything();
    // Whether a table of that shape fits the memory of this machine at all (its cells may take
    // at most half of it); a table that does not fit cannot be made.
    static BOOL CanHold(int64_t rows, int64_t cols);

    // Cells. An invalid reference makes a setter return FALSE and a getter its neutral value.
    BOOL PutCell(const GridItem* item);
    BOOL FetchCell(GridItem* item) const;
    BOOL SetCellText(int row, int col, LPCTSTR text);
    BOOL SetCellPicture(int row, int col, int image);
    int CellPicture(int row, int col) const;
    BOOL SetCellState(int row, int col, UINT state);
    UINT CellState(int row, int col) const;
    UINT CellFormat(int row, int col) const;
    BOOL SetCellBackground(int row, int col, COLORREF colour);
    BOOL SetCellFont(int row, int col, const LOGFONT* font);
    const LOGFONT* CellFont(int row, int col) const;
    BOOL IsInside(const CCellRef& cell) const { return IsInside(cell.row, cell.col); }
    BOOL IsInside(int row, int col) const;
    BOOL IsInside(const CCellBlock& block) const;
    BOOL CanEditCell(int row, int col) const;
    CCellBlock SelectionBounds() const;
    void MarkModified(BOOL modified, int row = -1, int col = -1);
    BOOL IsModified() const { return m_modified; }
    // The grid draws pictures from the list but does not own it.
    void AttachPictures(CImageList* pictures) { m_pictures = pictures; }
    CImageList* Pictures() const { return m_pictures; }

    // Sizes in pixels.
    int RowHeightOf(int row) const;
    int ColumnWidthOf(int col) const;
    BOOL ResizeRow(int row, int height);
    BOOL ResizeColumn(int col, int width);
    int HeaderHeight() const;
    int HeaderWidth() const;
    int TotalHeight() const;
    int TotalWidth() const;
    BOOL FitColumn(int col);
    BOOL FitRow(int row);
    void FitAll();

    // Sorting the non-fixed rows by the text of one column.
    BOOL SortRowsByText(int col, BOOL ascending);
    BOOL SortRowsByText(int col, BOOL ascending, int low, int high);

    // Focus and selection.
    CCellRef MoveFocus(const CCellRef& cell);
    CCellRef FocusCell() const { return m_focusCell; }
    void SelectBlock(int minRow, int minCol, int maxRow, int maxCol, BOOL repaintNow);
    void SelectEverything();
    void PickColumns(const CCellRef& cell);
    void PickRows(const CCellRef& cell);
    void PickCells(const CCellRef& cell);
    void ExtendSelection(const CCellRef& cell);
    void ClearSelection();
    int SelectedCount() const { return m_selection.Size(); }

    // Drag and drop: what the grid's drop target passes on while text is dragged over it.
    DROPEFFECT DragEntered(COleDataObject* data, DWORD keyState, CPoint point);
    DROPEFFECT DragMoved(COleDataObject* data, DWORD keyState, CPoint point);
    void DragLeft();
    BOOL Dropped(COleDataObject* data, DROPEFFECT effect, CPoint point);
    // The text of the selected block, as it goes to the clipboard (without the closing NUL).
    std::string SelectionText() const;
    CCellRef LastDragOverCell() const { return m_lastDragOverCell; }
    // The page height for rows of data while printing, in the grid's pixels (0 otherwise).
    int PrintRowsHeight() const { return m_print.rowsHeight; }

    // The mouse. A row border is grabbed only inside the fixed columns, a column border only
    // inside the fixed rows.
    enum MouseState {
        MouseIdle,
        MouseAtColumnEdge,
        MouseColumnSizing,
        MouseAtRowEdge,
        MouseRowSizing,
        MouseEditPending,
        MouseDragPending,
        MouseDragActive,
        MouseAllPick,
        MouseColumnPick,
        MouseRowPick,
        MouseCellPick,
    };
    MouseState CurrentMouseState() const { return m_mouseState; }
    BOOL AtRowEdge(CPoint point) const;
    BOOL AtColumnEdge(CPoint point) const;
    // The id of the timer that scrolls while the mouse selects beyond the cells.
    static constexpr UINT_PTR kAutoScrollTimer = 513;

    // Where cells lie in the window. Positions are client pixels; a cell's rectangle includes its
    // right and bottom pixel, where the grid lines are drawn.
    grid::GridGeometry Geometry() const;
    CCellRef FirstScrolledCell() const;
    CCellBlock ShownScrollBlock(LPRECT shown = nullptr) const;
    BOOL CellTopLeft(int row, int col, LPPOINT point) const;
    BOOL CellBounds(int row, int col, LPRECT rect) const;
    BOOL CellTextBounds(int row, int col, LPRECT rect) const;
    CCellRef HitCell(CPoint point, BOOL allowFixed = FALSE) const;
    BOOL IsCellShown(int row, int col) const;
    void ScrollIntoView(int row, int col);
    void UpdateScrollRanges();

    // Repainting.
    BOOL RepaintCell(int row, int col, CDC* dc = nullptr);
    BOOL RepaintRow(int row);
    BOOL MarkCellDirty(const CCellRef& cell);

    // Colours. The first five follow the system colours until the owner sets them.
    COLORREF TextColour() const { return m_textColour.value; }
    COLORREF BackColour() const { return m_backColour.value; }
    COLORREF ShadeColour() const { return m_shadeColour.value; }
    COLORREF FixedTextColour() const { return m_fixedTextColour.value; }
    COLORREF FixedBackColour() const { return m_fixedBackColour.value; }
    COLORREF GridLineColour() const { return m_gridLineColour; }
    void SetTextColour(COLORREF colour) { m_textColour.value = colour; }
    void SetBackColour(COLORREF colour) { m_backColour.value = colour; }
    void SetShadeColour(COLORREF colour) { m_shadeColour.value = colour; }
    void SetFixedTextColour(COLORREF colour) { m_fixedTextColour.value = colour; }
    void SetFixedBackColour(COLORREF colour) { m_fixedBackColour.value = colour; }
    void SetGridLineColour(COLORREF colour) { m_gridLineColour = colour; }

    // Properties; changing one repaints nothing by itself.
    int LineMode() const { return m_lineMode; }
    void SetLineMode(int mode) { m_lineMode = mode; }
    BOOL EditingOn() const { return m_editingOn; }
    void SetEditingOn(BOOL on) { m_editingOn = on; }
    BOOL DragDropOn() const { return m_dragDropOn; }
    void SetDragDropOn(BOOL on) { m_dragDropOn = on; }
    BOOL RowListMode() const { return m_rowListMode; }
    void SetRowListMode(BOOL on) { m_rowListMode = on; }
    BOOL OneRowSelect() const { return m_oneRowSelect; }
    void SetOneRowSelect(BOOL on) { m_oneRowSelect = on; }
    BOOL PaintingOn() const { return m_paintingOn; }
    void SetPaintingOn(BOOL on) { m_paintingOn = on; }
    BOOL SelectingOn() const { return m_selectingOn; }
    void SetSelectingOn(BOOL on) { m_selectingOn = on; }
    BOOL SortOnHeaderClick() const { return m_sortOnHeaderClick; }
    void SetSortOnHeaderClick(BOOL on) { m_sortOnHeaderClick = on; }
    BOOL TabMovesFocus() const { return m_tabMovesFocus; }
    void SetTabMovesFocus(BOOL on) { m_tabMovesFocus = on; }
    BOOL OffscreenPaint() const { return m_offscreenPaint; }
    void SetOffscreenPaint(BOOL on) { m_offscreenPaint = on; }
    BOOL CellTipsOn() const { return m_cellTipsOn; }
    void SetCellTipsOn(BOOL on) { m_cellTipsOn = on; }
    BOOL RowSizingOn() const { return m_rowSizingOn; }
    void SetRowSizingOn(BOOL on) { m_rowSizingOn = on; }
    BOOL ColumnSizingOn() const { return m_columnSizingOn; }
    void SetColumnSizingOn(BOOL on) { m_columnSizingOn = on; }
    int CellMargin() const { return m_cellMargin; }
    void SetCellMargin(int margin) { m_cellMargin = margin; }
    int DefaultColumnWidth() const { return m_defaultColumnWidth; }
    void SetDefaultColumnWidth(int width) { m_defaultColumnWidth = width; }
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height) { m_defaultRowHeight = height; }
    int WheelScrollLines() const { return m_wheelScrollLines; }
    int ResizeCaptureRange() const { return m_resizeCaptureRange; }
    UINT AutoScrollInterval() const { return m_autoScrollInterval; }
    int SortColumn() const { return m_sortColumn; }
    BOOL SortAscending() const { return m_sortAscending; }
    CCellRef SelectionStartCell() const { return m_selectionStartCell; }
    CCellRef ClickDownCell() const { return m_clickDownCell; }
    int MaxVerticalScroll() const { return m_maxVerticalScroll; }
    int MaxHorizontalScroll() const { return m_maxHorizontalScroll; }
    const LOGFONT& GridFont() const { return m_logFont; }

    // Overridable hooks, in their fixed order.
    virtual CString CellText(int row, int col) const;
    virtual void EraseSelection();
    virtual COleDataSource* SelectionToClipData();
    virtual BOOL PasteClipData(CCellRef cell, COleDataObject* data);
    virtual void CmdCut();
    virtual void CmdCopy();
    virtual void CmdPaste();
    virtual void CmdSelectAll();
    virtual void PrintBegin(CDC* dc, CPrintInfo* info);
    virtual void PrintPage(CDC* dc, CPrintInfo* info);
    virtual void PrintEnd(CDC* dc, CPrintInfo* info);
    virtual void PrintHeaderRows(CDC* dc, CPrintInfo* info);
    virtual void PrintPageHeading(CDC* dc, CPrintInfo* info);
    virtual void PrintPageFooting(CDC* dc, CPrintInfo* info);
    virtual CImageList* MakeDragPicture(LPPOINT hotSpot);
    virtual void HeaderColumnClicked(CCellRef cell);
    virtual void HeaderRowClicked(CCellRef cell);
    virtual CSize CellExtent(int row, int col, CDC* dc);
    virtual void EditFinished(int row, int col, LPCTSTR text);
    virtual void BeginCellEdit(int row, int col, UINT firstChar);
    virtual CWnd* MakeCellEditor(const CRect& rect, DWORD style, UINT id, int row, int col, LPCTSTR text,
                                 UINT firstChar);
    virtual void PaintAll(CDC* dc);
    virtual BOOL PaintHeaderCell(CDC* dc, int row, int col, const CRect& rect, BOOL erase);
    virtual BOOL PaintCell(CDC* dc, int row, int col, const CRect& rect, BOOL erase);
    virtual std::unique_ptr<CGridCellData> MakeCell(int row, int col);
    virtual void DropCell(CGridCellData* cell, int row, int col);

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSysColorChange() override;
    LRESULT OnSetFont(WPARAM font, LPARAM redraw) override;
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnCaptureChanged(CWnd* wnd) override;
    void OnTimer(UINT_PTR id) override;
    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnChar(UINT ch, UINT repeatCount, UINT flags) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Hooks that select set the mouse state the pointer then extends.
    void SetMouseState(MouseState state) { m_mouseState = state; }

    // Sends WM_NOTIFY with a cell to the owner, or the parent when there is no owner.
    void NotifyParent(UINT code, int row, int col);
    CGridCellData* Cell(int row, int col) { return m_cells.At(row, col); }
    const CGridCellData* Cell(int row, int col) const { return m_cells.At(row, col); }
    BOOL IsFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    void InvalidateIfPainting();
    // The font to draw or measure a cell with: its own description, made heavy (weight 600) when
    // asked; the grid keeps it.
    CFont* CellDrawingFont(int row, int col, bool heavy);
    // Hides the title tip, if one is up.
    void HideCellTip();
    // The size of a picture of the attached list, counted as the list describes it (its bounding
    // rectangle's right - left + 1 and bottom - top + 1); none without a list or such a picture.
    std::optional<CSize> PictureSize(int image) const;

private:
    // What assistive technology asks of the cells (GridCtrlAccess.cpp), made when first asked.
    class AccessTable;
    platform::AccessibleTable* AccessibleCells();
    std::shared_ptr<platform::AccessibleTable> m_accessTable;

    void RegisterWindowClass();
    void RemoveRowsFrom(int first);
    void RemoveColumnsFrom(int first);
    void ApplyFontDescription(const LOGFONT& font);

    // Scrolling (GridCtrlScroll.cpp).
    void Scroll(int bar, UINT code);
    void ScrollByLines(int bar, int lines);
    int LineScrollTarget(int bar, int position, int lines) const;
    void MoveScrollPosition(int bar, int position);
    CRect ScrolledArea(int bar) const;

    // The mouse (GridCtrlMouse.cpp).
    void PressOnBorder(CPoint point);
    void StartSelecting(UINT flags);
    void TrackBand(CPoint point);
    void InvertBand(CPoint at);
    void EndSizing(CPoint point);
    void FitAtBorder(CPoint point);
    void ShowCellTip(CPoint point);
    void StartDrag();
    void NotifyClick();

    // Clipboard and drag and drop (GridCtrlClipboard.cpp, GridCtrlDragDrop.cpp).
    void PasteInto(const CCellRef& target, const std::string& text);
    void MarkDropTarget(const CCellRef& cell, bool on);

    // Printing (GridCtrlPrint.cpp): the layout found when printing begins, used for every page.
    struct PrintLayout {
        bool ready = false;
        CFont font;
        CSize charSize;
        CSize paper;
        int pageWidth = 0;
        int pageHeight = 0;
        int rowsHeight = 0;
        // The first row of each page.
        std::vector<int> pageStarts;

        // Back to no layout, the printer font released.
        void Reset();
    };
    void PrintRows(CDC* dc, int first, int end);
    void PrintCellLines(CDC* dc, const CRect& rect, bool firstColumn, bool firstRow, bool firstOnPage);

    // The keyboard and editing (GridCtrlKeyboard.cpp, GridCtrlEdit.cpp).
    struct KeyMove {
        CCellRef next;
        bool wrapped = false;
        bool handled = true;
    };
    KeyMove NextCellForKey(UINT key, bool shift);
    void DeleteFocusText();
    void ScrollAfterKey(UINT key, bool shift, bool wrapped);
    void EndCellEdit(const GridEditNotify& note);

    // Painting (GridCtrlPaint.cpp). A run is a range of rows (or columns) to draw and the client
    // coordinate where its first one starts.
    struct PaintRun {
        int first;
        int last;
        int start;
    };
    enum class CellKind { Fixed, Ordinary };
    void PaintCells(CDC* dc, const CRect& clip, const PaintRun& rows, const PaintRun& cols, CellKind kind);
    void PaintBackground(CDC* dc, const CRect& clip, const CRect& shown);
    void PaintGridLines(CDC* dc, const CCellBlock& shown, const CRect& shownRect);
    void PaintPicture(CDC* dc, int image, CRect& rect);
    void DrawCellBorderLines(CDC* dc, const CRect& rect);
    static void DrawRaisedBorder(CDC* dc, const CRect& rect);
    static void Outline(CDC* dc, const CRect& rect);

    grid::CellTable m_cells;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    grid::SelectionSet m_selection;
    grid::SelectionSet m_previousSelection;

    grid::FollowedColour m_textColour;
    grid::FollowedColour m_backColour;
    grid::FollowedColour m_shadeColour;
    grid::FollowedColour m_fixedTextColour;
    grid::FollowedColour m_fixedBackColour;
    COLORREF m_gridLineColour = RGB(192, 192, 192);

    int m_lineMode = GRIDLINES_BOTH;
    BOOL m_editingOn = TRUE;
    BOOL m_dragDropOn = FALSE;
    BOOL m_rowListMode = FALSE;
    BOOL m_oneRowSelect = FALSE;
    BOOL m_paintingOn = TRUE;
    BOOL m_selectingOn = TRUE;
    BOOL m_sortOnHeaderClick = TRUE;
    BOOL m_tabMovesFocus = TRUE;
    BOOL m_offscreenPaint = TRUE;
    BOOL m_cellTipsOn = TRUE;
    BOOL m_rowSizingOn = TRUE;
    BOOL m_columnSizingOn = TRUE;
    BOOL m_modified = FALSE;
    int m_cellMargin = 0;
    int m_defaultColumnWidth = 30;
    int m_defaultRowHeight = 10;
    int m_resizeCaptureRange = 3;
    UINT m_autoScrollInterval = 25;
    int m_wheelScrollLines = 3;
    int m_sortColumn = -1;
    BOOL m_sortAscending = TRUE;

    LOGFONT m_logFont;
    CFont m_font;
    grid::FontBook m_fonts;
    CImageList* m_pictures = nullptr;
    std::unique_ptr<CCellTip> m_tip;
    CGridDropHandler m_dropHandler;
    CCellRef m_lastDragOverCell;
    PrintLayout m_print;

    CCellRef m_focusCell;
    CCellRef m_selectionStartCell;
    CCellRef m_clickDownCell;

    MouseState m_mouseState = MouseIdle;
    BOOL m_buttonDown = FALSE;
    CPoint m_clickDownPoint;
    CPoint m_lastPoint{-1, -1};

    int m_maxVerticalScroll = 0;
    int m_maxHorizontalScroll = 0;
    // Set when this grid initialised OLE and must shut it down again.
    bool m_oleInitialised = false;
};
