/*
 * Carries one SQLite statement from preparation to finalizing. Parameters are bound first, then
 * Step runs it, and columns are read while the last Step returned true. Failing result codes end
 * in Check, which throws with the connection's own message.
 */
#include "engine/services/Statement.h"

#include <sqlite3.h>

#include "engine/services/Database.h"
#include "engine/services/StorageError.h"

namespace engine {

Statement::Statement(const Database& database, std::string_view sql) : database_(database) {
    // The length is passed along, so the SQL text need not end in a zero byte.
    Check(sqlite3_prepare_v2(database_.handle_.get(), sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string may be gone by
    // the time Step runs.
    Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
}

void Statement::Bind(int index, int value) { Check(sqlite3_bind_int(statement_, index, value)); }

bool Statement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Check(result);
    return false;
}

int Statement::ColumnInt(int column) const { return sqlite3_column_int(statement_, column); }

std::string Statement::ColumnText(int column) const {
    // The length must be read after the text; it keeps any embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

void Statement::Check(int result) const {
    if (result != SQLITE_OK)
        throw StorageError(database_.Name() + ": " + sqlite3_errmsg(database_.handle_.get()));
}

}  // namespace engine
