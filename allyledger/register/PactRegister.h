// CPactRegister: every owner key's pacts, the condition dictionary, and the pact file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RacePacts.h"

class CCheckListBox;

namespace allyledger::pacts {
class FileSystem;
}

// Owner keys ("game/own race") map to the CRacePacts that the register owns; the condition
// dictionary maps abbreviations to their main texts. Owner keys and races are compared exactly;
// turns and counts at this interface are signed, the histories store them unsigned. No owner
// or race entry is ever removed, except that RenameOwner moves one.
class CPactRegister : public CObject {
    DECLARE_DYNAMIC(CPactRegister)
public:
    enum class ConditionLines { Omit, Include };
    // What Load found at its path: a file it read, no file, or a file it could not read.
    enum class FileState { Read, Missing, Unreadable };

    CPactRegister() = default;
    ~CPactRegister() override;
    CPactRegister(const CPactRegister&) = delete;
    CPactRegister& operator=(const CPactRegister&) = delete;

    // Pacts. Missing owners or races give 0, "" or no change. AddPact is true when it recorded a
    // period, false when from lies after till.
    bool AddPact(LPCTSTR owner, LPCTSTR race, int from, int till, LPCTSTR conditions);
    int GetExpiry(LPCTSTR owner, LPCTSTR race, int turn) const;
    CString GetConditions(LPCTSTR owner, LPCTSTR race, int turn) const;
    void BreakPact(LPCTSTR owner, LPCTSTR race, int turn);
    void RemoveExpired(LPCTSTR owner, int turn);
    // The pacts of owner that expire within threshold turns of turn, soonest first, one line
    // each; with ConditionLines::Include each is followed by lines naming its conditions.
    void GetExpiryWarnings(LPCTSTR owner, int turn, int threshold, CStringArray& lines,
                           ConditionLines conditionLines) const;
    // Moves the pacts of oldKey to newKey. When newKey already has pacts, the moved periods are
    // inserted into them (race by race, in turn order), so nothing is lost; where they overlap,
    // the moved ones win, as any newly recorded period does.
    void RenameOwner(LPCTSTR oldKey, LPCTSTR newKey);

    // The pact file: Load adds the file's pacts; Save replaces the file as a whole, or leaves
    // it untouched when saving fails or the register holds no owner at all. A file that Load
    // could not read to its end adds nothing.
    //
    // Other processes may share the file (two hosts started in one folder). Once the register
    // has read or written the file, it notes the changes made to it since, and a save that
    // finds the file changed by another process reads it again and makes those changes to what
    // it holds, so that neither side's pacts are lost; where both changed one race's turns, the
    // later save wins, as a later treaty command would. The read, merge and write happen under
    // a lock on the file's folder. Save says why the file was left as it was, or nothing when
    // it was written or there was nothing to write.
    FileState Load(LPCTSTR path);
    std::optional<std::string> Save(LPCTSTR path);
    // Save through the given file system calls (a test's, to make one of them fail).
    std::optional<std::string> Save(LPCTSTR path, allyledger::pacts::FileSystem& fileSystem);

    // Condition dictionary.
    void AddCondition(LPCTSTR abbreviation, LPCTSTR text);
    // Takes the first abbreviation off conditions and returns its main text ("" when unknown).
    CString PopCondition(CString& conditions) const;
    void ExportConditions(CStringArray& abbreviations, CStringArray& texts) const;

    // Check lists of conditions: each item shows a main text and remembers its dictionary entry,
    // wherever a sorting list places it.
    void FillConditionList(CCheckListBox& list) const;
    // Ticks the items of the conditions string and no others.
    void CheckConditions(LPCTSTR conditions, CCheckListBox& list) const;
    // The abbreviations of the ticked items in list order, joined by "/".
    CString GetTickedConditions(CCheckListBox& list) const;

    // Read access for the plug-in's views and for tests.
    const CMapStringToOb& GetOwners() const { return m_owners; }
    const CMapStringToString& GetConditionDictionary() const { return m_conditions; }
    CRacePacts* FindOwner(LPCTSTR owner) const;
    CPact* FindPact(LPCTSTR owner, LPCTSTR race) const;

private:
    class FileReader;

    // A change made since the file was last read or written, to be made again on the file's
    // newer contents when another process changed it meanwhile.
    struct Change {
        enum class Kind { Add, Break, RemoveExpired, Rename } kind;
        CString owner;
        CString race;  // the new key of a Rename
        int from = 0;  // the turn of a Break or RemoveExpired
        int till = 0;
        CString conditions;
    };
    // What identifies the file as it was read or written: a save that finds it otherwise knows
    // that another process replaced or changed it.
    struct FileStamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const char* path);

    CRacePacts& GetOrAddOwner(LPCTSTR owner);
    void DeleteOwners();
    void Note(Change change);
    void Replay(const Change& change);
    // Reads the file's current contents and makes the noted changes to them; the register then
    // holds the result. Why it could not, or nothing.
    std::optional<std::string> MergeWithFile(const char* path);
    void TakeOwnersOf(const CPactRegister& other);
    std::optional<std::string> Write(const char* path, allyledger::pacts::FileSystem& fileSystem) const;

    PactPool m_pacts;
    CMapStringToOb m_owners;
    CMapStringToString m_conditions;
    // The file as last read or written, and its path; none until then, and no changes are
    // noted before. A save to another path has nothing to merge with.
    struct SyncedFile {
        std::string path;
        FileStamp stamp;
    };
    std::optional<SyncedFile> m_synced;
    std::vector<Change> m_changes;
};
