#include "engine/services/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "engine/core/Log.h"
#include "services/TempDir.h"

namespace {

TEST(KeyValueStore, MissingKeyGivesTheDefault) {
    auto database = engine::Database::InMemory();
    engine::KeyValueStore store(database);
    EXPECT_EQ(store.GetInt("Level", 1), 1);
    EXPECT_EQ(store.GetInt("Level", -7), -7);
    EXPECT_FALSE(store.HasKey("Level"));
}

TEST(KeyValueStore, ReadsBackWhatWasSetByKey) {
    struct Case {
        std::string key;
        int value;
    };
    // Keys are data, never SQL: quotes and statement breaks must be stored as plain text.
    const Case cases[] = {
        {"Level", 3},
        {"StageIndex", 0},
        {"it's'); DROP TABLE key_values; --", INT_MAX},
        {"", INT_MIN},
        {std::string("with\0zero", 9), 42},
    };
    auto database = engine::Database::InMemory();
    engine::KeyValueStore store(database);
    for (const Case& c : cases) store.SetInt(c.key, c.value);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store.HasKey(c.key));
        EXPECT_EQ(store.GetInt(c.key, 99), c.value);
    }
    EXPECT_FALSE(store.HasKey("with"));
}

TEST(KeyValueStore, SettingAgainReplacesTheValue) {
    auto database = engine::Database::InMemory();
    engine::KeyValueStore store(database);
    store.SetInt("Level", 4);
    store.SetInt("Level", 5);
    EXPECT_EQ(store.GetInt("Level", 1), 5);
}

// A child process saves a rising count and reports each value only after SetInt returned; it is
// killed mid-run, likely inside its next write. Every reported value must be on disk and the
// file must open clean.
TEST(KeyValueStore, WriteThatReturnedSurvivesProcessKilledMidRun) {
    TempDir dir;
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        try {
            engine::Database database(dir.Path());
            engine::KeyValueStore store(database);
            for (int value = 1;; ++value) {
                store.SetInt("Level", value);
                if (write(channel[1], &value, sizeof value) != sizeof value) _exit(2);
            }
        } catch (...) {
            _exit(3);
        }
    }
    close(channel[1]);
    int confirmed = 0;
    while (confirmed < 50 && read(channel[0], &confirmed, sizeof confirmed) == sizeof confirmed) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(channel[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(confirmed, 50);

    engine::LogCapture log;
    engine::Database database(dir.Path());
    EXPECT_GE(engine::KeyValueStore(database).GetInt("Level", 0), confirmed);
    EXPECT_TRUE(log.Warnings().empty());
}

}  // namespace
