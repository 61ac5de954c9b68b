// Any bytes either load as a level or throw DataError. The loader knows every type the game
// registers (and the engine's test types, so the small seed files reach every kind of field),
// and names a file beside the shipped levels, so template paths resolve to the real templates.
// What loads must build and play its first frames, and what that build writes out must load
// again; anything else (another exception, a crash, a sanitizer report, an input slower than
// libFuzzer's -timeout) is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "data/TestComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/data/SceneDump.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "game/LevelTypes.h"

namespace {
const engine::ComponentTypes& Types() {
    static const engine::ComponentTypes types = [] {
        engine::ComponentTypes t;
        RegisterLevelTypes(t);
        datatest::RegisterTestTypes(t);
        return t;
    }();
    return types;
}

const std::filesystem::path kName = std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "fuzz.json";
constexpr int kFrames = 3;  // the first frame sets the match up; a few more start it running
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::optional<engine::SceneData> data;
    try {
        data = engine::LoadSceneString(text, kName, Types());
    } catch (const engine::DataError&) {
        return 0;
    }
    engine::LogCapture quiet;  // warnings are fine; the log would only slow the run down
    datatest::journal.clear();
    engine::Services services(engine::Database::InMemory());
    engine::Input input;
    {
        engine::Scene scene(data->Settings());
        scene.Provide(&services);
        scene.Provide(&input);
        scene.Load(data->Builder());
        engine::LoadSceneString(engine::DumpScene(scene, Types()).dump(), kName.parent_path() / "again.json", Types());
        for (int frame = 0; frame < kFrames; ++frame) scene.Frame(1.0f / 60.0f);
    }
    return 0;
}
