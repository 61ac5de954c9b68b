/*
 * Checks that progression events come back from the analytics queue in the order sent, that each
 * status maps to its text name, and that the queue and the key-value store persist together. The
 * ordering test works on an in-memory database; the last test closes one Services and opens a
 * second on the same folder, so what it reads must come from disk.
 */
#include "engine/services/Analytics.h"

#include <gtest/gtest.h>

#include "engine/services/Services.h"
#include "services/TempDir.h"

namespace {
using engine::ProgressionStatus;
using Event = engine::Analytics::Event;

TEST(Analytics, ListsEventsInTheOrderTheyWereSent) {
    auto database = engine::Database::InMemory();
    engine::Analytics analytics(database);
    analytics.Initialize();
    analytics.ProgressionEvent(ProgressionStatus::Start, "3");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "3");
    analytics.ProgressionEvent(ProgressionStatus::Start, "3");
    analytics.ProgressionEvent(ProgressionStatus::Complete, "3");
    // Both kinds of quote must come back unchanged. The repeated Start of "3" above shows that
    // equal events stay separate entries.
    analytics.ProgressionEvent(ProgressionStatus::Start, "it's \"4\"");
    EXPECT_EQ(analytics.Events(), (std::vector<Event>{{ProgressionStatus::Start, "3"},
                                                      {ProgressionStatus::Fail, "3"},
                                                      {ProgressionStatus::Start, "3"},
                                                      {ProgressionStatus::Complete, "3"},
                                                      {ProgressionStatus::Start, "it's \"4\""}}));
}

TEST(Analytics, StatusNames) {
    EXPECT_EQ(engine::StatusName(ProgressionStatus::Start), "start");
    EXPECT_EQ(engine::StatusName(ProgressionStatus::Fail), "fail");
    EXPECT_EQ(engine::StatusName(ProgressionStatus::Complete), "complete");
}

// The queue and the store share one file, and both outlive the run that wrote them.
TEST(Analytics, QueueSharesTheStoreFileAndSurvivesReopening) {
    TempDir dir;
    {
        engine::Services services(engine::Database{dir.Path()});
        services.store.SetInt("Level", 2);
        services.analytics.ProgressionEvent(ProgressionStatus::Complete, "1");
    }
    engine::Services services(engine::Database{dir.Path()});
    // The default of 1 differs from the stored 2, so a lost value cannot pass.
    EXPECT_EQ(services.store.GetInt("Level", 1), 2);
    EXPECT_EQ(services.analytics.Events(), (std::vector<Event>{{ProgressionStatus::Complete, "1"}}));
}

}  // namespace
