// The connection to the accessibility bus never holds the program up: against a bus that takes
// the connection but never reads or answers, joining, sending and leaving return at once, and
// the loop is given a deadline to wake for. And the paths that name nodes on it.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "AccessTestSupport.h"
#include "DialogTestSupport.h"
#include "platform/access/AccessBus.h"

namespace {

using namespace platform::access;
using namespace dialogtest;

TEST(AccessBusTest, ABusThatNeverAnswersHoldsNothingUp)
{
    // A socket that is listened on and never accepted: the connection is made, nothing is read.
    std::string folder = (std::filesystem::temp_directory_path() / "access-bus.XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/bus";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    std::string problem;
    auto joining = std::async(std::launch::async, [&] { return AccessBus::Connect("unix:path=" + path, &problem); });
    // A hang, not a speed: the connection's own timeouts are 25 s and more.
    ASSERT_EQ(joining.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "joining waited for the bus";
    std::unique_ptr<AccessBus> bus = joining.get();
    if (!bus && problem == "this build has no accessibility bus")
        GTEST_SKIP() << problem;
    ASSERT_TRUE(bus) << problem;

    // Far more than the socket takes: as much as the connection holds waits in it for the loop,
    // and the rest is not sent.
    std::vector<AccessEvent> events(20000, AccessEvent{AccessEvent::Type::NameChanged, Node::Application(), {}, {}, 0,
                                                        std::string(200, 'x')});
    auto sending = std::async(std::launch::async, [&] { bus->Send(events); });
    ASSERT_EQ(sending.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "sending waited for the bus";
    const platform::DisplayBackend::WatchWants wants = bus->Wants();
    EXPECT_GE(wants.milliseconds, 0) << "the loop is given the connection's deadline";
    bus->Process();
    EXPECT_FALSE(bus->Lost());

    // Leaving writes nothing more: what the bus did not read is dropped.
    auto leaving = std::async(std::launch::async, [&] { bus.reset(); });
    ASSERT_EQ(leaving.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "leaving waited for the bus";
    ::close(listener);
    std::filesystem::remove_all(folder);
}

// A node has one path: the same numbers spelt otherwise (a leading zero, a sign, a blank, a
// number past an int) name nothing, so that a client never holds two references to one object.
TEST_F(DialogFixture, EachNodeHasOnePath)
{
    NotificationSink sink;
    sink.Make();
    accesstest::FakeTable table;
    const HWND hwnd = table.Make(sink.m_hWnd);
    const Node cell = Node::CellOf(hwnd, 2, 3);
    const std::string path = PathOf(cell);
    if (path.empty())
        GTEST_SKIP() << "this build has no accessibility bus";
    EXPECT_EQ(NodeOfPath(path), cell);
    EXPECT_EQ(NodeOfPath(PathOf(Node::Of(hwnd))), Node::Of(hwnd));
    const std::string window = path.substr(0, path.rfind('/'));
    for (const std::string& other : {window + "/c02_3", window + "/c2_03", window + "/c+2_3", window + "/c 2_3", window + "/c2_3x",
                                     window + "/c2_-3", window + "/c4294967298_3", window + "/c2", window + "/c2_",
                                     "/org/a11y/atspi/accessible/w0" + window.substr(window.rfind("/w") + 2) + "/c2_3"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(NodeOfPath(other), std::nullopt);
    }
}

} // namespace
