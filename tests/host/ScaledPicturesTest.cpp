// refhost --scale 2: the projection window, the Sign treaty dialog and a message box come out
// exactly twice the size, laid out as at scale one, with text drawn at the larger size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gdi/Png.h"

namespace {

namespace fs = std::filesystem;

const char* const kPictures[] = {"projection.png", "sign-treaty.png", "break-question.png"};

// Runs a script that takes the three pictures at a scale, in a home folder of its own.
fs::path TakePictures(const fs::path& folder, const std::string& scale)
{
    const fs::path home = folder / ("home-" + scale);
    fs::create_directories(home);
    const fs::path script = folder / "pictures.script";
    std::ofstream(script) << "load-games " << EXAMPLE_GAMES << "\n"
                          << "select-planet 17\n"
                             "command Growthmark\n"
                             "resize-window Grothmark 900 330\n"
                             "screenshot projection.png Grothmark\n"
                             "select-races Vex\n"
                             "queue screenshot sign-treaty.png \"Sign treaty\"\n"
                             "queue click 2\n"
                             "command 51467 \"Sign treaty\"\n"
                             "answer yes\n"
                             "queue screenshot break-question.png\n"
                             "command 51467 \"Break treaty\"\n";
    const std::string command = std::string(REFHOST) + " --home " + home.string() + " --plugins " + PLUGIN_DIR +
                                " --scale " + scale + " " + script.string() + " > " + (folder / "out.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return home;
}

} // namespace

TEST(ScaledPictures, AtTwiceTheScaleEachPictureIsTwiceTheSizeWithTheSameLayoutAndSharperText)
{
    const fs::path folder = fs::temp_directory_path() / ("refhost-scaled-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path plainHome = TakePictures(folder, "1");
    const fs::path doubleHome = TakePictures(folder, "2");
    for (const char* name : kPictures) {
        platform::Surface plain, twice;
        ASSERT_TRUE(platform::ReadPng((plainHome / name).c_str(), plain)) << name;
        ASSERT_TRUE(platform::ReadPng((doubleHome / name).c_str(), twice)) << name;
        EXPECT_EQ(plain.scale.Quarters(), 4) << name;
        EXPECT_EQ(twice.scale.Quarters(), 8) << name << ": the density says the scale";
        ASSERT_EQ(twice.width, 2 * plain.width) << name;
        ASSERT_EQ(twice.height, 2 * plain.height) << name;
        // Reduced by two, the picture is the one at scale one wherever the block of four is one
        // colour: lines, borders, fills and edges. Blocks of more colours are text, whose glyph
        // edges fall inside them: drawn at the larger size, not doubled.
        int same = 0, blocks = 0, textBlocks = 0, misplaced = 0;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x) {
                const uint32_t a = twice.Row(2 * y)[2 * x], b = twice.Row(2 * y)[2 * x + 1];
                const uint32_t c = twice.Row(2 * y + 1)[2 * x], d = twice.Row(2 * y + 1)[2 * x + 1];
                ++blocks;
                if (a != b || a != c || a != d)
                    ++textBlocks;
                else if (a == plain.Row(y)[x])
                    ++same;
                else
                    ++misplaced;
            }
        EXPECT_GT(textBlocks, 100) << name;
        EXPECT_GT(same, blocks * 9 / 10) << name;
        // A uniform block of another colour than at scale one is a pixel of text at one scale
        // only, never a line or edge out of place: those are few.
        EXPECT_LT(misplaced, blocks / 20) << name;
        // The frame's edges, the first and last rows and columns, match exactly.
        for (int x = 0; x < plain.width; ++x) {
            EXPECT_EQ(twice.Row(0)[2 * x], plain.Row(0)[x]) << name << " top at " << x;
            EXPECT_EQ(twice.Row(twice.height - 1)[2 * x], plain.Row(plain.height - 1)[x]) << name << " bottom at " << x;
        }
        for (int y = 0; y < plain.height; ++y) {
            EXPECT_EQ(twice.Row(2 * y)[0], plain.Row(y)[0]) << name << " left at " << y;
            EXPECT_EQ(twice.Row(2 * y)[twice.width - 1], plain.Row(y)[plain.width - 1]) << name << " right at " << y;
        }
    }
    fs::remove_all(folder);
}
