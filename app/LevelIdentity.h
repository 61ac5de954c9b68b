#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class SceneData;
}

namespace app {

// How a recording names its level: relative to the game's assets folder when the file lies
// inside it (so a recording replays on another machine or installation), else as an absolute path.
std::string LevelName(const std::filesystem::path& level);
// The file a recorded level name stands for.
std::filesystem::path LevelFile(std::string_view name);

// What the level is made of: a hash of the bytes of its file and of every template it uses,
// as 16 hex digits. Any edit that can change a match changes it.
std::string LevelContent(const engine::SceneData& level);

}  // namespace app
