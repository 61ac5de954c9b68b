#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class UIText;
}  // namespace engine

// The screens of a level: start, game, game over and success panels, the level texts, the
// tutorial hand, the countdown and remaining-count texts and the confetti of a win. One per
// scene, reached through `instance`. A panel is shown by activating its scene object.
class UIManager : public engine::Component {
public:
    // The registered instance; reads as none once it is destroyed with its scene.
    static inline engine::Ref<UIManager> instance;

    engine::Ref<engine::GameObject> confetti1;
    engine::Ref<engine::GameObject> confetti2;
    engine::Ref<engine::GameObject> confetti3;
    engine::Ref<engine::GameObject> startPanel;
    engine::Ref<engine::GameObject> gamePanel;
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::GameObject> successPanel;
    engine::Ref<engine::UIText> remainingText;
    engine::Ref<engine::UIText> countdownText;
    engine::Ref<engine::UIText> startingLevelText;
    engine::Ref<engine::UIText> levelFailedText;
    engine::Ref<engine::UIText> levelSuccessfulText;
    engine::Ref<engine::GameObject> tutorialHand;

    // Play begins; bound in scene data to the start screen's tap.
    void GameStart();
    // The match loop's end, bound in scene data to its OnGameEnd.
    void OnGameEnd(bool isWin);
    void Success();
    void GameOver();
    void RestartLevel();
    void NextLevel();
    void SetRemainingText(int current, int total);
    void OpenCountdownText();
    void CloseHandAnimation();
    // The success sequence has started and not yet stored the next level.
    bool IsEnding() const { return _ending; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine EndingSequence();

    bool _ending = false;
};
