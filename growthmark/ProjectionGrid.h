// CProjectionGrid: the grid that holds a planet's development projection and shows it, one row
// a turn. A click on a turn switches its production; typing into the additions of a turn
// recomputes the turns after it.
#pragma once

#include <functional>
#include <vector>

#include "ProjectionModel.h"
#include "grid/GridCtrl.h"
#include "platform/gdi/ImageList.h"

class CProjectionGrid : public CGridCtrl {
public:
    CProjectionGrid();
    ~CProjectionGrid() override;

    // The window that opens the projection sets the seed values before building it.
    growthmark::ProjectionSeed& Seed() { return m_model.Seed; }
    const growthmark::ProjectionModel& Model() const { return m_model; }

    // Builds the table and computes every turn; a projection is built once.
    void BuildProjection();
    // Recomputes from max(firstRow, 1) on and rewrites those table rows. A long projection has
    // more rows than a window shows: the texts of a rewritten row are made when it is painted,
    // and until then the cell's text is read from the projection, so that a recomputation costs
    // the rows on screen, not the turns after it.
    void Recalculate(int firstRow);

    CString CellText(int row, int col) const override;
    BOOL PaintCell(CDC* dc, int row, int col, const CRect& rect, BOOL erase) override;

    void HeaderColumnClicked(CCellRef cell) override;
    void HeaderRowClicked(CCellRef cell) override;
    void EditFinished(int row, int col, LPCTSTR text) override;
    // Takes an addition cell's text into the projection when it changed without an edit. Inside
    // a block change the addition is stored and the recomputation waits for the block's end.
    void TakeAdditionText(int row, int col);

    // A paste, a drop or an erase changes its cells as one block: their additions are stored
    // as they come, then the turns from the earliest changed one on are computed and repainted
    // once.
    BOOL PasteClipData(CCellRef cell, COleDataObject* data) override;
    void EraseSelection() override;

    // Tells the user that memory ran out while the series were allocated.
    std::function<void()> ReportOutOfMemory;

private:
    bool Shape(int turns);
    void LoadPictures();
    void WriteFrame();
    void WriteRow(int row);
    void RepaintRowsFrom(int row);
    // Recomputes and repaints from the given table row on, or, inside a block change, notes
    // the row for the block's end.
    void RecomputeFrom(int row);

    template <class Change>
    auto AsBlock(Change change);

    // Block changes under way, and the earliest table row they changed (none yet: INT_MAX).
    int m_blockDepth = 0;
    int m_blockFirstRow = 0;

    CImageList m_pictures;
    growthmark::ProjectionModel m_model;
    bool m_built = false;
    // Rows (by table row) whose value texts are still to be written from the projection.
    std::vector<char> m_textsDue;
    bool TextsDue(int row) const { return row > 0 && row < int(m_textsDue.size()) && m_textsDue[std::size_t(row)]; }
};
