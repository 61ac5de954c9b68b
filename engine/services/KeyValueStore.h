#pragma once
#include <string_view>

#include "engine/services/Database.h"

namespace engine {

// Integers by text key, kept in the game's database. SetInt is on disk when it returns; a
// failed read or write throws StorageError.
class KeyValueStore {
public:
    explicit KeyValueStore(Database& database) : database_(database) {}

    int GetInt(std::string_view key, int defaultValue) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;

private:
    Database& database_;
};

}  // namespace engine
