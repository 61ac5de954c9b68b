#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: plain lines and warnings. Warnings always go to stderr; plain lines are for
// developers and reach stderr only once SetLogEcho(true) asks for them. A log file, when one is
// open, receives both. A capture, while active, takes every line instead.
void LogLine(std::string_view line);
void LogWarning(std::string_view line);

// Whether plain lines are printed to stderr too (off by default: a run prints nothing but
// warnings and errors).
void SetLogEcho(bool plainLines);
bool LogEcho();

// Writes every line from now on to `path`, replacing the file (the last run's log). Returns
// false, and keeps no file, when it cannot be opened. CloseLogFile stops writing.
bool OpenLogFile(const std::filesystem::path& path);
void CloseLogFile();

// While alive, log lines are collected here instead of going to stderr, so tests can
// compare the exact lines. Captures nest; the innermost one receives the lines.
class LogCapture {
public:
    struct Entry {
        bool warning;
        std::string text;
        bool operator==(const Entry&) const = default;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return entries_; }
    // The plain lines only, in order.
    std::vector<std::string> Lines() const;
    std::vector<std::string> Warnings() const;
    void Clear() { entries_.clear(); }

private:
    friend void LogLine(std::string_view);
    friend void LogWarning(std::string_view);
    std::vector<Entry> entries_;
    LogCapture* outer_;
};

}  // namespace engine
