/*
 * Sends each line either to the innermost live capture or, through Emit, to stderr and the open
 * file, never both. The routing state is file-wide, and captures form a stack linked through
 * outer_.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* activeCapture = nullptr;
bool echoPlainLines = false;
std::FILE* logFile = nullptr;

void Write(std::FILE* to, bool warning, std::string_view line) {
    // A string_view need not end in a zero byte, so its length is passed as the int precision that
    // %.*s expects.
    std::fprintf(to, "%s%.*s\n", warning ? "warning: " : "", static_cast<int>(line.size()), line.data());
}

void Emit(bool warning, std::string_view line) {
    if (warning || echoPlainLines) Write(stderr, warning, line);
    if (logFile) {
        Write(logFile, warning, line);
        // A crash should not take the last lines with it; the log is small.
        std::fflush(logFile);
    }
}
}  // namespace

void SetLogEcho(bool plainLines) { echoPlainLines = plainLines; }
bool LogEcho() { return echoPlainLines; }

bool OpenLogFile(const std::filesystem::path& path) {
    // Closing first keeps an earlier handle from leaking when logFile is overwritten.
    CloseLogFile();
    logFile = std::fopen(path.c_str(), "w");
    return logFile != nullptr;
}

void CloseLogFile() {
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
}

LogCapture::LogCapture() : outer_(activeCapture) { activeCapture = this; }
// Captures must end in reverse order of creation: with A then B alive, ending A first sets
// activeCapture to null, and ending B then restores a pointer to the dead A.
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
        Emit(false, line);
}

void LogWarning(std::string_view line) {
    if (activeCapture)
        activeCapture->entries_.push_back({true, std::string(line)});
    else
        Emit(true, line);
}

}  // namespace engine
