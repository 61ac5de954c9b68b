#pragma once
#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace engine {

// The game's SQLite file, shared by the key-value store and the analytics queue.
//
// Every write is its own transaction in a rollback journal with synchronous=FULL, so it is on
// disk when it returns and the file stays self-contained at rest (no side files to lose).
// A damaged file is never overwritten or deleted: it is renamed to
// "bricktide.db.damaged-<UTC time>", a warning names both paths, and play goes on with a fresh
// file. Anything else that stops the file being read or written throws StorageError.
class Database {
public:
    static constexpr const char* FileName = "bricktide.db";

    // Opens or creates <dir>/bricktide.db, creating the folder if it is missing.
    explicit Database(const std::filesystem::path& dir);
    // A database that keeps nothing once it is destroyed.
    static Database InMemory();

    // $XDG_DATA_HOME/bricktide, else $HOME/.local/share/bricktide. A relative XDG_DATA_HOME is
    // ignored, as the XDG rules ask, so the save never depends on the working folder.
    static std::filesystem::path DefaultDataDir();

    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;

    // The file's path, or ":memory:"; error messages start with it.
    const std::string& Name() const { return name_; }

private:
    struct Close {
        void operator()(sqlite3* handle) const;
    };
    enum class Health { Fresh, Sound, Damaged };

    Database();
    void Open();
    Health Inspect() const;
    void Setup(bool createTables);
    void Execute(const char* sql);

    friend class Statement;
    std::string name_;
    std::unique_ptr<sqlite3, Close> handle_;
};

}  // namespace engine
