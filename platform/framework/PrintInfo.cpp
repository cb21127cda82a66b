/*
 * Starts each job at page 1 with an unknown page count; owns and deletes its dialog.
 */
#include "PrintInfo.h"

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION))
{
    SetMinPage(1);
    SetMaxPage(kUnknownPages);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = kUnknownPages;
}

CPrintInfo::~CPrintInfo() { delete m_pPD; }
