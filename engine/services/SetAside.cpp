/*
 * Renames a file to a free name stamped with the UTC time; Settings::Read calls it for a damaged
 * settings file.
 */
#include "engine/services/SetAside.h"

#include <chrono>
#include <ctime>
#include <string>

namespace engine {

namespace {
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}
}  // namespace

std::filesystem::path SetAside(const std::filesystem::path& file, std::error_code& error) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path aside = base;
    // symlink_status does not follow links, so even a dangling link counts as taken; the second
    // file of one second gets "-2".
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)); ++n) aside = base + "-" + std::to_string(n);
    // Probing a free name may leave "not found" here, which is no failure.
    error.clear();
    fs::rename(file, aside, error);
    return error ? fs::path() : aside;
}

}  // namespace engine
