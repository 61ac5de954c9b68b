/*
 * Exercises how the save database opens: on a missing folder, a sound save, a damaged file, a
 * folder it cannot use, and for reading only. Tests build a state on disk, through the engine or
 * through raw SQLite, then open the folder again and compare stored values, file bytes, set-aside
 * files and captured log entries. Scope matters here: a Database closes when its block or full
 * expression ends, and only then is the file inspected or altered for the next open.
 */
#include "engine/services/Database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/StorageError.h"
#include "services/TempDir.h"

namespace {
namespace fs = std::filesystem;

// The path is two folders deep below the temporary one, so both must be made. The inner block
// closes the first Database, which makes 6 come from disk; a lost value would read as the default
// 1.
TEST(Database, CreatesAMissingFolderAndKeepsValuesAcrossOpens) {
    TempDir temp;
    const fs::path dir = temp.Path() / "nested" / "bricktide";
    {
        engine::Database database(dir);
        engine::KeyValueStore(database).SetInt("Level", 6);
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "bricktide.db"));
    engine::LogCapture log;
    engine::Database database(dir);
    EXPECT_EQ(engine::KeyValueStore(database).GetInt("Level", 1), 6);
    EXPECT_TRUE(log.Entries().empty());
}

// sqlite3_open creates a missing file, so this can also make a database from nothing. A failed
// ASSERT_EQ leaves only this helper, and the calling test runs on with the failure recorded.
void RawExec(const fs::path& file, const char* sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

// Leaves the whole save in its main file, with no log beside it, as SQLite does when the last
// program that opens it closes it.
void Checkpoint(const fs::path& file) { RawExec(file, "PRAGMA wal_checkpoint(TRUNCATE)"); }

// A save of ours holding "Level" = 9, as a starting point for damaging it.
void WriteGoodSave(const fs::path& dir) {
    {
        engine::Database database(dir);
        engine::KeyValueStore(database).SetInt("Level", 9);
    }
    // Runs after the block has closed the engine's connection. With the log folded into the main
    // file, callers can damage or compare that one file and have the whole save.
    Checkpoint(dir / "bricktide.db");
}

std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("bricktide.db.damaged-")) found.push_back(entry.path());
    // Directory order is unspecified. Sorting puts a file before its own "-wal" companion, because
    // a name sorts ahead of a longer name that begins with it.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Database, DamagedFileIsSetAsideWithAWarningAndPlayGoesOnWithDefaults) {
    struct Case {
        const char* what;
        void (*damage)(const fs::path& file);
    };
    const Case cases[] = {
        {"not a database", [](const fs::path& file) { WriteBytes(file, std::string(3000, '\x5a') + "no header here"); }},
        {"a few stray bytes", [](const fs::path& file) { WriteBytes(file, "oops"); }},
        {"another program's database", [](const fs::path& file) { RawExec(file, "CREATE TABLE scores (name TEXT)"); }},
        {"a table missing",
         [](const fs::path& file) {
             WriteGoodSave(file.parent_path());
             RawExec(file, "DROP TABLE progression_events");
         }},
        {"a table changed",
         [](const fs::path& file) {
             WriteGoodSave(file.parent_path());
             RawExec(file, "ALTER TABLE key_values ADD COLUMN note TEXT");
         }},
        {"a value no version writes",
         [](const fs::path& file) {
             WriteGoodSave(file.parent_path());
             // Widen the table's limit behind SQLite's back, store past it, then put the limit back.
             RawExec(file, "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                           "replace(sql, '2147483647', '9999999999') WHERE name = 'key_values'");
             // Each RawExec opens a fresh connection, which parses the schema text anew, so this
             // insert is checked against the widened limit. Afterwards the table definition reads
             // as before and only the row, 9999999999 against a limit of 2147483647, is out of
             // place.
             RawExec(file, "INSERT INTO key_values VALUES ('Big', 9999999999)");
             RawExec(file, "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                           "replace(sql, '9999999999', '2147483647') WHERE name = 'key_values'");
         }},
        {"a layout version below 1",
         [](const fs::path& file) {
             WriteGoodSave(file.parent_path());
             RawExec(file, "PRAGMA user_version = -1");
         }},
        {"our tables with no layout version",
         [](const fs::path& file) {
             WriteGoodSave(file.parent_path());
             RawExec(file, "PRAGMA user_version = 0");
         }},
        {"a broken page",
         [](const fs::path& file) {
             WriteGoodSave(file.parent_path());
             std::string bytes = ReadBytes(file);
             // With 4096-byte pages, page 1 fills bytes 0 to 4095 and this byte opens page 2. No
             // b-tree page type has the value 0xff, while the file header on page 1 stays intact.
             bytes[4096] = '\xff';  // the page type of the first table's root page
             WriteBytes(file, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.Path() / "bricktide.db";
        c.damage(file);
        const std::string original = ReadBytes(file);

        engine::LogCapture log;
        engine::Database database(dir.Path());
        engine::KeyValueStore store(database);

        const auto aside = SetAsideFiles(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original);
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{"damaged save file " + file.string() + " moved to " +
                                                           aside[0].string() + "; starting with defaults"});
        EXPECT_FALSE(store.HasKey("Level"));
        store.SetInt("Level", 2);
        EXPECT_EQ(store.GetInt("Level", 1), 2);
    }
}

// Damage found while the newest pages are still in the log: the log goes aside with the file
// (the two open together, nothing lost), and the new file does not read it as its own.
TEST(Database, ADamagedFilesLogGoesAsideWithIt) {
    TempDir dir;
    const fs::path file = dir.Path() / "bricktide.db";
    {
        engine::Database database(dir.Path());
        engine::KeyValueStore(database).SetInt("Level", 9);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // Keeps this connection from copying the log into the main file as it closes, so that the
        // version change stays in the log.
        sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        EXPECT_EQ(sqlite3_exec(other, "PRAGMA user_version = -1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u) << "the damage must lie in the log for this test";
    engine::LogCapture log;
    engine::Database database(dir.Path());
    EXPECT_FALSE(engine::KeyValueStore(database).HasKey("Level"));
    const auto aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    // SQLite looks for a log under the database's name plus "-wal", so the pair must share one new
    // name for the open below to find it.
    EXPECT_EQ(aside[1], aside[0].string() + "-wal");
    sqlite3* kept = nullptr;
    ASSERT_EQ(sqlite3_open(aside[0].c_str(), &kept), SQLITE_OK);
    int level = 0;
    sqlite3_exec(
        kept, "SELECT value FROM key_values WHERE key = 'Level'",
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &level, nullptr);
    sqlite3_close(kept);
    EXPECT_EQ(level, 9);
}

TEST(Database, SecondDamagedFileDoesNotReplaceTheFirst) {
    TempDir dir;
    const fs::path file = dir.Path() / "bricktide.db";
    engine::LogCapture log;
    WriteBytes(file, "first garbage");
    engine::Database{dir.Path()};
    // The temporary Database above has already closed. Emptying its log keeps old pages from lying
    // beside the garbage written next, and keeps a log from going aside as a third file.
    Checkpoint(file);
    WriteBytes(file, "second garbage");
    engine::Database{dir.Path()};

    std::vector<std::string> contents;
    for (const fs::path& aside : SetAsideFiles(dir.Path())) contents.push_back(ReadBytes(aside));
    EXPECT_THAT(contents, testing::UnorderedElementsAre("first garbage", "second garbage"));
}

TEST(Database, UnusableFolderIsAnErrorNamingThePath) {
    TempDir temp;
    const fs::path blocker = temp.Path() / "blocker";
    WriteBytes(blocker, "a file, not a folder");
    // The first path is itself a file; the second would need a folder inside that file.
    for (const fs::path& dir : {blocker, blocker / "bricktide"}) {
        SCOPED_TRACE(dir);
        try {
            engine::Database database(dir);
            ADD_FAILURE() << "opened a database in " << dir;
        } catch (const engine::StorageError& error) {
            const std::string message = error.what();
            EXPECT_THAT(message, testing::HasSubstr(dir.string()));
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }
}

TEST(Database, FolderThatCannotBeWrittenIsAnErrorAtOpen) {
    TempDir temp;
    WriteGoodSave(temp.Path());
    ASSERT_EQ(chmod(temp.Path().c_str(), 0500), 0);
    // A user such as root passes access() despite mode 0500, and the open would then succeed.
    // Write permission returns on this path too, because files cannot be deleted from a folder
    // without it.
    if (access(temp.Path().c_str(), W_OK) == 0) {
        chmod(temp.Path().c_str(), 0700);
        GTEST_SKIP() << "permissions do not bind this user";
    }
    EXPECT_THROW(engine::Database{temp.Path()}, engine::StorageError);
    chmod(temp.Path().c_str(), 0700);
}

// A start that finds its save sound writes nothing to it (no stamp, no switch), so it costs no
// write and no sync.
TEST(Database, OpeningASoundSaveWritesNothing) {
    TempDir temp;
    const fs::path file = temp.Path() / "bricktide.db";
    WriteGoodSave(temp.Path());
    // WAL mode is recorded in the file header, so setting it before the snapshot leaves the open
    // no switch to make.
    RawExec(file, "PRAGMA journal_mode = WAL");
    const std::string before = ReadBytes(file);
    {
        engine::Database database(temp.Path());
        EXPECT_EQ(engine::KeyValueStore(database).GetInt("Level", 1), 9);
    }
    EXPECT_EQ(ReadBytes(file), before);
    const fs::path log = file.string() + "-wal";
    // Opening a WAL database may create an empty log, so an absent file and a zero-length one both
    // pass.
    EXPECT_TRUE(!fs::exists(log) || fs::file_size(log) == 0) << "nothing went to the log either";
}

// Listing the queue changes nothing: no folder or file is made, nothing is stamped or moved.
TEST(Database, ReadingOnlyMakesAndChangesNothing) {
    TempDir temp;
    EXPECT_FALSE(engine::Database::ForReading(temp.Path() / "none"));
    EXPECT_FALSE(fs::exists(temp.Path() / "none"));

    const fs::path file = temp.Path() / "bricktide.db";
    WriteBytes(file, "not a save");
    EXPECT_THROW(engine::Database::ForReading(temp.Path()), engine::StorageError);
    EXPECT_EQ(ReadBytes(file), "not a save");
    EXPECT_TRUE(SetAsideFiles(temp.Path()).empty());

    fs::remove(file);
    {
        // Left in the log by a run, as every run leaves it.
        engine::Database database(temp.Path());
        engine::KeyValueStore(database).SetInt("Level", 3);
    }
    // The value 3 may lie only in the log, so a reader of the main file alone would miss it.
    std::optional<engine::Database> reading = engine::Database::ForReading(temp.Path());
    ASSERT_TRUE(reading);
    EXPECT_EQ(engine::KeyValueStore(*reading).GetInt("Level", 1), 3);
}

}  // namespace
