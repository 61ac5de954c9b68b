// The save file shared with other programs: several copies of the game starting at once,
// another program holding it locked, and files from a later version of the game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/Database.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/StorageError.h"
#include "services/TempDir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Another program's connection to the save file.
class OtherProgram {
public:
    explicit OtherProgram(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &handle_), SQLITE_OK); }
    ~OtherProgram() { sqlite3_close(handle_); }
    void Exec(const char* sql) { EXPECT_EQ(sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle_); }
    std::string Value(const char* sql) {
        std::string value;
        auto take = [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        };
        EXPECT_EQ(sqlite3_exec(handle_, sql, take, &value, nullptr), SQLITE_OK) << sqlite3_errmsg(handle_);
        return value;
    }
    int Count(const char* table) {
        int count = -1;
        auto take = [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::stoi(values[0]);
            return 0;
        };
        const std::string sql = std::string("SELECT count(*) FROM ") + table;
        EXPECT_EQ(sqlite3_exec(handle_, sql.c_str(), take, &count, nullptr), SQLITE_OK) << sqlite3_errmsg(handle_);
        return count;
    }

private:
    sqlite3* handle_ = nullptr;
};

// Several processes open one new folder at the same moment; each must get a working save.
// Before, two of them could both find the file empty and both create the tables.
TEST(SaveContention, ProgramsOpeningANewFolderAtOnceAllSucceed) {
    constexpr int Rounds = 10, Programs = 6;
    for (int round = 0; round < Rounds; ++round) {
        TempDir dir;
        const fs::path folder = dir.Path() / "bricktide";
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < Programs; ++i) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(start[1]);
                char go;
                if (read(start[0], &go, 1) != 0) _exit(4);  // released together when the pipe closes
                try {
                    engine::Database database(folder);
                    engine::KeyValueStore(database).SetInt("Program" + std::to_string(i), i);
                    _exit(database.HasUnsaved() ? 3 : 0);
                } catch (...) {
                    _exit(2);
                }
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": a program failed";
        }
        engine::Database database(folder);
        for (int i = 0; i < Programs; ++i) EXPECT_EQ(engine::KeyValueStore(database).GetInt("Program" + std::to_string(i), -1), i);
    }
}

// While another program holds the file, play goes on: the writes wait in memory in order, the
// game reads back what it wrote, Flush reports what is not saved yet, and once the file is
// free Flush saves all of it. The level advance and its event travel together.
TEST(SaveContention, WritesBlockedByAnotherProgramAreKeptAndFlushedLater) {
    TempDir dir;
    engine::Database database(dir.Path(), 50ms);
    engine::KeyValueStore store(database);
    engine::Analytics analytics(database);
    store.SetInt("Level", 7);
    analytics.ProgressionEvent(engine::ProgressionStatus::Start, "7");
    {
        OtherProgram other(dir.Path() / engine::Database::FileName);
        other.Exec("BEGIN IMMEDIATE");
        other.Exec("INSERT INTO key_values VALUES ('other', 1)");
        {
            engine::Database::Transaction together(database);
            store.SetInt("Level", 8);
            analytics.ProgressionEvent(engine::ProgressionStatus::Complete, std::to_string(store.GetInt("Level", 1)));
        }
        store.SetInt("StageIndex", 0);
        EXPECT_TRUE(database.HasUnsaved());
        EXPECT_EQ(store.GetInt("Level", 1), 8) << "the game reads back what it wrote";
        try {
            database.Flush(100ms);
            ADD_FAILURE() << "flushed while locked";
        } catch (const engine::StorageError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot save to " + database.Name() +
                                                 ": database is locked; not saved: Level = 8, complete event 8, StageIndex = 0");
        }
        other.Exec("COMMIT");
    }
    database.Flush(100ms);
    EXPECT_FALSE(database.HasUnsaved());
    engine::Database again(dir.Path());
    EXPECT_EQ(engine::KeyValueStore(again).GetInt("Level", 1), 8);
    EXPECT_EQ(engine::KeyValueStore(again).GetInt("StageIndex", -1), 0);
    const std::vector<engine::Analytics::Event> expected = {{engine::ProgressionStatus::Start, "7"},
                                                            {engine::ProgressionStatus::Complete, "8"}};
    EXPECT_EQ(engine::Analytics(again).Events(), expected);
}

TEST(SaveContention, ATransactionWritesEverythingOrNothing) {
    TempDir dir;
    engine::Database database(dir.Path(), 50ms);
    engine::KeyValueStore store(database);
    engine::Analytics analytics(database);
    {
        engine::Database::Transaction together(database);
        store.SetInt("Level", 2);
        {
            engine::Database::Transaction inner(database);  // nested: part of the outer one
            analytics.ProgressionEvent(engine::ProgressionStatus::Complete, "2");
        }
        OtherProgram reader(dir.Path() / engine::Database::FileName);
        EXPECT_EQ(reader.Count("key_values") + reader.Count("progression_events"), 0) << "nothing is in the file before the end";
    }
    EXPECT_FALSE(database.HasUnsaved());
    engine::Database again(dir.Path());
    EXPECT_EQ(engine::KeyValueStore(again).GetInt("Level", 1), 2);
    EXPECT_EQ(engine::Analytics(again).Events().size(), 1u);
}

// Another program reading the save (an open read transaction, as in the sqlite3 shell) when the
// game starts: the game opens, plays and keeps what it cannot write yet, as for a lock taken
// during a match. A save in the log is not even held up; a save still in an older version's
// rollback journal, or a new file the reader made, waits for Flush.
TEST(SaveContention, AReaderHoldingTheSaveAtTheStartDoesNotStopTheGame) {
    struct Case {
        const char* what;
        const char* before;  // SQL that makes the file as found, or none for a new, empty file
        bool waits;          // the writes wait for the reader to let go
        int levelSeen;       // what the game reads while the reader holds the file
    };
    const Case cases[] = {
        {"a save in the log", "PRAGMA journal_mode = WAL", false, 4},
        {"an older version's save", "PRAGMA journal_mode = DELETE", true, 4},
        {"a new file the reader made", nullptr, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.Path() / engine::Database::FileName;
        if (c.before) {
            {
                engine::Database database(dir.Path());
                engine::KeyValueStore(database).SetInt("Level", 4);
            }
            OtherProgram(file).Exec(c.before);
        }
        {
            OtherProgram reader(file);
            reader.Exec("BEGIN");
            reader.Exec("SELECT * FROM sqlite_schema");
            engine::Database database(dir.Path(), 50ms);
            engine::KeyValueStore store(database);
            EXPECT_EQ(store.GetInt("Level", 1), c.levelSeen);
            engine::Analytics(database).ProgressionEvent(engine::ProgressionStatus::Start, "4");
            store.SetInt("Level", 5);
            EXPECT_EQ(database.HasUnsaved(), c.waits);
            EXPECT_EQ(store.GetInt("Level", 1), 5);
            reader.Exec("COMMIT");
            database.Flush(100ms);
        }
        engine::Database again(dir.Path());
        EXPECT_EQ(engine::KeyValueStore(again).GetInt("Level", 1), 5);
        EXPECT_EQ(engine::Analytics(again).Events().size(), 1u);
        EXPECT_EQ(OtherProgram(file).Value("PRAGMA journal_mode"), "wal") << "a later start moves it to the log";
    }
}

// A file from a later version of the game is not ours to change: the open fails with one line
// and the file keeps every byte.
TEST(SaveContention, ALaterLayoutIsRefusedAndLeftAsItIs) {
    for (const char* version : {"2", "7", "2147483647"}) {
        SCOPED_TRACE(version);
        TempDir dir;
        const fs::path file = dir.Path() / engine::Database::FileName;
        {
            engine::Database database(dir.Path());
            engine::KeyValueStore(database).SetInt("Level", 5);
        }
        {
            OtherProgram later(file);
            later.Exec(("PRAGMA user_version = " + std::string(version)).c_str());
        }
        const std::string before = ReadBytes(file);
        try {
            engine::Database database(dir.Path());
            ADD_FAILURE() << "opened";
        } catch (const engine::StorageError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + " was saved by a later version of the game (layout " +
                                                 version + ", this one knows up to 1); left as it is");
        }
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    }
}

}  // namespace
