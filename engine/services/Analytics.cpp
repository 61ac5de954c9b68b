/*
 * Appends progression events to a database table and lists them again in insertion order.
 * StatusName gives the text that is stored, and ParseStatus reverses it by comparing against
 * StatusName's own results, so the spellings live in one place.
 */
#include "engine/services/Analytics.h"

#include "engine/services/Statement.h"
#include "engine/services/StorageError.h"

namespace engine {

namespace {
ProgressionStatus ParseStatus(const std::string& name, const Database& database) {
    // A new status must join this list as well as StatusName's switch, or its stored rows would
    // throw here.
    for (ProgressionStatus status : {ProgressionStatus::Start, ProgressionStatus::Fail, ProgressionStatus::Complete})
        if (StatusName(status) == name) return status;
    // The table's CHECK admits only these names; another one was forced in from outside.
    throw StorageError(database.Name() + ": unknown progression status '" + name + "'");
}
}  // namespace

std::string_view StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Fail: return "fail";
        case ProgressionStatus::Complete: return "complete";
    }
    return "unknown";
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view label) {
    database_.Write({"INSERT INTO progression_events (status, label) VALUES (?1, ?2)",
                     {std::string(StatusName(status)), std::string(label)},
                     std::string(StatusName(status)) + " event " + std::string(label)});
}

std::vector<Analytics::Event> Analytics::Events() const {
    std::vector<Event> events;
    // While the table itself still waits in memory there is nothing to select from, so the list is
    // empty.
    if (!database_.HasTables()) return events;
    Statement select(database_, "SELECT status, label FROM progression_events ORDER BY id");
    while (select.Step()) events.push_back({ParseStatus(select.ColumnText(0), database_), select.ColumnText(1)});
    return events;
}

}  // namespace engine
