#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/Database.h"

namespace engine {

// Integers by text key, kept in the game's database. SetInt is on disk when it returns, unless
// the file cannot be written just then (see Database): the value is then kept for the
// database's Flush, and this store goes on reading it back. A failed read throws StorageError,
// unless this run already knows the key's value.
class KeyValueStore {
public:
    explicit KeyValueStore(Database& database) : database_(database) {}

    int GetInt(std::string_view key, int defaultValue) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    // Forgets the key; made at once like SetInt.
    void Remove(std::string_view key);

private:
    Database& database_;
    // Every value this run has read or written (none: removed): what the file holds, or will
    // once flushed.
    mutable std::map<std::string, std::optional<int>, std::less<>> known_;
};

}  // namespace engine
