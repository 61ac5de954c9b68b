#pragma once
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

class Database;

// One prepared SQL statement with bound parameters. Every failure throws StorageError naming the
// database, so callers never see a half-done query as success.
class Statement {
public:
    Statement(const Database& database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in "?1".
    void Bind(int index, std::string_view text);
    void Bind(int index, int value);

    // True while a result row is ready, false once the statement has finished.
    bool Step();

    // Columns are numbered from 0.
    int ColumnInt(int column) const;
    std::string ColumnText(int column) const;

private:
    void Check(int result) const;

    const Database& database_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine
