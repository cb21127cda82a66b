/*
 * Keeps pacts by owner key and then race, with each owner's CRacePacts created with new and owned
 * by m_owners until DeleteOwners. AddPact, BreakPact, RemoveExpired and RenameOwner change the
 * register and also record a Change through Note, so that Replay can apply them again to a fresh
 * read of the file when saving merges. Lookups go through FindOwner and FindPact and return null,
 * 0 or an empty text when nothing matches. A dictionary of condition abbreviations turns
 * "/"-joined condition strings into texts.
 */
#include "PactRegister.h"

#include <algorithm>
#include <vector>

#include "PactTexts.h"

IMPLEMENT_DYNAMIC(CPactRegister, CObject)

using namespace allyledger::pacts;

CPactRegister::~CPactRegister() { DeleteOwners(); }

void CPactRegister::DeleteOwners()
{
    // The map holds raw pointers, so each is deleted before the entries are dropped; after
    // RemoveAll they could not be reached.
    m_owners.ForEach([](const CString&, CObject* racePacts) { delete racePacts; });
    m_owners.RemoveAll();
}

CRacePacts* CPactRegister::FindOwner(LPCTSTR owner) const
{
    CObject* const* stored = m_owners.PLookup(owner);
    return stored ? static_cast<CRacePacts*>(*stored) : nullptr;
}

CPact* CPactRegister::FindPact(LPCTSTR owner, LPCTSTR race) const
{
    const CRacePacts* racePacts = FindOwner(owner);
    return racePacts ? racePacts->FindPact(race) : nullptr;
}

CRacePacts& CPactRegister::GetOrAddOwner(LPCTSTR owner)
{
    // operator[] adds a null entry for a new owner, which is then filled in place.
    CObject*& stored = m_owners[owner];
    if (!stored)
        stored = new CRacePacts(m_pacts);
    return *static_cast<CRacePacts*>(stored);
}

void CPactRegister::Note(Change change)
{
    // Changes are kept only once m_synced is set (by Load or Save); before that there is no file
    // to merge them into.
    if (m_synced)
        m_changes.push_back(std::move(change));
}

void CPactRegister::Replay(const Change& change)
{
    switch (change.kind) {
    case Change::Kind::Add:
        AddPact(change.owner, change.race, change.from, change.till, change.conditions);
        break;
    case Change::Kind::Break: BreakPact(change.owner, change.race, change.from); break;
    case Change::Kind::RemoveExpired: RemoveExpired(change.owner, change.from); break;
    case Change::Kind::Rename: RenameOwner(change.owner, change.race); break;
    }
}

bool CPactRegister::AddPact(LPCTSTR owner, LPCTSTR race, int from, int till, LPCTSTR conditions)
{
    // One CString serves both the insert and the noted change.
    const CString shared(conditions);
    GetOrAddOwner(owner).GetOrAddPact(race).Insert(DWORD(from), DWORD(till), shared);
    Note({Change::Kind::Add, owner, race, from, till, shared});
    // Unsigned comparison: from 5, till 3 gives false, yet the period is still inserted and noted.
    return DWORD(from) <= DWORD(till);
}

int CPactRegister::GetExpiry(LPCTSTR owner, LPCTSTR race, int turn) const
{
    const CPact* pact = FindPact(owner, race);
    return pact ? int(pact->GetExpiry(DWORD(turn))) : 0;
}

CString CPactRegister::GetConditions(LPCTSTR owner, LPCTSTR race, int turn) const
{
    const CPact* pact = FindPact(owner, race);
    return pact ? pact->GetConditions(DWORD(turn)) : CString();
}

void CPactRegister::BreakPact(LPCTSTR owner, LPCTSTR race, int turn)
{
    // Noted also when this register has no such pact: the file may have one by now.
    Note({Change::Kind::Break, owner, race, turn, 0, CString()});
    // Noted before the lookup, so a later replay against the file can still break it.
    if (CPact* pact = FindPact(owner, race))
        pact->BreakAt(DWORD(turn));
}

void CPactRegister::RemoveExpired(LPCTSTR owner, int turn)
{
    Note({Change::Kind::RemoveExpired, owner, CString(), turn, 0, CString()});
    if (const CRacePacts* racePacts = FindOwner(owner))
        racePacts->ForEach([turn](const CString&, CObject* pact) { static_cast<CPact*>(pact)->RemoveBefore(DWORD(turn)); });
}

void CPactRegister::GetExpiryWarnings(LPCTSTR owner, int turn, int threshold, CStringArray& lines,
                                      ConditionLines conditionLines) const
{
    // Cleared first, so an owner with no pacts leaves the array empty.
    lines.RemoveAll();
    const CRacePacts* racePacts = FindOwner(owner);
    if (!racePacts)
        return;

    struct Warning {
        int left;
        CString line;
        CString conditions;
    };
    std::vector<Warning> warnings;
    racePacts->ForEach([&](const CString& race, CObject* object) {
        const auto* pact = static_cast<const CPact*>(object);
        const int expiry = int(pact->GetExpiry(DWORD(turn)));
        // An expiry of 0 or below gives no warning.
        if (expiry <= 0)
            return;
        // Turns are 32-bit on both sides; the difference wraps as the stored numbers do.
        const int left = int(DWORD(expiry) - DWORD(turn));
        if (left > threshold)
            return;
        // After every warning with the same or fewer turns left, so that equal ones keep the
        // races' order.
        const auto at = std::upper_bound(warnings.begin(), warnings.end(), left,
                                         [](int l, const Warning& w) { return l < w.left; });
        Warning warning{left, CString(), CString()};
        warning.line.Format(kExpiryWarningFormat, race.GetString(), expiry, left);
        if (conditionLines == ConditionLines::Include)
            warning.conditions = pact->GetConditions(DWORD(turn));
        warnings.insert(at, std::move(warning));
    });

    for (Warning& warning : warnings) {
        lines.Add(warning.line);
        if (conditionLines == ConditionLines::Omit)
            continue;
        // A condition the dictionary has no text for is named by its abbreviation, so that no
        // line stands with nothing after its sign; an empty abbreviation names nothing.
        bool named = false;
        // The abbreviation is taken before PopCondition shortens the string. For "a//b", the
        // middle part is empty and is skipped.
        while (!warning.conditions.IsEmpty()) {
            const int separator = warning.conditions.Find(kConditionSeparator);
            const CString abbreviation = separator < 0 ? warning.conditions : warning.conditions.Left(separator);
            const CString text = PopCondition(warning.conditions);
            const CString& shown = text.IsEmpty() ? abbreviation : text;
            if (shown.IsEmpty())
                continue;
            lines.Add(kConditionLinePrefix + shown);
            named = true;
        }
        // Reached when conditions were empty or every part was empty.
        if (!named)
            lines.Add(kNoConditionsLine);
    }
}

void CPactRegister::RenameOwner(LPCTSTR oldKey, LPCTSTR newKey)
{
    // A rename to the same key neither notes a change nor moves anything.
    if (CString(oldKey) == newKey)
        return;
    Note({Change::Kind::Rename, oldKey, newKey, 0, 0, CString()});
    CRacePacts* moved = FindOwner(oldKey);
    if (!moved)
        return;
    // Removed first, so a rename onto an existing owner merges rather than finding itself.
    m_owners.RemoveKey(oldKey);
    CRacePacts* existing = FindOwner(newKey);
    if (!existing) {
        m_owners.SetAt(newKey, moved);
        return;
    }
    // Each period of each race is inserted into the existing owner's pact for that race, and the
    // old record is then deleted.
    moved->ForEach([existing](const CString& race, CObject* object) {
        const auto* pact = static_cast<const CPact*>(object);
        CPact& target = existing->GetOrAddPact(race);
        for (int k = 0; k < pact->GetCount(); ++k) {
            const PactPeriod period = pact->GetPeriod(k);
            target.Insert(period.from, period.till, period.conditions);
        }
    });
    delete moved;
}

// SetAt replaces the text of an abbreviation that is already present.
void CPactRegister::AddCondition(LPCTSTR abbreviation, LPCTSTR text) { m_conditions.SetAt(abbreviation, CString(text)); }

CString CPactRegister::PopCondition(CString& conditions) const
{
    if (conditions.IsEmpty())
        return CString();
    const int separator = conditions.Find(kConditionSeparator);
    const CString abbreviation = separator < 0 ? conditions : conditions.Left(separator);
    // "a/b/c" yields abbreviation "a" and leaves "b/c".
    conditions = separator < 0 ? CString() : conditions.Mid(separator + 1);
    const CString* text = m_conditions.PLookup(abbreviation);
    // An unknown abbreviation gives an empty text, just as an empty stored text would.
    return text ? *text : CString();
}

void CPactRegister::ExportConditions(CStringArray& abbreviations, CStringArray& texts) const
{
    abbreviations.RemoveAll();
    texts.RemoveAll();
    // Both arrays are filled in the same pass, so index k of one matches index k of the other.
    m_conditions.ForEach([&](const CString& abbreviation, const CString& text) {
        abbreviations.Add(abbreviation);
        texts.Add(text);
    });
}
