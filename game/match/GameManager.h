#pragma once
#include <array>
#include <functional>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
struct Services;
}

// Sets the application up when the level's scene is created, records the phase of the match
// and is the one way the game plays haptic pulses. One per scene, reached through `instance`.
class GameManager : public engine::Component {
public:
    enum class GameState { PreStart = 0, InGame = 1, GameOver = 2, GameEnded = 3 };

    // The registered instance; reads as none once it is destroyed with its scene.
    static inline engine::Ref<GameManager> instance;

    GameState state = GameState::PreStart;

    void initSocialSdk();
    void TriggerLightTaptic();
    void TriggerMediumTaptic();
    void TriggerHeavyTaptic();
    void TriggerSuccessTaptic();
    void TriggerSelectionHaptic();

    void OnCreate() override;
    void OnStart() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Services* Services() const;

    std::function<void()> _onSocialSdkReady;
};

std::span<const engine::EnumEntry> EnumEntriesOf(GameManager::GameState);
