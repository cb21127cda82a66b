// Defaults of the hooks whose behaviour belongs to the grid's painting, input, clipboard,
// printing and editing. Until those parts are in place each keeps its slot and does nothing.
#include "GridCtrl.h"

void CGridCtrl::EraseSelection() {}
COleDataSource* CGridCtrl::SelectionToClipData() { return nullptr; }
BOOL CGridCtrl::PasteClipData(CCellRef, COleDataObject*) { return FALSE; }
void CGridCtrl::CmdCut() {}
void CGridCtrl::CmdCopy() {}
void CGridCtrl::CmdPaste() {}
void CGridCtrl::CmdSelectAll() { SelectEverything(); }
void CGridCtrl::PrintBegin(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintPage(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintEnd(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintHeaderRows(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintPageHeading(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintPageFooting(CDC*, CPrintInfo*) {}
CImageList* CGridCtrl::MakeDragPicture(LPPOINT) { return nullptr; }
