/*
 * Asks for a condition's main text and abbreviation. On OK, each field is trimmed and checked
 * right after it is read, so a refusal stops the exchange at that field.
 */
#include "NewConditionDlg.h"

#include "Refusal.h"
#include "allyledger/plugin/AllyledgerTexts.h"
#include "resources/allyledger/AllyledgerResources.h"

using namespace allyledger::resources::newcondition;

CNewConditionDlg::CNewConditionDlg(CWnd* parent) : CDialog(allyledger::resources::kNewConditionDialog, parent) {}

// The main text is the upper field, so it is taken, and checked, first.
void CNewConditionDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace allyledger;
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kMainText, m_mainText);
    // Only storing checks; filling the fields checks nothing.
    if (pDX->m_bSaveAndValidate)
        RefuseFault(pDX, pacts::TrimConditionText(m_mainText), kMainTextMissingText);
    DDX_Text(pDX, kAbbreviation, m_abbreviation);
    if (pDX->m_bSaveAndValidate)
        RefuseFault(pDX, pacts::TrimAbbreviation(m_abbreviation), kAbbreviationMissingText);
}
