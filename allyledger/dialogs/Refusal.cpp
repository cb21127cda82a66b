/*
 * Turns a name fault into its message and refuses a dialog's data exchange with it. RefuseFault
 * does nothing when there is no fault; otherwise Refuse shows the message and makes the exchange
 * fail.
 */
#include "Refusal.h"

#include "allyledger/plugin/AllyledgerTexts.h"
#include "platform/framework/MessageBox.h"

namespace allyledger {

const char* RefusalText(pacts::NameFault fault, const char* emptyText)
{
    switch (fault) {
    case pacts::NameFault::Empty:
        // Only the caller knows what the empty field wants, so its own text is used.
        return emptyText;
    case pacts::NameFault::LineBreak:
        return kLineBreakText;
    case pacts::NameFault::FieldSeparator:
        return kRaceCommaText;
    case pacts::NameFault::OwnerMark:
        return kRaceOwnerMarkText;
    case pacts::NameFault::ConditionSeparator:
        return kAbbreviationSlashText;
    case pacts::NameFault::LeadingWhiteSpace:
        return kRaceLeadingBlankText;
    case pacts::NameFault::GameSeparator:
        return kGameSlashText;
    }
    // A fault outside the listed cases falls back to the empty-field text.
    return emptyText;
}

void Refuse(CDataExchange* pDX, const char* message)
{
    // Without a dialog window, the box has no owner.
    platform::ShowMessageBox(pDX->m_pDlgWnd ? pDX->m_pDlgWnd->m_hWnd : nullptr, message, kMessageCaption,
                             MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

void RefuseFault(CDataExchange* pDX, std::optional<pacts::NameFault> fault, const char* emptyText)
{
    if (fault)
        Refuse(pDX, RefusalText(*fault, emptyText));
}

} // namespace allyledger
