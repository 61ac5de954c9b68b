#pragma once
#include <stdexcept>
#include <string>

namespace app {

// A problem with what the user gave us (a flag, a level file, the data folder): the program
// prints the message on one line and exits with status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace app
