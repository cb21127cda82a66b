// The Sign treaty dialog: the race, the first and last turn of a new pact and its additional
// conditions, ticked in a list of the condition dictionary.
#pragma once

#include <functional>

#include "allyledger/register/PactRegister.h"
#include "platform/framework/CheckListBox.h"
#include "platform/framework/Dialog.h"

class CSpinButtonCtrl;

class CSignTreatyDlg : public CDialog {
public:
    // The races are the host's answer to "List" "Races"; the default length proposes the last
    // turn; new conditions go into the register's dictionary, and conditionAdded is called
    // right after each one, so that it can be stored whatever becomes of the treaty.
    CSignTreatyDlg(CPactRegister& pactRegister, int defaultLength, const CMapStringToString& races, int turn,
                   LPCTSTR conditions, std::function<void()> conditionAdded = {}, CWnd* parent = nullptr);

    CCheckListBox m_conditionList;
    CString m_race;
    CString m_firstTurn;
    CString m_lastTurn;
    // Abbreviations joined by "/".
    CString m_conditions;
    int m_turn = 0;
    CMapStringToString m_races;

    // The turn fields read as whole numbers: their leading digits, 0 when there are none, and
    // the largest int for more than it holds.
    int FirstTurn() const;
    int LastTurn() const;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillRaces();
    // Storing refuses, with a message, a race the pact file cannot hold and a treaty that ends
    // before it begins; the dialog then stays open.
    void CheckRace(CDataExchange* pDX);
    void CheckTurns(CDataExchange* pDX);
    void OnLeaveFirstTurn();
    void OnLeaveLastTurn();
    void OnAdd();
    bool IsListed(const CString& mainText);
    // Whether the race is one of the game's races as the host listed them.
    bool IsOffered(const CString& race) const;
    CSpinButtonCtrl* Arrows(int id) const;

    CPactRegister& m_register;
    int m_defaultLength = 0;
    std::function<void()> m_conditionAdded;
};
