// Built without sd-bus: there is no accessibility bus to watch or join.
#include "AccessBus.h"

namespace platform::access {

// Without a bus, no node has a path and no path names a node, so every path a caller builds is
// empty and every lookup finds nothing.
std::string PathOf(const Node&) { return {}; }
std::optional<Node> NodeOfPath(const std::string&) { return std::nullopt; }

// Open yields no status, and Lost reports true, so a caller holding an AccessStatus sees it as
// gone and has no descriptor (-1) to watch.
std::unique_ptr<AccessStatus> AccessStatus::Open() { return nullptr; }
AccessStatus::~AccessStatus() = default;
std::string AccessStatus::BusAddress() { return {}; }
int AccessStatus::Descriptor() const { return -1; }
bool AccessStatus::Process() { return false; }
DisplayBackend::WatchWants AccessStatus::Wants() const { return {}; }
bool AccessStatus::Lost() const { return true; }

// Connect returns no bus on every call, and writes the reason into `problem` where the caller
// passed one.
std::unique_ptr<AccessBus> AccessBus::Connect(const std::string&, std::string* problem)
{
    if (problem)
        *problem = "this build has no accessibility bus";
    return nullptr;
}
AccessBus::~AccessBus() = default;
int AccessBus::Descriptor() const { return -1; }
void AccessBus::Process() {}
DisplayBackend::WatchWants AccessBus::Wants() const { return {}; }
bool AccessBus::Lost() const { return true; }
void AccessBus::Send(const std::vector<AccessEvent>&) {}

} // namespace platform::access
