#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: plain lines and warnings, to stderr unless a capture is active.
void LogLine(std::string_view line);
void LogWarning(std::string_view line);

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
