// The bounds held against other programs through the compositor's pipes, with no compositor: the
// test holds the other program's end of each pipe, and the connection brings only what it is
// told to.
#include <gtest/gtest.h>

#include "platform/display/wayland/WaylandPipes.h"
#include "platform/win/EventLog.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WinApi.h"

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

using platform::EventLog;

namespace {

class QuietConnection : public platform::ServedConnection {
public:
    QuietConnection() { EXPECT_EQ(pipe2(m_fds, O_CLOEXEC), 0); }
    ~QuietConnection() override
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    bool Lost() const override { return false; }
    int Descriptor() const override { return m_fds[0]; }
    // An event of the compositor's comes in (the owner's offer destroyed, for instance).
    void Event() { EXPECT_EQ(write(m_fds[1], "e", 1), 1); }
    bool Dispatch() override
    {
        char event;
        return read(m_fds[0], &event, 1) == 1;
    }
    void Flush() override {}

private:
    int m_fds[2] = {-1, -1};
};

class WaylandPipesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventLog::Instance().Clear();
        platform::MessageQueue::Instance().Reset();
    }
    void TearDown() override { platform::MessageQueue::Instance().Reset(); }

    QuietConnection connection;
    platform::WaitSet waits;
    platform::PipeBounds bounds{200, 1000, 200, 2};
};

// All a reader of the other end gets: what was written before the end was closed.
std::string ReadToEnd(int fd)
{
    std::string got;
    char chunk[65536];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
        got.append(chunk, std::size_t(n));
    return got;
}

} // namespace

TEST_F(WaylandPipesTest, AnotherProgramsTextIsReadWithinTheBounds)
{
    const struct {
        const char* name;
        std::string written;
        bool closes;       // the other program closes its end after writing
        bool ownerStays;   // the offer is still there
        bool quit;         // the person ends the program meanwhile
        bool read;
        const char* logged;
    } cases[] = {
        {"a text to its end", "abc", true, true, false, true, nullptr},
        {"a writer that never ends, to the deadline", "abc", false, true, false, false, "took longer than 200 ms"},
        {"a text past the size limit", std::string(1001, 'x'), true, true, false, false, "more than 1000 bytes"},
        {"an owner gone", "", false, false, false, false, "went away"},
        {"quit during the wait", "", false, true, true, false, "was given up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        platform::WaylandPipes pipes(connection, waits, bounds);
        int kept = -1;
        const auto ask = [&](int fd) {
            EXPECT_EQ(write(fd, c.written.data(), c.written.size()), ssize_t(c.written.size()));
            if (!c.closes)
                kept = dup(fd);
        };
        if (c.quit)
            PostQuitMessage(0);
        // The compositor tells of the owner gone while the wait runs.
        if (!c.ownerStays)
            connection.Event();
        const std::optional<std::string> text = pipes.Read(ask, [&] { return c.ownerStays; }, "a text");
        if (kept >= 0)
            close(kept);
        EXPECT_EQ(text.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(*text, c.written);
        }
        if (c.logged) {
            EXPECT_TRUE(EventLog::Instance().Contains(c.logged));
        }
        EXPECT_FALSE(pipes.Waiting());
    }
}

// A text written for others goes a piece at a time as each pipe takes it: a reader that reads
// gets it whole, one that never reads is given up at the deadline with the program not held up,
// and transfers past the most at once are refused.
TEST_F(WaylandPipesTest, TextsForOthersAreWrittenWithinTheBounds)
{
    platform::WaylandPipes pipes(connection, waits, bounds);
    const auto text = std::make_shared<const std::string>(std::string(300000, 'a') + "end");
    int reader[2], stuck[2], refused[2];
    ASSERT_EQ(pipe2(reader, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(stuck, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(refused, O_CLOEXEC), 0);
    pipes.Send(reader[1], text);
    pipes.Send(stuck[1], text);
    pipes.Send(refused[1], text);
    EXPECT_TRUE(EventLog::Instance().Contains("one was refused"));
    EXPECT_EQ(ReadToEnd(refused[0]), "");

    // The reader reads a piece at a time while the program's waits write the rest.
    fcntl(reader[0], F_SETFL, O_NONBLOCK);
    std::string got;
    char chunk[65536];
    while (got.size() < text->size()) {
        waits.Wait(-1, 50);
        for (ssize_t n; (n = read(reader[0], chunk, sizeof chunk)) > 0;)
            got.append(chunk, std::size_t(n));
    }
    EXPECT_EQ(got, *text);

    // The stuck one's deadline ends its transfer: its reader finds the end after what fit.
    while (!EventLog::Instance().Contains("did not read it in 200 ms"))
        waits.Wait(-1, 50);
    const std::string partial = ReadToEnd(stuck[0]);
    EXPECT_LT(partial.size(), text->size());
    EXPECT_EQ(partial, text->substr(0, partial.size()));
    for (int fd : {reader[0], stuck[0], refused[0]})
        close(fd);
}
