/*
 * Opens the SQLite file, judges its state, then sends each write either to it or to a queue in
 * memory. The opening constructors run Open, BeginAndInspect and Setup in that order, and one
 * SQLite transaction spans the last two: inspection begins it, Setup commits it. After that, Write
 * has three paths: into the open Transaction, behind writes already kept, or directly through Run.
 * unsaved_ holds groups in the order they were made, and Flush replays them one transaction per
 * group, so order and grouping survive a failure.
 */
#include "engine/services/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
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

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames the file to a name nothing has yet; two damaged files in one second both survive.
fs::path SetAside(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path aside = base;
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link counts as a taken name. The
    // names tried are base, base-2, base-3 and so on.
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, error);
    if (error) throw StorageError("cannot move damaged " + file.string() + " aside: " + error.message());
    return aside;
}

}  // namespace

void Database::Close::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }

Database::Database(const fs::path& dir, std::chrono::milliseconds busyTimeout)
    : name_((dir / FileName).string()), busyTimeout_(busyTimeout) {
    CreateFolder(dir);
    Open();
    Health health = BeginAndInspect();
    if (health == Health::Damaged) {
        // The connection is closed before the rename, so it does not stay attached to the file set
        // aside. With the old name free, the next Open creates an empty file there.
        handle_.reset();
        const fs::path aside = SetAside(name_);
        LogWarning("damaged save file " + name_ + " moved to " + aside.string() + "; starting with defaults");
        Open();
        health = BeginAndInspect();
        if (health == Health::Damaged) throw StorageError("cannot use " + name_ + ": a new file reads as damaged");
    }
    Setup(health == Health::Fresh);
}

Database::Database() : name_(":memory:") {
    Open();
    if (BeginAndInspect() == Health::Damaged) throw StorageError("cannot use an in-memory database");
    // An in-memory database starts empty, so the tables are made without looking at the health
    // again.
    Setup(true);
}

Database Database::InMemory() { return Database(); }

fs::path Database::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "bricktide";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw StorageError("no data folder: neither XDG_DATA_HOME nor HOME is set");
    return fs::path(home) / ".local" / "share" / "bricktide";
}

void Database::Open() {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(name_.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually returns a handle even when opening fails. Owning it before the result is
    // checked means the throw below can read its message and the handle is still closed.
    handle_.reset(handle);
    if (result != SQLITE_OK)
        throw StorageError("cannot open " + name_ + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory"));
    sqlite3_busy_timeout(handle, static_cast<int>(busyTimeout_.count()));
}

// Inspecting and creating happen under one write lock, so a second program opening the same
// new folder waits and then finds the tables made, instead of making them twice.
Database::Health Database::BeginAndInspect() {
    const int begun = sqlite3_exec(handle_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) & 0xff;
    // No ROLLBACK is needed on this path, because the transaction never began.
    if (begun == SQLITE_NOTADB || begun == SQLITE_CORRUPT) return Health::Damaged;
    if (begun != SQLITE_OK) throw StorageError("cannot write " + name_ + ": " + sqlite3_errmsg(handle_.get()));
    auto damaged = [this] {
        sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return Health::Damaged;
    };
    // Ends the transaction before passing the exception on, so only Fresh and Sound leave it open
    // for Setup. The error text was already copied into the exception, so the ROLLBACK cannot
    // replace it.
    auto read = [this](const char* sql, Rows& rows) {
        try {
            return Query(handle_.get(), name_, sql, rows);
        } catch (...) {
            sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    };
    Rows check;
    // A sound file gives exactly one row, "ok"; each problem found comes as a row of its own text
    // instead.
    if (!read("PRAGMA integrity_check", check) || check != Rows{{"ok"}}) return damaged();
    Rows version;
    if (!read("PRAGMA user_version", version) || version.size() != 1) return damaged();
    const long long stamped = std::atoll(version[0][0].c_str());
    // This must come before the tables are compared: a later layout may define them differently,
    // and the file would then be taken for damaged and moved aside.
    if (stamped > LayoutVersion) {
        sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw StorageError(name_ + " was saved by a later version of the game (layout " + version[0][0] +
                           ", this one knows up to " + std::to_string(LayoutVersion) + "); left as it is");
    }
    Rows stored;
    const char* listTables = "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    if (!read(listTables, stored)) return damaged();
    // A new file has user_version 0 and no tables, so it passes the checks above and ends here. A
    // file holding only other tables goes on to the loop and counts as Damaged.
    if (stored.empty()) return Health::Fresh;
    // Tables a later version may add are left alone; ours must be exactly as we create them.
    for (const Table& table : Tables) {
        bool found = false;
        // The SQL is compared as text, so changing even a space in createSql makes existing files
        // read as Damaged unless they are migrated before this point.
        for (const auto& row : stored) found = found || (row[0] == table.name && row[1] == table.createSql);
        if (!found) return damaged();
    }
    return Health::Sound;
}

void Database::Setup(bool createTables) {
    try {
        if (createTables)
            for (const Table& table : Tables) Execute(table.createSql);
        // The layout's version, for a later one to migrate from; raise LayoutVersion when Tables
        // change. Stamping it on every open is also the write check: a folder or file that cannot
        // be written fails here, at start-up, rather than at the first save.
        Execute(("PRAGMA user_version = " + std::to_string(LayoutVersion)).c_str());
        Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // These two wait until after the COMMIT because SQLite does not change the journal mode or the
    // synchronous setting inside a transaction.
    Execute("PRAGMA journal_mode = DELETE");
    Execute("PRAGMA synchronous = FULL");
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
        // With 300 ms left and a busy time-out of 2000 ms, this try waits at most 300 ms for a
        // lock. The lower bound of 1 ms still gives a patience of zero one real try.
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
            // A group leaves the queue only after its COMMIT. A failed one stays at the front, so
            // later groups cannot overtake it.
            unsaved_.erase(unsaved_.begin());
            continue;
        }
        // The deadline is looked at only after a failed try, so groups that keep succeeding are
        // all written even past it.
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Restores the usual wait for later writes, before the throw below can leave the method.
    sqlite3_busy_timeout(handle_.get(), static_cast<int>(busyTimeout_.count()));
    if (unsaved_.empty()) return;
    std::string lost;
    for (const auto& group : unsaved_)
        for (const SqlWrite& write : group) lost += (lost.empty() ? "" : ", ") + write.what;
    throw StorageError("cannot save to " + name_ + ": " + lastFailure_ + "; not saved: " + lost);
}

}  // namespace engine
