#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "allyledger/register/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// A save killed half way leaves "<file>.<process>.tmp"; the next save removes those of processes
// that are gone, and leaves a living writer's and every other file alone.
TEST(AtomicFile, TheNextWriterRemovesTemporariesOfEndedProcesses)
{
    std::string pattern = (fs::temp_directory_path() / "atomicfile.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path file = folder / "Allyledger.ini";
    const std::string ended = "Allyledger.ini." + std::to_string(endedProcess()) + ".tmp";
    const std::string living = "Allyledger.ini." + std::to_string(::getppid()) + ".tmp";
    const char* others[] = {"Allyledger.ini.x1.tmp", "Other.ini.1.tmp", "Allyledger.ini.1.bak"};
    for (const std::string& name : {ended, living})
        std::ofstream(folder / name) << "half";
    for (const char* name : others)
        std::ofstream(folder / name) << "kept";

    {
        allyledger::pacts::AtomicFileWriter writer(file.c_str());
        writer.Write("new");
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_FALSE(fs::exists(folder / ended));
    EXPECT_TRUE(fs::exists(folder / living));
    for (const char* name : others)
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::exists(file));
    fs::remove_all(folder);
}
