#include "app/HeadlessRun.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/services/Services.h"

namespace app {

namespace {
constexpr float frameDelta = 1.0f / 60.0f;
}

int RunHeadless(const Options& options, const engine::SceneData& level, engine::Services& services) {
    engine::SceneSettings settings = level.Settings();
    settings.seed = options.seed;
    engine::Scene scene(settings);
    scene.Provide(&services);

    const int levelNumber = services.store.GetInt("Level", 1);
    scene.Load(level.Builder());

    const auto maxFrames = static_cast<uint64_t>(std::ceil(options.maxSeconds / frameDelta));
    uint64_t frames = 0;
    const char* result = "timeout";
    while (frames < maxFrames) {
        scene.Frame(frameDelta);
        ++frames;
    }
    scene.Quit();

    nlohmann::ordered_json line = {
        {"result", result},
        {"level", levelNumber},
        {"seconds", std::round(scene.GetClock().time * 1000.0) / 1000.0},
        {"frames", frames},
        {"seed", options.seed},
    };
    std::printf("%s\n", line.dump().c_str());
    return 0;
}

}  // namespace app
