#include "engine/services/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/SetAside.h"
#include "engine/services/Statement.h"
#include "engine/services/StorageError.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct Table {
    const char* name;
    // Exactly as SQLite stores it in sqlite_schema, which is how a garbled table is recognised.
    const char* createSql;
};

// STRICT and the CHECKs let PRAGMA integrity_check also catch values no version ever wrote.
constexpr Table Tables[] = {
    {"key_values",
     "CREATE TABLE key_values (key TEXT PRIMARY KEY NOT NULL, "
     "value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)) STRICT"},
    {"progression_events",
     "CREATE TABLE progression_events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
     "status TEXT NOT NULL CHECK (status IN ('start', 'fail', 'complete')), label TEXT NOT NULL) STRICT"},
};

using Rows = std::vector<std::vector<std::string>>;

// Runs constant SQL into rows. False when SQLite finds the file damaged; any other failure
// (locked, unreadable) is not the file's fault and throws instead.
bool Query(sqlite3* handle, const std::string& name, const char* sql, Rows& rows) {
    auto collect = [](void* out, int count, char** values, char**) {
        auto& row = static_cast<Rows*>(out)->emplace_back();
        // SQLite passes a null pointer for an SQL NULL, which a std::string cannot be built from,
        // so it becomes an empty string.
        for (int i = 0; i < count; ++i) row.emplace_back(values[i] ? values[i] : "");
        return 0;
    };
    // The mask reduces an extended result code to its primary one: SQLITE_CORRUPT_VTAB, 267,
    // becomes 11, which is SQLITE_CORRUPT.
    const int result = sqlite3_exec(handle, sql, collect, &rows, nullptr) & 0xff;
    if (result == SQLITE_NOTADB || result == SQLITE_CORRUPT) return false;
    if (result != SQLITE_OK) throw StorageError("cannot read " + name + ": " + sqlite3_errmsg(handle));
    return true;
}

void CreateFolder(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    // An existing path that is not a folder need not count as an error above, so it is turned into
    // one here.
    if (!error && !fs::is_directory(dir, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (error) throw StorageError("cannot create data folder " + dir.string() + ": " + error.message());
}

// A folder or file the game cannot write fails at the start, not at the first save.
void CheckWritable(const fs::path& dir, const fs::path& file) {
    std::string problem;
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        problem = "data folder " + dir.string();
    else if (access(file.c_str(), F_OK) == 0 && access(file.c_str(), R_OK | W_OK) != 0)
        problem = file.string();
    if (!problem.empty()) throw StorageError("cannot write " + problem + ": " + std::strerror(errno));
}

// A private folder holding a copy of the save and its log; StorageError when it cannot be made.
fs::path CopyToScratch(const std::string& file) {
    std::string pattern = (fs::temp_directory_path() / "bricktide-read-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw StorageError("cannot copy " + file + " to read it: " + std::strerror(errno));
    const fs::path scratch = pattern;
    std::error_code error;
    fs::copy_file(file, scratch / Database::FileName, error);
    if (!error && fs::exists(file + "-wal"))
        fs::copy_file(file + "-wal", scratch / (std::string(Database::FileName) + "-wal"), error);
    if (error) {
        fs::remove_all(scratch, error);
        throw StorageError("cannot copy " + file + " to read it: " + error.message());
    }
    return scratch;
}

// The tables as a write made again after a wait: another program may have made them meanwhile.
std::string IfNotExists(const char* createSql) {
    return std::string("CREATE TABLE IF NOT EXISTS") + (createSql + std::strlen("CREATE TABLE"));
}

}  // namespace

void Database::Close::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }

Database::Database(const fs::path& dir, std::chrono::milliseconds busyTimeout)
    : name_((dir / FileName).string()), busyTimeout_(busyTimeout) {
    CreateFolder(dir);
    CheckWritable(dir, name_);
    Open(name_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Health health = Inspect();
    if (health == Health::Damaged) {
        handle_.reset();
        std::error_code error;
        const fs::path aside = SetAside(name_, error);
        if (error) throw StorageError("cannot move damaged " + name_ + " aside: " + error.message());
        // Its log goes with it, named so that SQLite opens the two together; left here, it would
        // be read into the new file. The index beside them is rebuilt from the log.
        const std::string log = name_ + "-wal";
        const std::uintmax_t logged = fs::file_size(log, error);
        if (!error && logged > 0)
            fs::rename(log, aside.string() + "-wal", error);
        else
            fs::remove(log, error);
        fs::remove(name_ + "-shm", error);
        LogWarning("damaged save file " + name_ + " moved to " + aside.string() + "; starting with defaults");
        Open(name_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        health = Inspect();
        if (health == Health::Damaged) throw StorageError("cannot use " + name_ + ": a new file reads as damaged");
    }
    const bool logged = UseWriteAheadLog(health == Health::Fresh);
    Setup(health);
    // A commit to the log is safe from a crash without a sync; a rollback journal needs FULL.
    Execute(logged ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
}

Database Database::InMemory() {
    Database database(Unopened{}, ":memory:");
    database.Open(database.name_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    database.Setup(Health::Fresh);
    return database;
}

std::optional<Database> Database::ForReading(const fs::path& dir) {
    Database database(Unopened{}, (dir / FileName).string());
    std::error_code error;
    if (!fs::exists(database.name_, error)) return std::nullopt;
    Health health = Health::Damaged;
    try {
        database.Open(database.name_, SQLITE_OPEN_READONLY);
        health = database.Inspect();
    } catch (const StorageError& first) {
        // Reading the log needs its index beside it, made or brought up to date by the reader;
        // where that cannot be done (a read-only folder), a private copy of the two is read.
        try {
            database.scratch_.reset(new fs::path(CopyToScratch(database.name_)));
            database.Open((*database.scratch_ / FileName).string(), SQLITE_OPEN_READWRITE);
            health = database.Inspect();
        } catch (const StorageError&) {
            throw first;
        }
    }
    if (health == Health::Damaged)
        throw StorageError(database.name_ + " is damaged; the game moves it aside when it next plays");
    database.hasTables_ = health != Health::Fresh;
    return database;
}

void Database::RemoveScratch::operator()(fs::path* dir) const {
    std::error_code ignored;
    fs::remove_all(*dir, ignored);
    delete dir;
}

void Database::Open(const std::string& path, int flags) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    handle_.reset(handle);
    if (result != SQLITE_OK)
        throw StorageError("cannot open " + name_ + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory"));
    sqlite3_busy_timeout(handle, static_cast<int>(busyTimeout_.count()));
    // The log is synced into the file when it fills (SQLite's automatic checkpoint), not at every
    // exit: a short run then makes no sync at all, and the next one reads the log as it is.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Reads only, so a program that holds the file open (even mid-transaction) does not stop it.
Database::Health Database::Inspect() {
    if (sqlite3_exec(handle_.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw StorageError("cannot read " + name_ + ": " + sqlite3_errmsg(handle_.get()));
    Health health = Health::Damaged;
    try {
        health = InspectInTransaction();
    } catch (...) {
        sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return health;
}

Database::Health Database::InspectInTransaction() {
    Rows check;
    if (!Query(handle_.get(), name_, "PRAGMA integrity_check", check) || check != Rows{{"ok"}}) return Health::Damaged;
    Rows version;
    if (!Query(handle_.get(), name_, "PRAGMA user_version", version) || version.size() != 1) return Health::Damaged;
    const long long stamped = std::atoll(version[0][0].c_str());
    if (stamped > LayoutVersion)
        throw StorageError(name_ + " was saved by a later version of the game (layout " + version[0][0] +
                           ", this one knows up to " + std::to_string(LayoutVersion) + "); left as it is");
    // No version of the game wrote a layout below 1, nor tables without one.
    if (stamped < 0) return Health::Damaged;
    Rows stored;
    const char* listTables = "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    if (!Query(handle_.get(), name_, listTables, stored)) return Health::Damaged;
    if (stored.empty()) return Health::Fresh;
    if (stamped < 1) return Health::Damaged;
    // Tables a later version may add are left alone; ours must be exactly as we create them.
    for (const Table& table : Tables) {
        bool found = false;
        for (const auto& row : stored) found = found || (row[0] == table.name && row[1] == table.createSql);
        if (!found) return Health::Damaged;
    }
    return Health::Sound;
}

// The log is kept in the file once set, so this writes nothing after the first time. It needs
// the file to itself for a moment: while another program holds it, this run keeps the rollback
// journal and the switch waits for a later start. True when the file is in the log.
bool Database::UseWriteAheadLog(bool fresh) {
    // A new file holds nothing a crash could lose, so making it (and its tables) needs no sync.
    if (fresh) Execute("PRAGMA synchronous = OFF");
    sqlite3_busy_timeout(handle_.get(), 0);
    Rows mode;
    bool logged = false;
    try {
        logged = Query(handle_.get(), name_, "PRAGMA journal_mode = WAL", mode) && mode == Rows{{"wal"}};
    } catch (const StorageError&) {
    }
    sqlite3_busy_timeout(handle_.get(), static_cast<int>(busyTimeout_.count()));
    // Every start reads the whole log; a quarter of SQLite's usual length keeps that under a
    // millisecond, for a sync every fifty-odd matches.
    if (logged) Execute("PRAGMA wal_autocheckpoint = 256");
    return logged;
}

// A sound file needs no write at all. A new one gets its tables and the layout's version (for a
// later one to migrate from; raise LayoutVersion when Tables change) as one write, which waits
// in memory like any other while another program holds the file.
void Database::Setup(Health health) {
    if (health == Health::Sound) return;
    {
        Transaction together(*this);
        for (const Table& table : Tables) Write({IfNotExists(table.createSql), {}, std::string("the table ") + table.name});
        Write({"PRAGMA user_version = " + std::to_string(LayoutVersion), {}, "the layout version"});
    }
    hasTables_ = !HasUnsaved();
}

void Database::Execute(const char* sql) {
    if (sqlite3_exec(handle_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw StorageError("cannot write " + name_ + ": " + sqlite3_errmsg(handle_.get()));
}

// For steps whose failure only postpones a write: the reason goes to lastFailure_, which Flush
// reports if it gives up, and nothing is thrown.
bool Database::TryExecute(const char* sql) {
    if (sqlite3_exec(handle_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    lastFailure_ = sqlite3_errmsg(handle_.get());
    return false;
}

void Database::Run(const SqlWrite& write) {
    Statement statement(*this, write.sql);
    // Values count from 0 and SQL parameters from 1, so values[0] fills ?1. std::visit picks the
    // Bind overload for a number or a text.
    for (size_t i = 0; i < write.values.size(); ++i)
        std::visit([&](const auto& value) { statement.Bind(static_cast<int>(i) + 1, value); }, write.values[i]);
    statement.Step();
}

bool Database::Write(SqlWrite write) {
    if (transactionDepth_ > 0) {
        // Recorded even if it succeeds, since a later failure undoes the whole transaction. If the
        // third of three writes fails, the ROLLBACK drops the first two as well, and all three are
        // kept as one group.
        transactionWrites_.push_back(std::move(write));
        if (!transactionLive_) return false;
        try {
            Run(transactionWrites_.back());
            return true;
        } catch (const StorageError& e) {
            // Read before the ROLLBACK, whose own result replaces the connection's error message.
            lastFailure_ = sqlite3_errmsg(handle_.get());
            sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            transactionLive_ = false;
            return false;
        }
    }
    // Behind a write already kept, to keep the order the game made them in.
    if (!unsaved_.empty()) {
        unsaved_.push_back({std::move(write)});
        return false;
    }
    try {
        Run(write);
        return true;
    } catch (const StorageError&) {
        lastFailure_ = sqlite3_errmsg(handle_.get());
        unsaved_.push_back({std::move(write)});
        return false;
    }
}

Database::Transaction::Transaction(Database& database) : database_(database) {
    // Only the step from depth 0 to 1 begins anything; a nested Transaction just raises the count.
    if (database_.transactionDepth_++ > 0) return;
    database_.transactionWrites_.clear();
    // While older writes are waiting, no SQLite transaction is begun: the new writes are only
    // collected, and join the queue behind the older ones when the outermost Transaction ends.
    database_.transactionLive_ = database_.unsaved_.empty() && database_.TryExecute("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() { database_.EndTransaction(); }

void Database::EndTransaction() {
    if (--transactionDepth_ > 0) return;
    if (transactionLive_ && !TryExecute("COMMIT")) {
        sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        transactionLive_ = false;
    }
    // Reached with the transaction not live if BEGIN, a write or the COMMIT failed. An empty group
    // is not queued, so a Transaction without writes leaves nothing unsaved.
    if (!transactionLive_ && !transactionWrites_.empty()) unsaved_.push_back(std::move(transactionWrites_));
    transactionWrites_.clear();
    transactionLive_ = false;
}

void Database::Flush(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!unsaved_.empty()) {
        // Each try waits for the lock no longer than the patience left.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        sqlite3_busy_timeout(handle_.get(), static_cast<int>(std::clamp(left, std::chrono::milliseconds(1), busyTimeout_).count()));
        bool written = TryExecute("BEGIN IMMEDIATE");
        if (written) {
            try {
                for (const SqlWrite& write : unsaved_.front()) Run(write);
            } catch (const StorageError&) {
                lastFailure_ = sqlite3_errmsg(handle_.get());
                written = false;
            }
            written = written && TryExecute("COMMIT");
            if (!written) sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (written) {
            unsaved_.erase(unsaved_.begin());
            hasTables_ = true;  // the tables of a new file, if they waited, were the first write
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    sqlite3_busy_timeout(handle_.get(), static_cast<int>(busyTimeout_.count()));
    if (unsaved_.empty()) return;
    std::string lost;
    for (const auto& group : unsaved_)
        for (const SqlWrite& write : group) lost += (lost.empty() ? "" : ", ") + write.what;
    throw StorageError("cannot save to " + name_ + ": " + lastFailure_ + "; not saved: " + lost);
}

}  // namespace engine
