#include "game/match/UIManager.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/UIText.h"
#include "game/core/GameSounds.h"
#include "game/match/GameManager.h"
#include "game/match/LevelManager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Write(const engine::Ref<engine::UIText>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetState(GameManager::GameState state) {
    if (GameManager::instance) GameManager::instance->state = state;
}

}  // namespace

void UIManager::OnCreate() {
    if (!instance) instance = this;
}

void UIManager::OnStart() {
    if (!LevelManager::instance) return;
    const int level = LevelManager::instance->levelIndex;
    const std::string n = std::to_string(level);
    Write(startingLevelText, "Level " + n);
    Write(levelFailedText, "Level " + n + " Failed");
    Write(levelSuccessfulText, "Level " + n + " Successful");
    if (level <= 1) Show(tutorialHand, true);
}

void UIManager::OnUpdate() {
    if (engine::Input::KeyDown(GetScene(), engine::KeyCode::R)) RestartLevel();
    // The mute key; the settings remember it for the next run.
    if (engine::Input::KeyDown(GetScene(), engine::KeyCode::M))
        if (engine::Services* services = GetScene().Provided<engine::Services>()) services->SetMuted(!services->settings.Get().mute);
}

void UIManager::GameStart() {
    SetState(GameManager::GameState::InGame);
    Show(startPanel, false);
    Show(gamePanel, true);
}

void UIManager::OnGameEnd(bool isWin) {
    if (isWin)
        Success();
    else
        GameOver();
}

void UIManager::Success() {
    if (GameManager::instance) GameManager::instance->TriggerSuccessTaptic();
    GameSounds::Play(*this, "win");
    _ending = true;
    StartRoutine(EndingSequence());
    SetState(GameManager::GameState::GameEnded);
}

void UIManager::GameOver() {
    Show(gamePanel, false);
    Show(gameOverPanel, true);
    if (GameManager::instance) GameManager::instance->TriggerHeavyTaptic();
    GameSounds::Play(*this, "lose");
    SetState(GameManager::GameState::GameOver);
}

engine::Routine UIManager::EndingSequence() {
    if (countdownText) countdownText->Owner().SetActive(false);
    Show(confetti1, true);
    co_await engine::WaitSeconds{0.5f};
    Show(confetti2, true);
    co_await engine::WaitSeconds{0.5f};
    Show(confetti3, true);
    co_await engine::WaitSeconds{2.5f};
    Show(gamePanel, false);
    Show(successPanel, true);
    engine::Services* services = GetScene().Provided<engine::Services>();
    // The advance and its event reach the save together, or neither does.
    std::optional<engine::Database::Transaction> together;
    if (services) together.emplace(services->database);
    if (LevelManager::instance) LevelManager::instance->UpdateLevelIndex();
    // The label is the level now stored, one past the level just won.
    if (services)
        services->analytics.ProgressionEvent(engine::ProgressionStatus::Complete,
                                             std::to_string(services->store.GetInt(LevelManager::LevelKey, 1)));
    _ending = false;
}

void UIManager::RestartLevel() { GetScene().Reload(); }

void UIManager::NextLevel() { GetScene().Reload(); }

void UIManager::SetRemainingText(int current, int total) {
    Write(remainingText, std::to_string(current) + "/" + std::to_string(total));
}

void UIManager::OpenCountdownText() {
    if (countdownText) countdownText->Owner().SetActive(true);
}

void UIManager::CloseHandAnimation() { Show(tutorialHand, false); }

void UIManager::Reflect(engine::Fields& f) {
    f.Field("confetti1", confetti1);
    f.Field("confetti2", confetti2);
    f.Field("confetti3", confetti3);
    f.Field("startPanel", startPanel);
    f.Field("gamePanel", gamePanel);
    f.Field("gameOverPanel", gameOverPanel);
    f.Field("successPanel", successPanel);
    f.Field("remainingText", remainingText);
    f.Field("countdownText", countdownText);
    f.Field("startingLevelText", startingLevelText);
    f.Field("levelFailedText", levelFailedText);
    f.Field("levelSuccessfulText", levelSuccessfulText);
    f.Field("tutorialHand", tutorialHand);
    f.Operation("GameStart", [this] { GameStart(); });
    f.Operation("OnGameEnd", [this](bool isWin) { OnGameEnd(isWin); });
    f.Operation("Success", [this] { Success(); });
    f.Operation("GameOver", [this] { GameOver(); });
    f.Operation("RestartLevel", [this] { RestartLevel(); });
    f.Operation("NextLevel", [this] { NextLevel(); });
    f.Operation("OpenCountdownText", [this] { OpenCountdownText(); });
    f.Operation("CloseHandAnimation", [this] { CloseHandAnimation(); });
}
