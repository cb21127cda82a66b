#include "ProjectionGrid.h"

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>

#include "GrowthmarkTexts.h"
#include "ProjectionTable.h"
#include "platform/framework/MessageBox.h"
#include "platform/core/Convert.h"
#include "resources/growthmark/GrowthmarkResources.h"

using namespace growthmark;

namespace {

constexpr int kPictureWidth = 16;
constexpr COLORREF kTransparent = RGB(255, 255, 255);

} // namespace

CProjectionGrid::CProjectionGrid()
{
    ReportOutOfMemory = [] { AfxMessageBox(kOutOfMemoryText, MB_OK | MB_ICONEXCLAMATION); };
}

// The grid may still repaint while it goes, so it lets go of the pictures before they go.
CProjectionGrid::~CProjectionGrid() { AttachPictures(nullptr); }

void CProjectionGrid::BuildProjection()
{
    if (m_built)
        return;
    m_built = true;
    m_model.ApplyMinimumTurns();
    if (!Shape(m_model.Seed.TurnCount) || !m_model.Allocate()) {
        if (ReportOutOfMemory)
            ReportOutOfMemory();
        return;
    }
    LoadPictures();
    m_model.Start();
    WriteFrame();
    Recalculate(1);
    FitAll();
}

// A turn count the grid cannot hold (a hostile setting, say) is reported like memory that runs
// out, and leaves the table empty rather than ending the host.
bool CProjectionGrid::Shape(int turns)
{
    if (turns >= INT_MAX || !CanHold(int64_t(turns) + 1, kTableColumns))
        return false;
    try {
        SetRows(turns + 1);
        SetColumns(kTableColumns);
        SetHeaderRows(1);
        SetHeaderColumns(1);
    } catch (const std::bad_alloc&) {
        RemoveEverything();
        return false;
    } catch (const std::length_error&) {
        RemoveEverything();
        return false;
    }
    return true;
}

void CProjectionGrid::LoadPictures()
{
    const auto bitmap = resources::FindBitmap(resources::kProductionModesBitmap);
    if (!bitmap)
        return;
    if (m_pictures.CreateFromBmpData(bitmap->data, bitmap->size, kPictureWidth, 0, kTransparent))
        AttachPictures(&m_pictures);
}

// Headers, the turn column with its pictures, and the format, state and colour of every value
// cell; the values themselves are written by Recalculate.
void CProjectionGrid::WriteFrame()
{
    GridItem item;
    item.mask = CELLMASK_TEXT | CELLMASK_FORMAT;
    item.row = 0;
    item.format = kHeaderFormat;
    for (int col = 0; col < kTableColumns; ++col) {
        item.col = col;
        item.text = HeaderText(col);
        PutCell(&item);
    }
    const int turns = m_model.Turns();
    item.mask = CELLMASK_TEXT | CELLMASK_PICTURE | CELLMASK_FORMAT;
    item.col = kTurnColumn;
    item.format = kTurnFormat;
    for (int row = 1; row <= turns; ++row) {
        item.row = row;
        // A first turn from the host may be as large as an int goes; the labels after it still read right.
        item.text.Format("%lld", static_cast<long long>(m_model.Seed.FirstTurn) + row - 1);
        item.image = m_model.ProductionMode[row - 1];
        PutCell(&item);
    }
    item.mask = CELLMASK_STATE | CELLMASK_BACK | CELLMASK_FORMAT;
    item.format = kValueFormat;
    for (int row = 1; row <= turns; ++row) {
        item.row = row;
        for (int col = 1; col < kTableColumns; ++col) {
            item.col = col;
            item.state = DataCellState(row, col);
            item.back = DataCellBackground(row, col);
            PutCell(&item);
        }
    }
}

// The backgrounds that show a carried stock are set at once (a look at a cell's colour reads
// them); the texts are due, and written as their rows are painted.
void CProjectionGrid::Recalculate(int firstRow)
{
    if (!m_model.IsAllocated())
        return;
    m_model.Recalculate(firstRow);
    const int first = std::max(firstRow, 1), last = m_model.Turns();
    m_textsDue.resize(std::size_t(last) + 1);
    for (int row = first; row <= last; ++row)
        for (int col : {kCapitalColumn, kColonistColumn})
            SetCellBackground(row, col, StockBackground(m_model, row - 1, col));
    if (first <= last)
        std::fill(m_textsDue.begin() + first, m_textsDue.end(), char(1));
}

void CProjectionGrid::WriteRow(int row)
{
    const int t = row - 1;
    m_textsDue[std::size_t(row)] = 0;
    for (int col = 1; col < kTableColumns; ++col) {
        if (col == kCapitalColumn || col == kColonistColumn)
            SetCellBackground(row, col, StockBackground(m_model, t, col));
        SetCellText(row, col, DataCellText(m_model, t, col));
    }
}

CString CProjectionGrid::CellText(int row, int col) const
{
    if (TextsDue(row) && col >= 1 && col < kTableColumns)
        return DataCellText(m_model, row - 1, col);
    return CGridCtrl::CellText(row, col);
}

BOOL CProjectionGrid::PaintCell(CDC* dc, int row, int col, const CRect& rect, BOOL erase)
{
    if (TextsDue(row))
        WriteRow(row);
    return CGridCtrl::PaintCell(dc, row, col, rect, erase);
}

// Only rows on screen can show a change; the others are painted when they come into view.
void CProjectionGrid::RepaintRowsFrom(int row)
{
    const CCellBlock shown = ShownScrollBlock();
    for (int r = std::max(row, shown.minRow); r <= std::min(m_model.Turns(), shown.maxRow); ++r)
        RepaintRow(r);
}

void CProjectionGrid::RecomputeFrom(int row)
{
    if (m_blockDepth > 0) {
        m_blockFirstRow = std::min(m_blockFirstRow, row);
        return;
    }
    Recalculate(row);
    RepaintRowsFrom(row);
}

// Holds back the recomputations of the cells a block changes until its last cell is in, then
// runs the one recomputation from the earliest of them, also when the change ends early.
template <class Change>
auto CProjectionGrid::AsBlock(Change change)
{
    const bool outermost = m_blockDepth++ == 0;
    if (outermost)
        m_blockFirstRow = INT_MAX;
    const auto finish = [this, outermost] {
        --m_blockDepth;
        if (outermost && m_blockFirstRow != INT_MAX)
            RecomputeFrom(m_blockFirstRow);
    };
    auto result = [&] {
        try {
            return change();
        } catch (...) {
            finish();
            throw;
        }
    }();
    finish();
    return result;
}

BOOL CProjectionGrid::PasteClipData(CCellRef cell, COleDataObject* data)
{
    return AsBlock([&] { return CGridCtrl::PasteClipData(cell, data); });
}

void CProjectionGrid::EraseSelection()
{
    AsBlock([this] {
        CGridCtrl::EraseSelection();
        return true;
    });
}

void CProjectionGrid::HeaderColumnClicked(CCellRef cell)
{
    const int row = cell.row;
    if (!m_model.IsAllocated() || row < 1 || row > m_model.Turns())
        return;
    m_model.CycleMode(row - 1);
    SetCellPicture(row, kTurnColumn, m_model.ProductionMode[row - 1]);
    Recalculate(row - 1);
    RepaintRowsFrom(row);
}

void CProjectionGrid::HeaderRowClicked(CCellRef)
{
    if (!m_model.IsAllocated())
        return;
    FitAll();
}

// An addition cell whose text differs from what the projection shows for it was changed by
// other means than typing (a paste, a drop, Delete): it is taken in as if typed.
void CProjectionGrid::TakeAdditionText(int row, int col)
{
    if (!m_model.IsAllocated() || row < 2 || row > m_model.Turns() || col < 1 || col > kLastAdditionColumn)
        return;
    // What the cell holds now, not what the projection would show in it.
    const CString text = CGridCtrl::CellText(row, col);
    if (text == DataCellText(m_model, row - 1, col))
        return;
    m_model.SetAddition(col, row - 1, platform::AtoF(text));
    RecomputeFrom(row - 1);
}

void CProjectionGrid::EditFinished(int row, int col, LPCTSTR text)
{
    if (!m_model.IsAllocated())
        return;
    CGridCtrl::EditFinished(row, col, text);
    m_model.SetAddition(col, row - 1, platform::AtoF(text ? text : ""));
    Recalculate(row - 1);
    RepaintRowsFrom(row - 1);
}
