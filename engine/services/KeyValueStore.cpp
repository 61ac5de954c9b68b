/*
 * Keeps integers under text keys in a database table, with known_ remembering values this run has
 * read or written. Writes update known_ and then the database; reads answer from known_ while the
 * database lags, and otherwise query the table.
 */
#include "engine/services/KeyValueStore.h"

#include "engine/services/Statement.h"
#include "engine/services/StorageError.h"

namespace engine {

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto known = known_.find(key);
    // The file lags behind while a write waits; what was written last is the value.
    if (known != known_.end() && database_.Lagging()) return known->second.value_or(defaultValue);
    if (!database_.HasTables()) return defaultValue;
    try {
        Statement select(database_, "SELECT value FROM key_values WHERE key = ?1");
        select.Bind(1, key);
        // The default is not remembered: in known_ it would pass for a stored value when a later
        // caller gives another default.
        if (!select.Step()) return defaultValue;
        const int value = select.ColumnInt(0);
        known_.insert_or_assign(std::string(key), value);
        return value;
    } catch (const StorageError&) {
        if (known == known_.end()) throw;
        return known->second.value_or(defaultValue);  // another program holds the file; nothing changed it since
    }
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    // Set whether or not the write succeeds: if 8 is kept for Flush, GetInt finds 8 here instead
    // of the older row.
    known_.insert_or_assign(std::string(key), value);
    database_.Write({"INSERT INTO key_values (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                     {std::string(key), value},
                     std::string(key) + " = " + std::to_string(value)});
}

void KeyValueStore::Remove(std::string_view key) {
    // The empty optional marks a removal, so reads during a delayed delete don't see the old row.
    known_.insert_or_assign(std::string(key), std::nullopt);
    database_.Write({"DELETE FROM key_values WHERE key = ?1", {std::string(key)}, "no " + std::string(key)});
}

bool KeyValueStore::HasKey(std::string_view key) const {
    auto known = known_.find(key);
    if (known != known_.end() && database_.Lagging()) return known->second.has_value();
    if (!database_.HasTables()) return false;
    Statement select(database_, "SELECT 1 FROM key_values WHERE key = ?1");
    select.Bind(1, key);
    return select.Step();
}

}  // namespace engine
