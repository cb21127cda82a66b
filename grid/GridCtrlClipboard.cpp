// Cell texts in and out as plain text: the text of the selected block, cutting and erasing,
// pasting, the Edit commands with their enabling, and the clipboard.
//
// The text of a block: one line per row, lines apart by a line feed, cells apart by a tab; a
// selected cell gives its text as CellText reads it, which an owner may supply (" " when empty),
// a cell of the block that is not selected gives nothing. Pasted text is read back the same way,
// a comma also parting cells.
#include <cstring>

#include "GridCtrl.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/win/CmdUI.h"
#include "platform/win/OleData.h"

namespace {

// A line's cells: separated by runs of tabs, commas and line feeds.
std::vector<std::string> TokensOf(const std::string& line)
{
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while ((at = line.find_first_not_of("\t,\n", at)) != std::string::npos) {
        const std::size_t end = line.find_first_of("\t,\n", at);
        tokens.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return tokens;
}

std::string Trimmed(const std::string& text)
{
    const char* space = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace

std::string CGridCtrl::SelectionText() const
{
    const CCellBlock block = SelectionBounds();
    std::string text;
    if (!IsInside(block))
        return text;
    for (int row = block.minRow; row <= block.maxRow; ++row) {
        if (row > block.minRow)
            text += '\n';
        for (int col = block.minCol; col <= block.maxCol; ++col) {
            if (col > block.minCol)
                text += '\t';
            const CGridCellData* cell = Cell(row, col);
            if (!cell || !(cell->state & CELLSTATE_PICKED))
                continue;
            const CString cellText = CellText(row, col);
            text += cellText.IsEmpty() ? std::string(" ") : cellText.str();
        }
    }
    return text;
}

// The block's text in one global block, with its closing NUL. The size is known before the block
// is made, so a large selection is copied once rather than grown a page at a time.
COleDataSource* CGridCtrl::SelectionToClipData()
{
    if (!IsInside(SelectionBounds()))
        return nullptr;
    const std::string text = SelectionText();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, text.size() + 1);
    if (!block)
        return nullptr;
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, text.data(), text.size());
        GlobalUnlock(block);
    }
    auto* data = new COleDataSource;
    data->CacheGlobalData(CF_TEXT, block);
    return data;
}

void CGridCtrl::EraseSelection()
{
    if (!m_editingOn)
        return;
    for (const CCellRef& cell : m_selection.Cells()) {
        if (!IsInside(cell) || !CanEditCell(cell.row, cell.col))
            continue;
        NotifyParent(LVN_BEGINLABELEDIT, cell.row, cell.col);
        DropCell(Cell(cell.row, cell.col), cell.row, cell.col);
        MarkModified(TRUE, cell.row, cell.col);
        NotifyParent(LVN_ENDLABELEDIT, cell.row, cell.col);
    }
    InvalidateIfPainting();
}

// Pasted text fills the cells from `cell` on: line n into row cell.row + n, token k of a line
// into column cell.column + k. Cells outside the table, and cells that may not be edited, keep
// their text; the tokens after them keep their own places.
BOOL CGridCtrl::PasteClipData(CCellRef cell, COleDataObject* data)
{
    if (!IsInside(cell) || !CanEditCell(cell.row, cell.col) || !data || !data->IsDataAvailable(CF_TEXT))
        return FALSE;
    std::string text;
    if (HGLOBAL block = data->GetGlobalData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(block)))
            text.assign(bytes, strnlen(bytes, GlobalSize(block)));
        GlobalUnlock(block);
        GlobalFree(block);
    }
    std::size_t start = 0;
    for (int line = 0;; ++line) {
        const std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        std::string row = text.substr(start, last ? std::string::npos : end - start);
        // An empty line between others still addresses its first cell.
        if (row.empty() && !last)
            row = " ";
        const std::vector<std::string> tokens = TokensOf(row);
        for (int k = 0; k < int(tokens.size()); ++k)
            PasteInto(CCellRef(cell.row + line, cell.col + k), Trimmed(tokens[std::size_t(k)]));
        if (last)
            break;
        start = end + 1;
    }
    InvalidateIfPainting();
    return TRUE;
}

void CGridCtrl::PasteInto(const CCellRef& target, const std::string& text)
{
    if (!IsInside(target) || !CanEditCell(target.row, target.col))
        return;
    NotifyParent(LVN_BEGINLABELEDIT, target.row, target.col);
    SetCellText(target.row, target.col, text.c_str());
    MarkModified(TRUE, target.row, target.col);
    NotifyParent(LVN_ENDLABELEDIT, target.row, target.col);
    SetCellState(target.row, target.col, CellState(target.row, target.col) & ~CELLSTATE_PICKED);
}

void CGridCtrl::CmdCut()
{
    if (!m_editingOn)
        return;
    std::unique_ptr<COleDataSource> data(SelectionToClipData());
    if (!data)
        return;
    data->SetClipboard();
    EraseSelection();
}

void CGridCtrl::CmdCopy()
{
    std::unique_ptr<COleDataSource> data(SelectionToClipData());
    if (data)
        data->SetClipboard();
}

void CGridCtrl::CmdPaste()
{
    if (!m_editingOn)
        return;
    const CCellRef target = IsInside(m_focusCell) ? m_focusCell : FirstScrolledCell();
    if (!IsInside(target))
        return;
    COleDataObject data;
    if (data.AttachClipboard())
        PasteClipData(target, &data);
}

void CGridCtrl::CmdSelectAll() { SelectEverything(); }

// The Edit commands, and whether each can be used now.
BOOL CGridCtrl::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    const bool update = code == int(CN_UPDATE_COMMAND_UI);
    if (code != CN_COMMAND && !update)
        return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
    const bool anySelected = IsInside(SelectionBounds());
    BOOL enabled = FALSE;
    switch (id) {
    case ID_EDIT_COPY: enabled = anySelected; break;
    case ID_EDIT_CUT: enabled = m_editingOn && anySelected; break;
    case ID_EDIT_PASTE:
        enabled = CanEditCell(m_focusCell.row, m_focusCell.col) && IsClipboardFormatAvailable(CF_TEXT);
        break;
    case ID_EDIT_SELECT_ALL: enabled = m_selectingOn; break;
    default: return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
    }
    if (update) {
        static_cast<CCmdUI*>(extra)->Enable(enabled);
        return TRUE;
    }
    switch (id) {
    case ID_EDIT_COPY: CmdCopy(); break;
    case ID_EDIT_CUT: CmdCut(); break;
    case ID_EDIT_PASTE: CmdPaste(); break;
    default: CmdSelectAll(); break;
    }
    return TRUE;
}
