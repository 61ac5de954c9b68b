/*
 * Builds the message before the base exception is constructed, since that takes its text then.
 */
#include "engine/data/DataError.h"

#include <string>

namespace engine {

namespace {
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (std::string_view part : parts) {
        // Skipped parts leave no stray separator: "a", "", "b" gives "a: b".
        if (part.empty()) continue;
        if (!line.empty()) line += ": ";
        line += part;
    }
    return line;
}
}  // namespace

DataError::DataError(std::initializer_list<std::string_view> parts) : std::runtime_error(Join(parts)) {}

}  // namespace engine
