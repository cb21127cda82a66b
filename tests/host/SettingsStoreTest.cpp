/*
 * Checks SettingsStore, a file of name=value lines whose Load and Save return an optional problem
 * text that is empty when they succeed. Names and values with backslashes, line breaks, equals
 * signs or nothing at all come back unchanged, and CRLF line ends are read. A malformed line
 * rejects the whole file with its line number, and a folder at the path is reported. A write that
 * fails partway keeps the old file and leaves no temporary, using the constructor's optional
 * writer in place of the write call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <cerrno>

#include "host/SettingsStore.h"

TEST(SettingsStore, AnyNameAndValueComeBackExactly)
{
    const auto path = (std::filesystem::temp_directory_path() / "settings-store-test.settings").string();
    // Removed first so Load finds no file. ASSERT_FALSE shows that a missing file is not a
    // problem.
    std::filesystem::remove(path);
    const std::pair<std::string, std::string> values[] = {
        {"Allyledger\\DefLen", "10"},
        {"Allyledger\\Conditions\\0\\string", "line one\nline two\r\nC:\\path\\"},
        {"a=b", "=x=\\n"},
        {"empty", ""},
    };
    {
        refhost::SettingsStore store(path);
        ASSERT_FALSE(store.Load());
        for (const auto& [name, value] : values)
            store.Set(name, value);
        ASSERT_FALSE(store.Save());
    }
    refhost::SettingsStore again(path);
    ASSERT_FALSE(again.Load());
    for (const auto& [name, value] : values)
        EXPECT_EQ(again.Get(name), value) << name;
    // Exactly four entries come back, so no escaped separator split an entry or merged two.
    EXPECT_EQ(again.All().size(), std::size(values));
}

TEST(SettingsStore, ALineWithoutEqualsSignIsReportedAndNothingIsTaken)
{
    const auto path = (std::filesystem::temp_directory_path() / "settings-store-bad.settings").string();
    std::ofstream(path) << "good=1\nno separator here\nlater=2\n";
    refhost::SettingsStore store(path);
    const auto problem = store.Load();
    ASSERT_TRUE(problem);
    // ":2:" is where the file names the bad line, the second one.
    EXPECT_NE(problem->find(":2:"), std::string::npos);
    // Not even good=1 from line one is kept.
    EXPECT_TRUE(store.All().empty());
}

TEST(SettingsStore, AStoreThatIsThereButCannotBeReadIsReportedNotTakenAsEmpty)
{
    const auto path = std::filesystem::temp_directory_path() / "settings-store-folder.settings";
    std::filesystem::create_directories(path);
    refhost::SettingsStore store(path.string());
    const auto problem = store.Load();
    // The folder is removed before the assertions, so a failure does not leave it behind.
    std::filesystem::remove_all(path);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("is a folder"), std::string::npos) << *problem;
}

TEST(SettingsStore, LinesEndedWithCarriageReturnAndLineFeedRead)
{
    const auto path = (std::filesystem::temp_directory_path() / "settings-store-crlf.settings").string();
    // Written in binary so the "\r\n" reaches the file. The real carriage return before each line
    // break is dropped, while the escaped "\r" in b's value comes back as a carriage return.
    std::ofstream(path, std::ios::binary) << "a=1\r\nb=two\\r\r\n";
    refhost::SettingsStore store(path);
    ASSERT_FALSE(store.Load());
    EXPECT_EQ(store.Get("a"), "1");
    EXPECT_EQ(store.Get("b"), "two\r");
}

// A disk that fills half way through the file: the old file stays byte for byte and no
// temporary is left beside it.
TEST(SettingsStore, AFullDiskKeepsTheOldFileAndLeavesNoTemporary)
{
    const auto path = (std::filesystem::temp_directory_path() / "settings-store-full.settings").string();
    std::ofstream(path, std::ios::binary) << "old=1\n";
    int calls = 0;
    // The first write stores only half of what it is given, and every later call fails with
    // ENOSPC. Save therefore has to go on after a short write and then report the failure.
    refhost::SettingsStore store(path, [&calls](int fd, const void* data, size_t size) -> ssize_t {
        if (calls++ > 0) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size / 2);
    });
    ASSERT_FALSE(store.Load());
    store.Set("new", std::string(1000, 'x'));
    const auto problem = store.Save();
    ASSERT_TRUE(problem);
    // The problem is the path followed by the system's text for ENOSPC.
    EXPECT_EQ(*problem, path + ": No space left on device");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old=1\n");
    EXPECT_FALSE(std::filesystem::exists(store.TemporaryPath()));
}
