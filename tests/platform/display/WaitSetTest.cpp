// The waits a display shares with the program's other descriptors: a readable descriptor runs
// its handler; one that wants to write runs it once writable; a watched connection's own
// deadline wakes the wait before the caller's limit; a limit with nothing ready is a timeout;
// descriptors that are ready together take turns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/display/WaitSet.h"

namespace {

using platform::WaitSet;

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
};

TEST(WaitSet, WakesForWhatEachDescriptorWants)
{
    Pipe pipe;
    WaitSet waits;
    std::string ran;
    waits.Watch(pipe.ends[0], [&] { ran += "read "; });
    EXPECT_EQ(waits.Wait(-1, 0), WaitSet::Woke::Timeout);

    ASSERT_EQ(::write(pipe.ends[1], "x", 1), 1);
    EXPECT_EQ(waits.Wait(-1, -1), WaitSet::Woke::Watched);
    char byte;
    ASSERT_EQ(::read(pipe.ends[0], &byte, 1), 1);

    // A connection with output queued is woken when it can write; one with a deadline, by it.
    waits.Watch(pipe.ends[1], [&] { ran += "write "; });
    waits.Wanting(pipe.ends[1], [] { return WaitSet::Wants{true, -1}; });
    EXPECT_EQ(waits.Wait(-1, -1), WaitSet::Woke::Watched);
    waits.Wanting(pipe.ends[1], [] { return WaitSet::Wants{false, 0}; });
    EXPECT_EQ(waits.Wait(-1, 60000), WaitSet::Woke::Watched) << "the deadline comes before the caller's limit";
    EXPECT_EQ(ran, "read write write ");

    // The program's own input comes first as itself; a descriptor no longer watched runs nothing.
    waits.Watch(pipe.ends[1], {});
    ASSERT_EQ(::write(pipe.ends[1], "x", 1), 1);
    waits.Watch(pipe.ends[0], {});
    EXPECT_EQ(waits.Wait(pipe.ends[0], -1), WaitSet::Woke::Own);
    EXPECT_FALSE(waits.Run(pipe.ends[0]));
    EXPECT_EQ(ran, "read write write ");
}

// A descriptor that is always ready (a client flooding the accessibility bus) keeps no other
// from its turn, whichever of them has the lower number.
TEST(WaitSet, DescriptorsReadyTogetherTakeTurns)
{
    Pipe first, second, third;
    WaitSet waits;
    std::string ran;
    waits.Watch(first.ends[0], [&] { ran += "1"; });
    waits.Watch(second.ends[0], [&] { ran += "2"; });
    waits.Watch(third.ends[0], [&] { ran += "3"; });
    for (const Pipe* pipe : {&first, &second, &third})
        ASSERT_EQ(::write(pipe->ends[1], "x", 1), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(waits.Wait(-1, 0), WaitSet::Woke::Watched);
    EXPECT_EQ(ran, "123123");
    // One ready alone runs every time.
    char byte;
    ASSERT_EQ(::read(first.ends[0], &byte, 1), 1);
    ASSERT_EQ(::read(third.ends[0], &byte, 1), 1);
    ran.clear();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(waits.Wait(-1, 0), WaitSet::Woke::Watched);
    EXPECT_EQ(ran, "222");
}

} // namespace
