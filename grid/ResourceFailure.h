// The failure that ends the construction of a grid or of its title tip when their window class
// cannot be registered.
#pragma once

#include <stdexcept>

namespace grid {

struct ResourceFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace grid
