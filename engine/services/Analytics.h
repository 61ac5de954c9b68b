#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Database.h"

namespace engine {

enum class ProgressionStatus { Start, Fail, Complete };

// "start", "fail" or "complete": the form stored in the queue and shown when it is listed.
std::string_view StatusName(ProgressionStatus status);

// Progression events in a durable queue in the game's database. Nothing is sent anywhere: the
// queue is the record, listed from the command line.
class Analytics {
public:
    struct Event {
        ProgressionStatus status;
        std::string label;
        bool operator==(const Event&) const = default;
    };

    explicit Analytics(Database& database) : database_(database) {}

    // A local queue has nothing to wait for, so events are kept whether or not this was called;
    // the flag only shows that the game started the service.
    void Initialize() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }

    // On disk when it returns, or kept for the database's Flush when the file cannot be written
    // just then.
    void ProgressionEvent(ProgressionStatus status, std::string_view label);
    // Every event in the file, oldest first.
    std::vector<Event> Events() const;

private:
    Database& database_;
    bool initialized_ = false;
};

}  // namespace engine
