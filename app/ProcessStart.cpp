/*
 * Reads the steady clock once during static initialization and returns that same reading.
 */
#include "app/ProcessStart.h"

namespace app {

namespace {
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point ProcessStart() { return processStart; }

}  // namespace app
