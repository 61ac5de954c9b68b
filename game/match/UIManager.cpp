/*
 * Switches panels and texts as a match goes from start through play to a win or a loss, and
 * records the phase in GameManager. GameStart notes the scene clock, and OnGameEnd turns it into
 * the match's length before branching. A loss shows its panel at once, while a win runs a timed
 * routine that stores the record, advances the level and reports it. References to panels and
 * labels that are not set are skipped, so a scene can do without them.
 */
#include "game/match/UIManager.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/bricks/BrickCollecter.h"
#include "game/characters/CharacterBase.h"
#include "game/core/GameSounds.h"
#include "game/core/Messages.h"
#include "game/match/GameLoopManager.h"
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

const glm::vec4 StarLit{1.0f, 0.84f, 0.2f, 1.0f};
const glm::vec4 StarDim{0.1f, 0.12f, 0.25f, 0.45f};

}  // namespace

void UIManager::OnCreate() {
    if (!instance) instance = this;
}

void UIManager::OnStart() {
    // The level number is set in LevelManager::OnCreate, so this has to run after it. Without that
    // manager the labels and the hand stay as authored.
    if (!LevelManager::instance) return;
    const int level = LevelManager::instance->levelIndex;
    const std::string n = std::to_string(level);
    Write(startingLevelText, Text(Message::Level, n));
    Write(levelFailedText, Text(Message::LevelFailed, n));
    Write(levelSuccessfulText, Text(Message::LevelSuccessful, n));
    // The hand is only ever turned on here; on later levels it keeps its authored state.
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
    _startTime = GetScene().GetClock().time;
    Show(startPanel, false);
    Show(gamePanel, true);
}

void UIManager::OnGameEnd(bool isWin) {
    // Taken before branching, because the win sequence stores the time about 3.5 s later and its
    // waits must not count. A start at 12 s and an end at 70 s give 58 s.
    _matchSeconds = GetScene().GetClock().time - _startTime;
    if (isWin)
        Success();
    else
        GameOver();
}

void UIManager::Success() {
    if (GameManager::instance) GameManager::instance->TriggerSuccessTaptic();
    GameSounds::Play(*this, "win");
    // Raised before the routine starts, since the routine lowers it once the win is stored.
    _ending = true;
    StartRoutine(EndingSequence());
    SetState(GameManager::GameState::GameEnded);
}

void UIManager::GameOver() {
    Show(gamePanel, false);
    // The reason is read back from the match loop, so the loop must have set its rule before the
    // end arrives here.
    Write(failReasonText, LossReason());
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
    // Held until the routine's body ends, so the record, the level advance and the event all fall
    // within its lifetime. No wait follows it; adding one would keep the transaction open across
    // frames.
    if (services) together.emplace(services->database);
    // Must come before UpdateLevelIndex, as the record belongs to the level just won: a win on
    // level 3 is stored under 3, and only then does the level become 4.
    if (services && LevelManager::instance)
        _win = LevelRecords::Store(services->store, LevelManager::instance->levelIndex, _matchSeconds,
                                   LevelManager::instance->parTime);
    if (_win) ShowWin(*_win);
    // True only while a LevelManager exists, which the event below relies on when it reads the
    // instance without a check.
    const bool replay = LevelManager::instance && LevelManager::instance->IsReplay();
    // Called for a replay too, where it returns without changing anything.
    if (LevelManager::instance) LevelManager::instance->UpdateLevelIndex();
    // The label is the level now stored, one past the level just won; a replay's is the level
    // replayed, as the stored level stays.
    if (services)
        services->analytics.ProgressionEvent(
            engine::ProgressionStatus::Complete,
            std::to_string(replay ? LevelManager::instance->levelIndex : services->store.GetInt(LevelManager::LevelKey, 1)));
    _ending = false;
}

void UIManager::ShowWin(const LevelRecords::Win& win) {
    Write(timeText, Text(Message::Time, ClockTime(win.seconds)));
    // Store always fills in a best time, so the fallback to this win's own time is only a guard.
    Write(bestText, win.newBest ? Text(Message::NewBest) : Text(Message::Best, ClockTime(win.record.bestSeconds.value_or(win.seconds))));
    // Lit by this win's stars, not the record's: two stars light images 0 and 1 and dim the third,
    // even if an earlier win earned three.
    for (size_t i = 0; i < starImages.size(); ++i)
        if (starImages[i]) starImages[i]->color = static_cast<int>(i) < win.stars ? StarLit : StarDim;
}

std::string UIManager::LossReason() const {
    const GameLoopManager* loop = GetScene().FindComponent<GameLoopManager>(true);
    if (!loop) return "";
    // The strings must match those the match loop sets. A rule not handled below, including the
    // empty one, leaves the reason blank.
    const std::string_view rule = loop->EndRule();
    if (rule == "fell") return Text(Message::FellIntoSea);
    if (rule == "all-ahead") return Text(Message::EveryoneAhead);
    if (rule == "opponent-first") {
        const CharacterBase* first = loop->DecidedBy();
        // Gray stands in when the deciding character is gone or has no collector.
        const GameColors color = first && first->_collector ? first->_collector->PlayerGameColor() : GameColors::Gray;
        return Text(Message::ReachedLastFirst, ColorName(color));
    }
    return "";
}

void UIManager::RestartLevel() { GetScene().Reload(); }

void UIManager::NextLevel() {
    // After a replay the game goes on where the stored level stands.
    LevelManager::EndReplay();
    // Ending the replay has to come before this, since the new scene's LevelManager reads that
    // mode as it is created. After an ordinary win the stored level has already moved on, so a
    // plain reload is enough to reach the next one.
    GetScene().Reload();
}

void UIManager::SetRemainingText(int current, int total) {
    Write(remainingText, std::to_string(current) + "/" + std::to_string(total));
}

void UIManager::OpenCountdownText() {
    // The whole owning object is activated, not just the text; the win sequence deactivates the
    // same object.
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
    f.Field("failReasonText", failReasonText);
    f.Field("timeText", timeText);
    f.Field("bestText", bestText);
    f.Field("starImages", starImages);
    // Scene data binds to operations by these names, so renaming one means changing the scenes
    // that use it.
    f.Operation("GameStart", [this] { GameStart(); });
    f.Operation("OnGameEnd", [this](bool isWin) { OnGameEnd(isWin); });
    f.Operation("Success", [this] { Success(); });
    f.Operation("GameOver", [this] { GameOver(); });
    f.Operation("RestartLevel", [this] { RestartLevel(); });
    f.Operation("NextLevel", [this] { NextLevel(); });
    f.Operation("OpenCountdownText", [this] { OpenCountdownText(); });
    f.Operation("CloseHandAnimation", [this] { CloseHandAnimation(); });
}
