// Any bytes either load as a scene or throw DataError. What loads must build, and what that
// build writes out must load again; anything else (another exception, a crash, a sanitizer
// report) is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/data/SceneDump.h"

namespace {
const engine::ComponentTypes& Types() {
    static const engine::ComponentTypes types = [] {
        engine::ComponentTypes t;
        datatest::RegisterTestTypes(t);
        return t;
    }();
    return types;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::optional<engine::SceneData> data;
    try {
        data = engine::LoadSceneString(text, "fuzz/level.json", Types());
    } catch (const engine::DataError&) {
        return 0;
    }
    datatest::journal.clear();
    engine::Scene scene(data->Settings());
    scene.Load(data->Builder());
    engine::LoadSceneString(engine::DumpScene(scene, Types()).dump(), "fuzz/again.json", Types());
    return 0;
}
