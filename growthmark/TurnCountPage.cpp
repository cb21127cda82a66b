#include "TurnCountPage.h"

#include "TurnCountSetting.h"
#include "platform/framework/FrameworkIds.h"
#include "resources/growthmark/GrowthmarkResources.h"

using growthmark::resources::kTurnCountEdit;
using growthmark::resources::kTurnCountSpin;

CTurnCountPage::CTurnCountPage() : CDialog(growthmark::resources::kSettingsDialog)
{
    BindCommand(kTurnCountEdit, EN_KILLFOCUS, &CTurnCountPage::OnFieldKillFocus);
}

BOOL CTurnCountPage::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    if (m_spin.GetSafeHwnd())
        m_spin.SetRange(short(growthmark::kArrowsLowest), short(growthmark::kArrowsHighest));
    return result;
}

// A number that fails its check does not stay in the page's value, so OK stores the last number
// that was accepted.
void CTurnCountPage::DoDataExchange(CDataExchange* pDX)
{
    // A failed check leaves through an exception.
    struct Checking {
        bool& flag;
        explicit Checking(bool& f) : flag(f) { flag = true; }
        ~Checking() { flag = false; }
    } checking(m_checking);
    DDX_Control(pDX, kTurnCountSpin, m_spin);
    DDX_Text(pDX, kTurnCountEdit, m_turns);
    DDV_MinMaxUInt(pDX, m_turns, growthmark::kFieldLowest, growthmark::kFieldHighest);
}

// The field is checked once each time it loses the focus. Not again while a check runs: its
// message box takes the focus from the field, and that is no new leaving. Not when the focus goes
// to the buttons of the dialog the page is placed in: Cancel throws the value away, so a wrong one
// must not keep the user from it, and OK and Apply check every page themselves.
void CTurnCountPage::OnFieldKillFocus()
{
    if (m_checking)
        return;
    const HWND to = ::GetFocus();
    const int id = to && !::IsChild(m_hWnd, to) ? ::GetDlgCtrlID(to) : 0;
    if (id == IDOK || id == IDCANCEL || id == ID_APPLY_NOW)
        return;
    UpdateData(TRUE);
}
