#pragma once
#include <chrono>

namespace app {

// When the program started (taken before main), so start-up times count from (nearly) the launch.
std::chrono::steady_clock::time_point ProcessStart();

}  // namespace app
