#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class LevelSet;

namespace app {

// How a recording names its level: relative to the game's assets folder when the file lies
// inside it (so a recording replays on another machine or installation), else as an absolute path.
std::string LevelName(const std::filesystem::path& level);
// The file a recorded level name stands for, when it lies inside the game's data; nothing when
// it does not. A recording is only text: it may open what the game ships, and --level any other.
std::optional<std::filesystem::path> LevelFile(std::string_view name);

// What a recording plays on: the level file of one match, or, for a recording of a whole run on
// the level set (whose level number moves on to the next file after a win), the set's folder.
// `content` hashes the bytes of every level file it stands for and of every template they use,
// as 16 hex digits: any edit that can change a match changes it.
struct LevelIdentity {
    std::filesystem::path path;
    std::string content;
};
// The level that `levelNumber` plays; with `setFolder`, the whole set in it (which reads and
// checks every level of the set).
LevelIdentity IdentityOf(const LevelSet& levels, int levelNumber, const std::filesystem::path* setFolder = nullptr);

}  // namespace app
