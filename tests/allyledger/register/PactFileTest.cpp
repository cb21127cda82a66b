/*
 * Tests how the pact register reads and writes its text file. Owner lines start with '@', and each
 * pact line gives a race, a first turn, a last turn and conditions. Load adds what it reads to the
 * register, and Save writes CR LF blocks, one per owner. Each test gets a fresh mkdtemp folder,
 * which TearDown removes. LoadBytes writes bytes to that folder, loads them into a new register
 * and returns its dump: sorted rows of owner, race, first turn, last turn and conditions.
 * FailingFileSystem is passed to Save to make one file call fail. The last tests put two registers
 * on one file to show that each save takes in what the other wrote.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "RegisterDump.h"
#include "allyledger/register/AtomicFile.h"
#include "allyledger/register/PactRegister.h"

namespace {

namespace fs = std::filesystem;
using allyledger::pacts::testing::DumpRegister;
using allyledger::pacts::testing::Row;
using Rows = std::vector<Row>;

constexpr const char* kOwner = "Alpha/Zorg";

// Opens the file in binary mode, so CR LF comes back exactly as written.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Binary mode, so "\n" is written as one byte and never turned into CR LF.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder per test, removed afterwards.
class PactFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "pactfile.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The default name is the register file's name, the one that Save and the leftover-file checks
    // expect.
    fs::path File(const char* name = "Allyledger.ini") const { return m_folder / name; }

    // A new register on each call, so the rows come only from these bytes.
    Rows LoadBytes(const std::string& bytes)
    {
        WriteBytes(File(), bytes);
        CPactRegister reg;
        reg.Load(File().c_str());
        return DumpRegister(reg);
    }

    // Sorted so the comparison does not depend on directory order; the tests use this to show that
    // no leftover file remains beside the register file.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

// Each case is one pact line under owner O. Outer white space is trimmed, and a line with fewer
// than three fields gives no row. A row with only owner and race is a race that the register keeps
// without a period, as with a first turn after the last.
TEST_F(PactFile, PactLinesReadAsTheNumberRulesSay)
{
    struct Case {
        const char* line;
        Rows rows;
    } cases[] = {
        {"  Krell,10,20,N/T  ", {{"O", "Krell", "10", "20", "N/T"}}},
        {"\tKrell,10,20,N/T\v\f", {{"O", "Krell", "10", "20", "N/T"}}},
        {"Krell,10,20,", {{"O", "Krell", "10", "20", ""}}},
        {"Krell,10,20", {{"O", "Krell", "10", "20", ""}}},
        {"Krell,10", {}},
        {"Krell", {}},
        {"Krell, 10, 20, N/T", {{"O", "Krell", "10", "20", " N/T"}}},
        {"Krell,10;20,N/T", {{"O", "Krell", "10", "20", "N/T"}}},
        {"Krell,x,y,z", {{"O", "Krell", "0", "0", "y,z"}}},
        {"Krell,,,", {{"O", "Krell", "0", "0", ""}}},
        {",10,20,A", {{"O", "", "10", "20", "A"}}},
        {"Krell,+7,\t8,A", {{"O", "Krell", "7", "8", "A"}}},
        {"Krell,10,20,A,B", {{"O", "Krell", "10", "20", "A,B"}}},
        {"Krell,10,20x,A", {{"O", "Krell", "10", "20", "x,A"}}},
        {"Krell,0x10,5,", {{"O", "Krell", "0", "10", "5,"}}},
        {"Krell,- 3,5,", {{"O", "Krell", "0", "3", "5,"}}},
        {"Krell,20,10,A", {{"O", "Krell"}}},
        {"Krell,12abc,5", {{"O", "Krell"}}},
        {"Krell,-5,-1,A", {{"O", "Krell", "4294967291", "4294967295", "A"}}},
        {"Krell,99999999999,99999999999,", {{"O", "Krell", "2147483647", "2147483647", ""}}},
        {"Krell,-99999999999,-99999999999,", {{"O", "Krell", "2147483648", "2147483648", ""}}},
        {"Krell,4294967295,4294967295,", {{"O", "Krell", "2147483647", "2147483647", ""}}},
        {"Krell,123456789,2147483647,", {{"O", "Krell", "123456789", "2147483647", ""}}},
        {"Krell,0000000000012,-2147483648,", {{"O", "Krell", "12", "2147483648", ""}}},
        {"Krell,2147483648,1,", {{"O", "Krell"}}},
        {"Kr ell ,1,2, c d ", {{"O", "Kr ell ", "1", "2", " c d"}}},
        {"Kr\rell,1,2,a\rb", {{"O", "Kr\rell", "1", "2", "a\rb"}}},
        {"\xC0\xE1,1,2,\xE2", {{"O", "\xC0\xE1", "1", "2", "\xE2"}}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        // Every line is tried twice, once ending in CR LF and once as the file's last bytes with
        // no line end, and the result must be the same.
        EXPECT_EQ(LoadBytes(std::string("@O\r\n") + c.line + "\r\n"), c.rows) << '"' << c.line << '"';
        EXPECT_EQ(LoadBytes(std::string("@O\n") + c.line), c.rows) << '"' << c.line << "\" without a line end";
    }
}

TEST_F(PactFile, AZeroByteEndsTheLineText)
{
    // Subtracting 1 from sizeof drops only the literal's final zero; building the string from a
    // plain char pointer would stop at the first inner zero. "Krell,1" keeps two fields and gives
    // no row, and "B\0C" keeps only "B".
    static constexpr char kText[] = "@O\nKrell,1\0,2,A\nVex,3,4,B\0C\n";
    EXPECT_EQ(LoadBytes(std::string(kText, sizeof kText - 1)),
              (Rows{{"O", "Vex", "3", "4", "B"}}));
}

TEST_F(PactFile, OwnerLinesDecideWhoseThePactLinesAre)
{
    struct Case {
        const char* behaviour;
        const char* text;
        Rows rows;
    } cases[] = {
        {"lines before the first owner line are skipped", "Krell,1,2,A\n@O\nVex,3,4,\n", {{"O", "Vex", "3", "4", ""}}},
        {"a bare @ sets an empty owner, whose lines are skipped", "@O\nKrell,1,2,\n@\nVex,3,4,\n@P\nZorn,5,6,\n",
         {{"O", "Krell", "1", "2", ""}, {"P", "Zorn", "5", "6", ""}}},
        {"an owner key keeps inner white space, not outer", "  @ Alpha/Zorg \t\r\nKrell,1,2,\n",
         {{" Alpha/Zorg", "Krell", "1", "2", ""}}},
        {"an owner line without pact lines creates nothing", "@O\n\n@P\nKrell,1,2,\n", {{"P", "Krell", "1", "2", ""}}},
        {"two blocks of one owner add up through Insert", "@O\nKrell,10,20,A\n@P\nVex,1,2,\n@O\nKrell,15,25,B\nZorn,1,1,\n",
         {{"O", "Krell", "10", "14", "A"}, {"O", "Krell", "15", "25", "B"}, {"O", "Zorn", "1", "1", ""}, {"P", "Vex", "1", "2", ""}}},
        {"a race's lines need not be together", "@O\nKrell,1,2,\nVex,1,2,\nKrell,5,6,\n",
         {{"O", "Krell", "1", "2", ""}, {"O", "Krell", "5", "6", ""}, {"O", "Vex", "1", "2", ""}}},
        {"an empty file is an empty register", "", {}},
        {"a line of only white space is skipped", "@O\n \t \r\nKrell,1,2,\n", {{"O", "Krell", "1", "2", ""}}},
    };
    // In the case with two blocks for owner O, Krell 15–25 overlaps Krell 10–20, so the earlier
    // period is cut to end at 14, the turn before the new one starts.
    for (const auto& c : cases)
        EXPECT_EQ(LoadBytes(c.text), c.rows) << c.behaviour;
}

TEST_F(PactFile, LoadAddsToTheRegisterAndAnUnreadableFileChangesNothing)
{
    using State = CPactRegister::FileState;
    CPactRegister reg;
    reg.AddPact(kOwner, "Krell", 10, 20, "A");
    // A missing file, and one under a missing folder, both read as Missing and leave the register
    // as it was.
    EXPECT_EQ(reg.Load(File("missing.ini").c_str()), State::Missing);
    EXPECT_EQ(reg.Load((m_folder / "no folder" / "Allyledger.ini").c_str()), State::Missing);
    // Something is there, but it cannot be read as a file.
    EXPECT_EQ(reg.Load(m_folder.c_str()), State::Unreadable);
    EXPECT_EQ(DumpRegister(reg), (Rows{{kOwner, "Krell", "10", "20", "A"}}));
    WriteBytes(File(), "@Alpha/Zorg\r\nKrell,21,30,B\r\n\r\n");
    // A successful Load adds to the pacts already held. Krell 21–30 does not overlap 10–20, so
    // both stay, and the trailing blank line adds nothing.
    EXPECT_EQ(reg.Load(File().c_str()), State::Read);
    EXPECT_EQ(DumpRegister(reg), (Rows{{kOwner, "Krell", "10", "20", "A"}, {kOwner, "Krell", "21", "30", "B"}}));

    CPactRegister empty;
    EXPECT_EQ(empty.Load(m_folder.c_str()), State::Unreadable);
    EXPECT_TRUE(DumpRegister(empty).empty());
}

// A file is read in pieces of some kilobytes: lines that cross from one piece into the next,
// and a line longer than a piece, come back whole, whether the register was empty or not.
TEST_F(PactFile, ALargeFileLoadsWholeAcrossItsReadPieces)
{
    CPactRegister expected;
    expected.AddPact("Before/Us", "Krell", 1, 2, "");
    std::string bytes;
    for (int owner = 0; owner < 40; ++owner) {
        const std::string key = "Game" + std::to_string(owner) + "/Us";
        bytes += "@" + key + (owner % 2 ? "\n" : "\r\n");
        for (int line = 0; line < 200; ++line) {
            const std::string race = "Race" + std::to_string(line % 7);
            // Even owners end their owner line with CR LF and odd ones with LF. Owner 17's fourth
            // line carries 150000 conditions, longer than a read piece. The last pact has no line
            // end.
            const std::string conditions = owner == 17 && line == 3 ? std::string(150000, 'N') : std::string(line % 3, 'T');
            bytes += race + "," + std::to_string(line * 10) + "," + std::to_string(line * 10 + 5) + "," + conditions + "\r\n";
            expected.AddPact(key.c_str(), race.c_str(), line * 10, line * 10 + 5, conditions.c_str());
        }
    }
    bytes += "@Last/Us\r\nVex,1,2,N";
    expected.AddPact("Last/Us", "Vex", 1, 2, "N");
    // The file is larger than 250000 bytes, so it must be read in more than one piece.
    ASSERT_GT(bytes.size(), 250000u);
    WriteBytes(File(), bytes);

    CPactRegister empty;
    empty.Load(File().c_str());
    CPactRegister holding;
    holding.AddPact("Before/Us", "Krell", 1, 2, "");
    holding.Load(File().c_str());
    EXPECT_EQ(DumpRegister(holding), DumpRegister(expected));
    Rows withoutFirst = DumpRegister(expected);
    withoutFirst.erase(withoutFirst.begin());
    // Before/Us sorts first in the dump, so erasing the first expected row gives what a register
    // that was empty loads.
    EXPECT_EQ(DumpRegister(empty), withoutFirst);
}

TEST_F(PactFile, SaveWritesOwnerBlocksWithCrLf)
{
    CPactRegister reg;
    reg.AddPact(kOwner, "Krell", 10, 20, "N/T");
    reg.AddPact(kOwner, "Krell", 25, 30, "");
    reg.AddPact(kOwner, "Vex", 5, 15, "");
    // Empty (first turn 5 after last turn 1) gets no line, and neither does Gamma/None's only
    // pact, yet Gamma/None still gets its owner line and blank line. Beta's negative turns are
    // written as they are.
    reg.AddPact(kOwner, "Empty", 5, 1, "");
    reg.AddPact("Beta/Vex", "Krell", -6, -1, "X");
    reg.AddPact("Gamma/None", "Nobody", 2, 1, "");
    reg.Save(File().c_str());
    EXPECT_EQ(ReadBytes(File()), "@Alpha/Zorg\r\nKrell,10,20,N/T\r\nKrell,25,30,\r\nVex,5,15,\r\n\r\n"
                                 "@Beta/Vex\r\nKrell,-6,-1,X\r\n\r\n"
                                 "@Gamma/None\r\n\r\n");
    // Only the register file is left, so nothing else remains after a save.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Allyledger.ini"}));
}

TEST_F(PactFile, SavingARegisterWithoutOwnersLeavesTheFileAlone)
{
    CPactRegister reg;
    // BreakPact on an empty register leaves it without owners, so neither save creates or
    // overwrites the file.
    reg.BreakPact(kOwner, "Krell", 10);
    reg.Save(File().c_str());
    EXPECT_FALSE(fs::exists(File()));
    WriteBytes(File(), "@Old\r\nKrell,1,2,\r\n\r\n");
    reg.Save(File().c_str());
    EXPECT_EQ(ReadBytes(File()), "@Old\r\nKrell,1,2,\r\n\r\n");
}

TEST_F(PactFile, ASavedRegisterLoadsBackTheSame)
{
    CPactRegister reg;
    // The races include a non-ASCII name, one with an inner space and an empty one. The turns go
    // below zero, so the round trip covers those cases.
    const char* races[] = {"Krell", "Vex", "\xC0\xE1", "Kr ell", ""};
    for (int owner = 0; owner < 5; ++owner)
        for (int race = 0; race < 5; ++race)
            for (int period = 0; period < 4; ++period)
                reg.AddPact(("Game" + std::to_string(owner) + "/Own").c_str(), races[race], period * 10 - 15,
                            period * 10 - 8 + race, period % 2 ? "N/T" : "");
    reg.AddPact("Top", "Krell", -10, -1, "A b");
    reg.Save(File().c_str());
    const std::string bytes = ReadBytes(File());

    CPactRegister loaded;
    loaded.Load(File().c_str());
    EXPECT_EQ(DumpRegister(loaded), DumpRegister(reg));
    loaded.Save(File().c_str());
    // Saving the reloaded register must give the same bytes, not just the same rows.
    EXPECT_EQ(ReadBytes(File()), bytes);
}

TEST_F(PactFile, ReadingBackLosesOnlyWhatTheFileCannotHold)
{
    CPactRegister reg;
    reg.AddPact("Empty owner", "Krell", 2, 1, "");
    reg.AddPact(kOwner, "Empty race", 2, 1, "");
    reg.AddPact(kOwner, " Krell", 1, 2, "N ");
    reg.AddPact(kOwner, "Kr,ell", 1, 2, "");
    reg.Save(File().c_str());
    CPactRegister loaded;
    loaded.Load(File().c_str());
    // The trimmed race " Krell" and conditions "N " lose their outer space. Kr,ell's comma splits
    // its line, so the race reads as Kr and the rest shifts into the numbers and the conditions.
    // The pacts under Empty owner and Empty race are never written, so neither comes back.
    EXPECT_EQ(DumpRegister(loaded), (Rows{{kOwner, "Krell", "1", "2", "N"}, {kOwner, "Kr", "0", "0", "ll,1,2,"}}));
}

TEST_F(PactFile, ASaveThatCannotCreateItsFileChangesNothing)
{
    WriteBytes(File("regular"), "not a folder");
    CPactRegister reg;
    reg.AddPact(kOwner, "Krell", 1, 2, "");
    // The first path's parent is a regular file and the second's parent does not exist, so neither
    // save can create its file.
    const fs::path underFile = File("regular") / "Allyledger.ini";
    const fs::path underMissing = m_folder / "missing" / "Allyledger.ini";
    reg.Save(underFile.c_str());
    reg.Save(underMissing.c_str());
    EXPECT_EQ(ReadBytes(File("regular")), "not a folder");
    // Neither save left anything behind, and "regular" is untouched.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"regular"}));
}

TEST_F(PactFile, ASaveOverAFolderFailsAndRemovesItsTemporary)
{
    // The target name is a non-empty folder, so the save cannot replace it.
    fs::create_directories(File() / "inside");
    CPactRegister reg;
    reg.AddPact(kOwner, "Krell", 1, 2, "");
    reg.Save(File().c_str());
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
    // The only entry is the folder, so the failed save left no other file in the folder.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Allyledger.ini"}));
}

// File system calls that fail at a chosen point, after doing part of the work for real.
class FailingFileSystem : public allyledger::pacts::FileSystem {
public:
    enum class Failure { WriteHalfWay, Sync, Close, Rename };
    explicit FailingFileSystem(Failure failure) : m_failure(failure) {}

    // With WriteHalfWay, the first call really writes half of the bytes asked for and returns that
    // short count, and every later call fails with ENOSPC. m_written records what reached the
    // file.
    ssize_t Write(int fd, const void* data, size_t size) override
    {
        if (m_failure != Failure::WriteHalfWay)
            return FileSystem::Write(fd, data, size);
        if (m_written > 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = FileSystem::Write(fd, data, size / 2);
        m_written += written;
        return written;
    }
    // Close really closes the descriptor before it reports EIO, so the failure comes after the
    // data is on disk. Sync and Rename fail without calling through.
    int Sync(int fd) override { return fails(Failure::Sync, EIO) ? -1 : FileSystem::Sync(fd); }
    int Close(int fd) override
    {
        const int closed = FileSystem::Close(fd);
        return fails(Failure::Close, EIO) ? -1 : closed;
    }
    int Rename(const char* from, const char* to) override
    {
        return fails(Failure::Rename, EXDEV) ? -1 : FileSystem::Rename(from, to);
    }

    ssize_t m_written = 0;

private:
    // errno is set only for the chosen failure, and Save's message is taken from that errno.
    bool fails(Failure failure, int error) const
    {
        if (m_failure != failure)
            return false;
        errno = error;
        return true;
    }
    Failure m_failure;
};

TEST_F(PactFile, AFailedSaveLeavesTheOldFileByteForByte)
{
    const std::string old = "@Alpha/Zorg\r\nKrell,1,2,\r\n\r\n";
    CPactRegister reg;
    for (int race = 0; race < 100; ++race)
        reg.AddPact(kOwner, ("Race" + std::to_string(race)).c_str(), 10, 20, "N/T");

    using Failure = FailingFileSystem::Failure;
    // Each failure starts from the same old file and must leave it unchanged, with only the
    // register file in the folder.
    for (Failure failure : {Failure::WriteHalfWay, Failure::Sync, Failure::Close, Failure::Rename}) {
        WriteBytes(File(), old);
        FailingFileSystem failing(failure);
        reg.Save(File().c_str(), failing);
        EXPECT_EQ(ReadBytes(File()), old) << "failure " << int(failure);
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Allyledger.ini"})) << "failure " << int(failure);
        if (failure == Failure::WriteHalfWay) {
            EXPECT_GT(failing.m_written, 0) << "the write stopped half way, not before it began";
        }
    }

    // A save without the failing file system does change the file, so the checks above are not
    // passing because nothing could be written.
    reg.Save(File().c_str());
    EXPECT_NE(ReadBytes(File()), old);
}

TEST_F(PactFile, ASaveKeepsTheOldFilesPermissions)
{
    WriteBytes(File(), "old");
    ASSERT_EQ(::chmod(File().c_str(), 0640), 0);
    CPactRegister reg;
    reg.AddPact(kOwner, "Krell", 1, 2, "");
    reg.Save(File().c_str());
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    // The saved file keeps the old file's mode bits, 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(File()), "@Alpha/Zorg\r\nKrell,1,2,\r\n\r\n");
}

// Two hosts started in one folder each read the file once and save it after every command: each
// save takes in what the other saved meanwhile, so that no pact is lost, whatever the order.
TEST_F(PactFile, TwoRegistersOnOneFileKeepEachOthersChanges)
{
    // The run is made twice: once from no file, and once from a file that already holds Krell and
    // Oomi.
    for (const bool fileAtStart : {false, true}) {
        fs::remove(File());
        if (fileAtStart)
            WriteBytes(File(), "@Alpha/Zorg\r\nKrell,1,30,\r\nOomi,1,30,N\r\n\r\n");
        CPactRegister first, second;
        first.Load(File().c_str());
        second.Load(File().c_str());

        first.AddPact(kOwner, "Vex", 5, 15, "");
        // Save returns an optional message, which is empty on success; EXPECT_FALSE therefore
        // means the save succeeded.
        EXPECT_FALSE(first.Save(File().c_str()));
        second.AddPact(kOwner, "Blue Moon", 3, 9, "T");
        second.BreakPact(kOwner, "Krell", 10);
        EXPECT_FALSE(second.Save(File().c_str()));
        first.AddPact("Beta/Zorg", "Vex", 2, 4, "");
        first.RemoveExpired(kOwner, 12);
        // first's expiry at turn 12 also removes Blue Moon (ending at 9), which only second saved,
        // and the broken Krell pact.
        EXPECT_FALSE(first.Save(File().c_str()));

        // The later save's changes are made over the earlier one's: the expiry drops the pacts
        // that ended before turn 12, the other register's included.
        Rows expected = {{kOwner, "Vex", "5", "15", ""}, {"Beta/Zorg", "Vex", "2", "4", ""}};
        if (fileAtStart)
            expected = {{kOwner, "Oomi", "1", "30", "N"}, {kOwner, "Vex", "5", "15", ""}, {"Beta/Zorg", "Vex", "2", "4", ""}};
        CPactRegister reread;
        reread.Load(File().c_str());
        EXPECT_EQ(DumpRegister(reread), expected) << "file at start: " << fileAtStart;
        // The register that saved last holds what the file holds.
        EXPECT_EQ(DumpRegister(first, allyledger::pacts::testing::Empties::Drop), expected);
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Allyledger.ini"}));
    }
}

// A save that fails says why, and the changes it could not write stay noted: the next save
// writes them, also over what another register saved meanwhile.
TEST_F(PactFile, AFailedSaveSaysWhyAndItsChangesReachTheNextSave)
{
    CPactRegister first, second;
    first.Load(File().c_str());
    second.Load(File().c_str());
    first.AddPact(kOwner, "Vex", 5, 15, "");
    FailingFileSystem full(FailingFileSystem::Failure::WriteHalfWay);
    // The message is the system text for the errno that the failing call set.
    EXPECT_EQ(first.Save(File().c_str(), full), std::optional<std::string>("No space left on device"));
    FailingFileSystem renameFails(FailingFileSystem::Failure::Rename);
    EXPECT_EQ(first.Save(File().c_str(), renameFails), std::optional<std::string>("Invalid cross-device link"));
    // Neither failed save created the file.
    EXPECT_FALSE(fs::exists(File()));

    second.AddPact(kOwner, "Krell", 1, 2, "");
    EXPECT_FALSE(second.Save(File().c_str()));
    // first's Vex, which its two failed saves never wrote, reaches the file here along with
    // second's Krell.
    EXPECT_FALSE(first.Save(File().c_str()));
    CPactRegister reread;
    reread.Load(File().c_str());
    EXPECT_EQ(DumpRegister(reread), (Rows{{kOwner, "Krell", "1", "2", ""}, {kOwner, "Vex", "5", "15", ""}}));

    // A file that another program made unreadable is not replaced: its pacts would be lost.
    second.AddPact(kOwner, "Oomi", 1, 2, "");
    fs::remove(File());
    fs::create_directory(File());
    // The register file was replaced by a folder after second's last read, so Save refuses to
    // write over it and reports why.
    const auto problem = second.Save(File().c_str());
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "it was changed by another program and cannot be read again: Is a directory");
    EXPECT_TRUE(fs::is_directory(File()));
}

} // namespace
