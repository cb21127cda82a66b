#include "SignTreatyDlg.h"

#include <algorithm>
#include <climits>

#include "NewConditionDlg.h"
#include "Refusal.h"
#include "allyledger/plugin/AllyledgerTexts.h"
#include "allyledger/register/PactNames.h"
#include "hostlink/NumberedEntries.h"
#include "platform/core/Convert.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlState.h"
#include "platform/framework/SpinButtonCtrl.h"
#include "resources/allyledger/AllyledgerResources.h"

using namespace allyledger::resources::sign;

namespace {

constexpr int kHighestTurn = 999;

// A turn that lies a number of turns after another, held within the range of int.
int TurnsLater(int turn, int turns) { return int(std::clamp<long long>((long long)turn + turns, INT_MIN, INT_MAX)); }

CString Decimal(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

int LeadingNumber(const CString& text)
{
    long long value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    return int(value);
}

} // namespace

CSignTreatyDlg::CSignTreatyDlg(CPactRegister& pactRegister, int defaultLength, const CMapStringToString& races, int turn,
                               LPCTSTR conditions, std::function<void()> conditionAdded, CWnd* parent)
    : CDialog(allyledger::resources::kSignTreatyDialog, parent), m_conditions(conditions), m_turn(turn), m_races(races),
      m_register(pactRegister), m_defaultLength(defaultLength), m_conditionAdded(std::move(conditionAdded))
{
    BindCommand(kFrom, EN_KILLFOCUS, &CSignTreatyDlg::OnLeaveFirstTurn);
    BindCommand(kTill, EN_KILLFOCUS, &CSignTreatyDlg::OnLeaveLastTurn);
    BindCommand(kAdd, BN_CLICKED, &CSignTreatyDlg::OnAdd);
}

CSpinButtonCtrl* CSignTreatyDlg::Arrows(int id) const { return static_cast<CSpinButtonCtrl*>(GetDlgItem(id)); }

BOOL CSignTreatyDlg::OnInitDialog()
{
    FillRaces();
    const int proposedTill = TurnsLater(m_turn, m_defaultLength);
    if (CSpinButtonCtrl* from = Arrows(kFromSpin)) {
        from->SetRange32(0, proposedTill);
        from->SetPos32(m_turn);
    }
    m_firstTurn = Decimal(m_turn);
    if (CSpinButtonCtrl* till = Arrows(kTillSpin)) {
        till->SetRange32(m_turn, kHighestTurn);
        till->SetPos32(proposedTill);
    }
    m_lastTurn = Decimal(proposedTill);
    if (!m_conditionList.GetSafeHwnd())
        platform::SubclassControl(m_conditionList, ::GetDlgItem(m_hWnd, kConditions));
    m_conditionList.SetCheckStyle(BS_AUTOCHECKBOX);
    m_register.FillConditionList(m_conditionList);
    return CDialog::OnInitDialog();
}

// The entries "1" to "Count" of the host's answer that are there; the box sorts them.
void CSignTreatyDlg::FillRaces()
{
    auto* box = static_cast<CComboBox*>(GetDlgItem(kRace));
    CString count;
    if (!box || !m_races.Lookup("Count", count))
        return;
    for (const CString& race : hostlink::NumberedEntries(m_races, platform::AtoI(count)))
        box->AddString(race);
}

int CSignTreatyDlg::FirstTurn() const { return LeadingNumber(m_firstTurn); }
int CSignTreatyDlg::LastTurn() const { return LeadingNumber(m_lastTurn); }

void CSignTreatyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kConditions, m_conditionList);
    DDX_CBString(pDX, kRace, m_race);
    CheckRace(pDX);
    DDX_Text(pDX, kFrom, m_firstTurn);
    DDX_Text(pDX, kTill, m_lastTurn);
    CheckTurns(pDX);
    if (pDX->m_bSaveAndValidate)
        m_conditions = m_register.GetTickedConditions(m_conditionList);
    else
        m_register.CheckConditions(m_conditions, m_conditionList);
}

// A race the game names is taken exactly as the game has it, so that the pact, the orders and
// the race table all meet the same race; a name the user typed loses its blanks at both ends.
void CSignTreatyDlg::CheckRace(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    const auto fault = IsOffered(m_race) ? allyledger::pacts::RaceNameFault(m_race)
                                         : allyledger::pacts::TrimRaceName(m_race);
    allyledger::RefuseFault(pDX, fault, allyledger::kRaceMissingText);
}

bool CSignTreatyDlg::IsOffered(const CString& race) const
{
    CString count;
    if (!m_races.Lookup("Count", count))
        return false;
    for (const CString& offered : hostlink::NumberedEntries(m_races, platform::AtoI(count)))
        if (offered == race)
            return true;
    return false;
}

void CSignTreatyDlg::CheckTurns(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate && FirstTurn() > LastTurn())
        allyledger::Refuse(pDX, allyledger::kTurnOrderText);
}

// The first turn is held between 0 and the last turn: a text that is no turn in that range
// takes the last turn, and the last turn may then go no lower than the first.
void CSignTreatyDlg::OnLeaveFirstTurn()
{
    CSpinButtonCtrl* from = Arrows(kFromSpin);
    CSpinButtonCtrl* till = Arrows(kTillSpin);
    if (!from || !till)
        return;
    BOOL invalid = FALSE;
    int first = from->GetPos32(&invalid);
    const int last = till->GetPos32();
    if (invalid) {
        from->SetPos32(last);
        first = last;
    }
    till->SetRange32(first, kHighestTurn);
}

// The mirror of the rule above: the last turn is held between the first turn and 999.
void CSignTreatyDlg::OnLeaveLastTurn()
{
    CSpinButtonCtrl* from = Arrows(kFromSpin);
    CSpinButtonCtrl* till = Arrows(kTillSpin);
    if (!from || !till)
        return;
    BOOL invalid = FALSE;
    const int first = from->GetPos32();
    int last = till->GetPos32(&invalid);
    if (invalid) {
        till->SetPos32(first);
        last = first;
    }
    from->SetRange32(0, last);
}

bool CSignTreatyDlg::IsListed(const CString& mainText)
{
    for (int i = 0; i < m_conditionList.GetCount(); ++i) {
        CString shown;
        m_conditionList.GetText(i, shown);
        if (shown.CompareNoCase(mainText) == 0)
            return true;
    }
    return false;
}

// A new dictionary entry rebuilds the list; the ticks of the moment come back, the new item
// stays unticked. A main text already listed, in whatever case, changes nothing.
void CSignTreatyDlg::OnAdd()
{
    CNewConditionDlg newCondition;
    if (newCondition.DoModal() != IDOK || IsListed(newCondition.m_mainText))
        return;
    m_conditions = m_register.GetTickedConditions(m_conditionList);
    m_register.AddCondition(newCondition.m_abbreviation, newCondition.m_mainText);
    m_register.FillConditionList(m_conditionList);
    m_register.CheckConditions(m_conditions, m_conditionList);
    if (m_conditionAdded)
        m_conditionAdded();
}
