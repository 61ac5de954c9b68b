/*
 * Plays one level twice side by side, drawn and undrawn, and compares the two scenes while they
 * run. Each match has its own services, input, scene and autopilot, and both are built from the
 * same level data. Within a frame the autopilot steers before the scene advances by a sixtieth of
 * a second. Particle systems are compared after every frame, the state hash after every sixtieth.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/LevelTypes.h"
#include "game/autopilot/Autopilot.h"
#include "game/match/EndStateHash.h"

namespace gametest {
namespace {

// The shipped level played by the autopilot against both opponents, drawn or not.
class Match {
public:
    Match(const engine::SceneData& level, bool drawn)
        : services_(engine::Database::InMemory()), scene_(Settings(level, drawn)) {
        scene_.Provide(&services_);
        scene_.Provide(&input_);
        scene_.Load(level.Builder());
    }
    void Frame() {
        input_.BeginFrame();
        autopilot_.Steer(scene_, input_);
        scene_.Frame(1.0f / 60.0f);
        // Holds on the first frame alone, since the counter goes up on each call. The scene has
        // run once by then, and every full-screen button found is clicked.
        if (++frames_ == 1)
            for (auto* button : scene_.FindComponents<engine::UIButton>())
                if (button->fullScreen) button->Click();
    }
    engine::Scene& Scene() { return scene_; }

private:
    static engine::SceneSettings Settings(const engine::SceneData& level, bool drawn) {
        engine::SceneSettings settings = level.Settings();
        // One seed for both matches, so that a difference between them cannot come from the seed.
        settings.seed = 3;
        settings.drawn = drawn;
        return settings;
    }
    // Services and input are declared before the scene, which is given pointers to them. Members
    // are destroyed in reverse order, so both outlive it.
    engine::Services services_;
    engine::Input input_;
    engine::Scene scene_;
    Autopilot autopilot_;
    int frames_ = 0;
};

// A headless run makes no particles and leaves the race display as built; everything else, the
// effects' clocks included, must go as in a drawn scene, frame by frame, through bombs,
// bursting crates and boats being built.
TEST(UndrawnScene, PlaysTheMatchOfADrawnOne) {
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    const engine::SceneData level =
        engine::LoadSceneFile(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json", types);
    engine::LogCapture quiet;
    Match drawn(level, true), undrawn(level, false);
    size_t particlesSeen = 0;
    for (int frame = 1; frame <= 2400; ++frame) {
        drawn.Frame();
        undrawn.Frame();
        const std::vector<engine::ParticleSystem*> seen = drawn.Scene().FindComponents<engine::ParticleSystem>(true);
        const std::vector<engine::ParticleSystem*> unseen =
            undrawn.Scene().FindComponents<engine::ParticleSystem>(true);
        // Stops the test on unequal counts, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(seen.size(), unseen.size()) << "frame " << frame;
        for (size_t i = 0; i < seen.size(); ++i) {
            ASSERT_EQ(seen[i]->IsEmitting(), unseen[i]->IsEmitting()) << "frame " << frame << ", effect " << i;
            ASSERT_EQ(seen[i]->EmissionTime(), unseen[i]->EmissionTime()) << "frame " << frame << ", effect " << i;
            ASSERT_TRUE(unseen[i]->Particles().empty());
            particlesSeen += seen[i]->Particles().size();
        }
        if (frame % 60 == 0) {
            ASSERT_EQ(EndStateHash(drawn.Scene()), EndStateHash(undrawn.Scene())) << "frame " << frame;
        }
    }
    // Without this the test would also pass if the drawn match had never made a particle.
    EXPECT_GT(particlesSeen, 0u) << "the drawn match showed effects";
}

}  // namespace
}  // namespace gametest
