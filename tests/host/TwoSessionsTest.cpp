// Two refhost sessions at their prompts in one home folder, their commands interleaved as two
// people at two screens would give them: every pact either signs reaches the pact file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// Passed to posix_spawn so each session inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A refhost at its prompt, fed through a pipe.
class Session {
public:
    // The child reads its commands from the pipe and writes its standard output, with standard
    // error joined to it, into the output file.
    Session(const fs::path& home, const fs::path& output)
    {
        int channel[2];
        EXPECT_EQ(::pipe(channel), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, channel[0], STDIN_FILENO);
        // The child closes its copy of the write end, so closing the parent's end is enough to
        // give it end of file.
        posix_spawn_file_actions_addclose(&actions, channel[1]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // This dup2 comes after the open in the list, so standard error points at the output file
        // and not at the test's own output.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::string homeText = home.string();
        char* argv[] = {const_cast<char*>(REFHOST), const_cast<char*>("--home"), homeText.data(),
                        const_cast<char*>("--plugins"), const_cast<char*>(PLUGIN_DIR), nullptr};
        EXPECT_EQ(::posix_spawn(&m_pid, REFHOST, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(channel[0]);
        m_input = channel[1];
    }
    ~Session()
    {
        // Closing the input gives the child end of file. waitpid then reaps it, so a session the
        // test never quit does not outlive the test.
        if (m_input >= 0)
            ::close(m_input);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }

    void Send(const std::string& lines)
    {
        const ssize_t written = ::write(m_input, lines.data(), lines.size());
        EXPECT_EQ(written, ssize_t(lines.size()));
    }
    // Ends the session and says how it ended.
    int Quit()
    {
        Send("quit\n");
        ::close(m_input);
        m_input = -1;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
};

// Waits, a bounded time, until the session has made the file that its last command names.
bool appears(const fs::path& file)
{
    // 600 tries of 50 ms each give a session up to 30 seconds.
    for (int tries = 0; tries < 600; ++tries) {
        if (fs::exists(file))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The queue lines are set up before the command that opens the Sign treaty dialog. The screenshot
// afterwards marks that all of them have run.
std::string sign(const std::string& race, const std::string& marker)
{
    return "select-races \"" + race + "\"\nqueue set-text 8004 25\nqueue click 1\ncommand 51467 \"Sign treaty\"\n" +
           "screenshot " + marker + "\n";
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(TwoSessions, PactsSignedInTwoSessionsOnOneHomeAreAllKept)
{
    // mkdtemp gives both sessions one fresh home folder.
    std::string pattern = (fs::temp_directory_path() / "two-sessions.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path home = pattern;
    const std::string games = "load-games " + std::string(EXAMPLE_GAMES) + "\n";
    {
        Session first(home, home / "first.out");
        Session second(home, home / "second.out");
        // Both have read the (missing) pact file before either signs.
        first.Send(games + "screenshot first-ready.png\n");
        second.Send(games + "screenshot second-ready.png\n");
        ASSERT_TRUE(appears(home / "first-ready.png"));
        ASSERT_TRUE(appears(home / "second-ready.png"));
        // Each sign waits for its own marker before the other session signs, so the four signings
        // are strictly interleaved.
        first.Send(sign("Vex", "first-1.png"));
        ASSERT_TRUE(appears(home / "first-1.png"));
        second.Send(sign("Krell", "second-1.png"));
        ASSERT_TRUE(appears(home / "second-1.png"));
        first.Send(sign("Blue Moon", "first-2.png"));
        ASSERT_TRUE(appears(home / "first-2.png"));
        second.Send(sign("Oomi", "second-2.png"));
        ASSERT_TRUE(appears(home / "second-2.png"));
        // A session's output is printed when it does not exit cleanly.
        EXPECT_EQ(first.Quit(), 0) << readFile(home / "first.out");
        EXPECT_EQ(second.Quit(), 0) << readFile(home / "second.out");
    }
    // All four races appear in the order they were signed, with CRLF line ends. Neither session's
    // pacts are lost to the other's write.
    EXPECT_EQ(readFile(home / "PLUGINS" / "Allyledger.ini"),
              "@Nova/Reds\r\nVex,10,25,\r\nKrell,10,25,\r\nBlue Moon,10,25,\r\nOomi,10,25,\r\n\r\n");
    fs::remove_all(home);
}
