#include "engine/services/Database.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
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

// How long a write waits for another process (say, one listing the analytics queue) to let go.
constexpr int BusyTimeoutMs = 2000;

using Rows = std::vector<std::vector<std::string>>;

// Runs constant SQL into rows. False when SQLite finds the file damaged; any other failure
// (locked, unreadable) is not the file's fault and throws instead.
bool Query(sqlite3* handle, const std::string& name, const char* sql, Rows& rows) {
    auto collect = [](void* out, int count, char** values, char**) {
        auto& row = static_cast<Rows*>(out)->emplace_back();
        for (int i = 0; i < count; ++i) row.emplace_back(values[i] ? values[i] : "");
        return 0;
    };
    const int result = sqlite3_exec(handle, sql, collect, &rows, nullptr) & 0xff;
    if (result == SQLITE_NOTADB || result == SQLITE_CORRUPT) return false;
    if (result != SQLITE_OK) throw StorageError("cannot read " + name + ": " + sqlite3_errmsg(handle));
    return true;
}

void CreateFolder(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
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
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, error);
    if (error) throw StorageError("cannot move damaged " + file.string() + " aside: " + error.message());
    return aside;
}

}  // namespace

void Database::Close::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }

Database::Database(const fs::path& dir) : name_((dir / FileName).string()) {
    CreateFolder(dir);
    Open();
    Health health = Inspect();
    if (health == Health::Damaged) {
        handle_.reset();
        const fs::path aside = SetAside(name_);
        LogWarning("damaged save file " + name_ + " moved to " + aside.string() + "; starting with defaults");
        Open();
        health = Health::Fresh;
    }
    Setup(health == Health::Fresh);
}

Database::Database() : name_(":memory:") {
    Open();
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
    handle_.reset(handle);
    if (result != SQLITE_OK)
        throw StorageError("cannot open " + name_ + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory"));
    sqlite3_busy_timeout(handle, BusyTimeoutMs);
}

Database::Health Database::Inspect() const {
    Rows check;
    if (!Query(handle_.get(), name_, "PRAGMA integrity_check", check) || check != Rows{{"ok"}}) return Health::Damaged;
    Rows stored;
    const char* listTables = "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    if (!Query(handle_.get(), name_, listTables, stored)) return Health::Damaged;
    if (stored.empty()) return Health::Fresh;
    // Tables a later version may add are left alone; ours must be exactly as we create them.
    for (const Table& table : Tables) {
        bool found = false;
        for (const auto& row : stored) found = found || (row[0] == table.name && row[1] == table.createSql);
        if (!found) return Health::Damaged;
    }
    return Health::Sound;
}

void Database::Setup(bool createTables) {
    Execute("PRAGMA journal_mode = DELETE");
    Execute("PRAGMA synchronous = FULL");
    Execute("BEGIN IMMEDIATE");
    if (createTables)
        for (const Table& table : Tables) Execute(table.createSql);
    // The layout's version, for a later one to migrate from; raise it when Tables change.
    // Stamping it on every open is also the write check: a folder or file that cannot be
    // written fails here, at start-up, rather than at the first save.
    Execute("PRAGMA user_version = 1");
    Execute("COMMIT");
}

void Database::Execute(const char* sql) {
    if (sqlite3_exec(handle_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw StorageError("cannot write " + name_ + ": " + sqlite3_errmsg(handle_.get()));
}

}  // namespace engine
