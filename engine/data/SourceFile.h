#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// A data file, named as the caller named it (for messages) and as found on disk (so that
// the paths written inside it stay right whatever the working folder is later).
struct SourceFile {
    std::filesystem::path shown;
    std::filesystem::path absolute;

    static SourceFile Named(const std::filesystem::path& file) {
        std::error_code error;
        std::filesystem::path found = std::filesystem::absolute(file, error);
        return {file, (error ? file : found).lexically_normal()};
    }
    // A path written in this file: relative to its folder.
    SourceFile Resolve(std::string_view written) const {
        return {(shown.parent_path() / written).lexically_normal(), (absolute.parent_path() / written).lexically_normal()};
    }
};

}  // namespace engine
