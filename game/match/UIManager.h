#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/match/LevelRecords.h"

namespace engine {
class GameObject;
class UIImage;
class UIText;
}  // namespace engine
class GameLoopManager;

// The screens of a level: start, game, game over and success panels, the level texts, the
// tutorial hand, the countdown and remaining-count texts and the confetti of a win. One per
// scene, reached through `instance`. A panel is shown by activating its scene object.
// A loss says why under its "Failed" line; a win shows the time from the start tap, the
// level's best and its stars against the level's par time, and stores them (LevelRecords).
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
    engine::Ref<engine::UIText> failReasonText;
    engine::Ref<engine::UIText> timeText;
    engine::Ref<engine::UIText> bestText;
    std::vector<engine::Ref<engine::UIImage>> starImages;  // lit one by one for the stars won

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
    // The stored win of this match, once the success sequence has stored it.
    const std::optional<LevelRecords::Win>& LastWin() const { return _win; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine EndingSequence();
    void ShowWin(const LevelRecords::Win& win);
    std::string LossReason() const;

    bool _ending = false;
    double _startTime = 0.0;
    double _matchSeconds = 0.0;
    std::optional<LevelRecords::Win> _win;
};
