#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* activeCapture = nullptr;

void Write(bool warning, std::string_view line) {
    std::fprintf(stderr, "%s%.*s\n", warning ? "warning: " : "", static_cast<int>(line.size()), line.data());
}
}  // namespace

LogCapture::LogCapture() : outer_(activeCapture) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = outer_; }

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (!e.warning) out.push_back(e.text);
    return out;
}

std::vector<std::string> LogCapture::Warnings() const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.warning) out.push_back(e.text);
    return out;
}

void LogLine(std::string_view line) {
    if (activeCapture)
        activeCapture->entries_.push_back({false, std::string(line)});
    else
        Write(false, line);
}

void LogWarning(std::string_view line) {
    if (activeCapture)
        activeCapture->entries_.push_back({true, std::string(line)});
    else
        Write(true, line);
}

}  // namespace engine
