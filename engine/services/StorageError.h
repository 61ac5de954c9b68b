#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// The save data cannot be used: its folder cannot be created or written, or a read or write
// failed. The message is one line naming the path; the app reports it and exits with code 2.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
