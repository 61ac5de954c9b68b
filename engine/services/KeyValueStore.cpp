#include "engine/services/KeyValueStore.h"

#include "engine/services/Statement.h"

namespace engine {

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    Statement select(database_, "SELECT value FROM key_values WHERE key = ?1");
    select.Bind(1, key);
    return select.Step() ? select.ColumnInt(0) : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Statement upsert(database_,
                     "INSERT INTO key_values (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    upsert.Bind(1, key);
    upsert.Bind(2, value);
    upsert.Step();
}

bool KeyValueStore::HasKey(std::string_view key) const {
    Statement select(database_, "SELECT 1 FROM key_values WHERE key = ?1");
    select.Bind(1, key);
    return select.Step();
}

}  // namespace engine
