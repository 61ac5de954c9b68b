#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// One write to the game's database: SQL with "?1".. parameters, and what it saves in words
// ("Level = 8"), for the message when it cannot be saved.
struct SqlWrite {
    std::string sql;
    std::vector<std::variant<int, std::string>> values;
    std::string what;
};

// The game's SQLite file, shared by the key-value store and the analytics queue.
//
// Every write is its own transaction (or part of an open Transaction), committed when it
// returns, in a write-ahead log with synchronous=NORMAL: a write that returned survives a crash
// or kill of the program; a power cut may take the last commits, never the file's soundness. The
// log (-wal, with its index -shm) stays beside the file and is synced into it when it fills, so a
// short run makes no sync at all. (A file that cannot switch to the log, say while an older
// reader holds it, is written with a rollback journal and synchronous=FULL for that run.) A damaged file, or one
// stamped with a layout below 1, is never overwritten or deleted: it is renamed to
// "bricktide.db.damaged-<UTC time>", a warning names both paths, and play goes on with a fresh
// file. A file written by a later version of the game is refused and left as it is. A folder or
// file that cannot be written, or anything else that stops the file being opened, throws
// StorageError.
//
// Once open, a write that cannot be made (another program holds the file past the busy
// time-out, the disk is full) does not stop the game: it is kept in memory, with every later
// write behind it in order, and Flush tries them again before the program ends. So are the
// tables of a new file that another program holds open at the start: reads then give the
// defaults.
class Database {
public:
    static constexpr const char* FileName = "bricktide.db";
    // The layout this game writes; a file stamped with a later one is not ours to change.
    static constexpr int LayoutVersion = 1;
    // How long one write waits for another process (say, one listing the analytics queue) to
    // let go of the file.
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{2000};

    // Opens or creates <dir>/bricktide.db, creating the folder if it is missing. Two programs
    // opening a new folder at once both end up with the same, complete file.
    explicit Database(const std::filesystem::path& dir, std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);
    // A database that keeps nothing once it is destroyed.
    static Database InMemory();
    // Opens <dir>/bricktide.db to read only: nothing is created, stamped or set aside, and a
    // read-only folder will do (its file and log are then read from a private copy). None when
    // there is no file. A damaged file throws StorageError.
    static std::optional<Database> ForReading(const std::filesystem::path& dir);

    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;

    // The file's path, or ":memory:"; error messages start with it.
    const std::string& Name() const { return name_; }

    // Makes the write now, or within the open Transaction. False when it could not be made and
    // was kept for Flush (so is every write after it, until Flush succeeds).
    bool Write(SqlWrite write);

    // The writes made while one is alive reach the file together when it ends, or none does
    // (then they are kept for Flush, as one). Transactions may nest; the outermost one counts.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Database& database_;
    };

    // False while the file lacks the tables, which wait in memory with the writes.
    bool HasTables() const { return hasTables_; }
    // True while some write is kept in memory, not yet in the file.
    bool HasUnsaved() const { return !unsaved_.empty(); }
    // True when the file does not show every write made so far: some are kept, or the open
    // Transaction could not reach the file.
    bool Lagging() const { return HasUnsaved() || (transactionDepth_ > 0 && !transactionLive_ && !transactionWrites_.empty()); }
    // Tries the kept writes again, in order, for up to `patience`; throws StorageError naming the
    // file, the reason and what is still not saved when some remain.
    void Flush(std::chrono::milliseconds patience);

private:
    struct Close {
        void operator()(sqlite3* handle) const;
    };
    enum class Health { Fresh, Sound, Damaged };

    struct Unopened {};
    Database(Unopened, std::string name) : name_(std::move(name)) {}
    void Open(const std::string& path, int flags);
    // Looks at the file in a read transaction of its own.
    Health Inspect();
    Health InspectInTransaction();
    bool UseWriteAheadLog(bool fresh);
    void Setup(Health health);
    void Execute(const char* sql);
    void Run(const SqlWrite& write);  // throws StorageError
    bool TryExecute(const char* sql);
    void EndTransaction();

    friend class Statement;
    struct RemoveScratch {
        void operator()(std::filesystem::path* dir) const;
    };
    std::string name_;
    // A reading copy's folder (see ForReading), removed after the handle that reads it closes.
    std::unique_ptr<std::filesystem::path, RemoveScratch> scratch_;
    std::unique_ptr<sqlite3, Close> handle_;
    std::chrono::milliseconds busyTimeout_ = DefaultBusyTimeout;

    // Writes kept for Flush, each group to be written in one transaction.
    std::vector<std::vector<SqlWrite>> unsaved_;
    std::string lastFailure_;
    bool hasTables_ = true;
    int transactionDepth_ = 0;
    bool transactionLive_ = false;  // the outermost Transaction holds a real SQLite transaction
    std::vector<SqlWrite> transactionWrites_;
};

}  // namespace engine
