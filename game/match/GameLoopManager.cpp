/*
 * Sets up a match, keeps its crates coming and decides how it ends. OnStart creates the characters
 * and crates, and StartGame then enables the characters and starts the crate loop. Characters
 * report back through OnStageChange, which leads to CheckStageChange, and through CharacterDead;
 * either can decide the match by RaiseGameEnd, followed by EndGame. The player is the first entry
 * of _characters, and that position is what sets it apart, so the order of the list matters
 * throughout.
 */
#include "game/match/GameLoopManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/services/Services.h"
#include "game/ai/StandartEnemy.h"
#include "game/bricks/BrickCollecter.h"
#include "game/bricks/CrateManager.h"
#include "game/characters/CharacterBase.h"
#include "game/core/VectorMath.h"
#include "game/match/LevelManager.h"
#include "game/match/SimpleFollowCamera.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

namespace {
// glm's constructor takes w first, so this is no rotation.
const glm::quat Identity(1.0f, 0.0f, 0.0f, 0.0f);
// Where the player starts, from stage 0's first grid point.
const glm::vec3 PlayerStartOffset(0.0f, 0.0f, 2.0f);
// How far from its grid point an opponent starts.
constexpr float EnemyStartDistance = 4.0f;
// Crates opened on stage 0 when the match is set up.
constexpr int FirstCrates = 3;
}  // namespace

void GameLoopManager::OnStart() {
    // Each boat learns its stage, so it carries only characters that stand there.
    for (int s = 0; s < StageCount(); ++s)
        if (stages[s])
            for (const auto& boat : stages[s]->Boats())
                if (boat) boat->SetStageID(s);
    // Comes before the count below, which puts everyone created on stage 0.
    createCharacters();
    playerCountInStage.assign(stages.size(), 0);
    if (!playerCountInStage.empty()) playerCountInStage[0] = static_cast<int>(_characters.size());
    // Crates must exist before the first ones can be opened.
    CreateAllCrates();
    if (_crateManager)
        for (int i = 0; i < FirstCrates; ++i) _crateManager->ActivateCrateAtStage(0);
    // Set last, so a StartGame call that comes earlier is only noted in _startPending and carried
    // out from here.
    _setUp = true;
    if (_startPending) StartRoutine(StartWhenSetUp());
}

engine::Routine GameLoopManager::StartWhenSetUp() {
    // After the characters' own first frames, which leave them stopped until play starts.
    co_await engine::NextFrame{};
    _startPending = false;
    StartGame();
}

// Makes the player and one opponent for each stage after the first: three stages give two
// opponents, with colour indices 1 and 2. Without a first stage that has grid points nobody is
// created.
void GameLoopManager::createCharacters() {
    _characters.clear();
    if (stages.empty() || !stages[0] || stages[0]->GridPoints().empty()) return;
    Stage& first = *stages[0];
    if (playerTemplate) {
        engine::GameObject& player =
            playerTemplate->Instantiate(GetScene(), first.GridPoints()[0] + PlayerStartOffset, Identity);
        prepareCharacter(player, 0);
    }
    for (int i = 1; i < StageCount(); ++i) {
        const engine::Template* opponent = EnemyTemplate(i - 1);
        if (!opponent) break;
        const glm::vec2 u = Rand().InsideUnitCircle();
        // Normalizing puts the opponent on a circle of radius 4 around its grid point, not
        // somewhere inside it: u = (0.3, 0.4) becomes (0.6, 0, 0.8) and then an offset of (2.4, 0,
        // 3.2).
        const glm::vec3 d = VectorMath::Normalize(glm::vec3(u.x, 0.0f, u.y)) * EnemyStartDistance;
        const glm::vec3 g = first.GetRandomGridPoint();
        engine::GameObject& enemy = opponent->Instantiate(GetScene(), g + d, Identity);
        prepareCharacter(enemy, i);
        enemy.SetName(enemy.Name() + std::to_string(i));
    }
    // Key i - 1 belongs to character i, as the player has none here; spare keys or opponents
    // without a key are passed over.
    for (size_t i = 1; i < _characters.size() && i - 1 < enemyKeys.size(); ++i)
        if (auto* enemy = dynamic_cast<StandartEnemy*>(_characters[i].Get())) enemy->pausePlayKeyCode = enemyKeys[i - 1];
    if (_followCamera && !_characters.empty() && _characters[0]) _followCamera->SetTarget(&_characters[0]->Node());
}

// `opponent` counts from 0. An entry that is empty or past the end of enemyTemplates falls back to
// the shared template, so the result is null only when that is unset too.
const engine::Template* GameLoopManager::EnemyTemplate(int opponent) const {
    if (opponent < static_cast<int>(enemyTemplates.size()) && enemyTemplates[opponent]) return enemyTemplates[opponent];
    return enemyTemplate;
}

// Ties a new character to the match in both directions: its stage changes come here, and the end
// of the match goes to it. An object without a CharacterBase is left out of _characters.
void GameLoopManager::prepareCharacter(engine::GameObject& character, int ColorIndex) {
    CharacterBase* c = character.GetComponent<CharacterBase>();
    if (!c) return;
    c->_manager = this;
    // The listeners hold Refs and test them when called, so neither side relies on the other still
    // being there.
    engine::Ref<GameLoopManager> self(this);
    c->OnStageChange.Add([self](CharacterBase& changed) {
        if (self) self->CheckStageChange(changed);
    });
    engine::Ref<CharacterBase> listener(c);
    OnGameEnd.Add([listener](bool isWin) {
        if (listener) listener->OnGameEnd(isWin);
    });
    _characters.emplace_back(c);
    if (BrickCollecter* collector = character.GetComponent<BrickCollecter>())
        collector->SetColor(static_cast<GameColors>(ColorIndex));
}

// The last stage gets no crates, because arriving there ends the match. With three stages, stages
// 0 and 1 get one crate per grid point.
void GameLoopManager::CreateAllCrates() {
    if (!_crateManager) return;
    _crateManager->PrepareLists(StageCount());
    for (int s = 0; s < StageCount() - 1; ++s) {
        if (!stages[s]) continue;
        for (const glm::vec3& point : stages[s]->GridPoints()) _crateManager->CreateCrate(s, point);
    }
}

void GameLoopManager::activateCharacters(bool isActive) {
    for (size_t i = 0; i < _characters.size(); ++i) {
        CharacterBase* c = _characters[i].Get();
        if (!c) continue;
        if (isActive)
            c->EnableCharacter();
        else
            c->DisableCharacter();
    }
}

void GameLoopManager::SendProgression(engine::ProgressionStatus status) const {
    engine::Services* services = GetScene().Provided<engine::Services>();
    if (!services) return;
    // The level being played: the stored one, or the one replayed from the level map.
    const int level = LevelManager::instance ? LevelManager::instance->levelIndex : services->store.GetInt(LevelManager::LevelKey, 1);
    services->analytics.ProgressionEvent(status, std::to_string(level));
}

// Each call that gets past the set-up check reports a start and launches a crate loop of its own,
// so call it once per match.
void GameLoopManager::StartGame() {
    // A start control pressed before the match is set up starts it once it is: with nobody
    // created yet there would be no one to enable and no populated stage for the crate timer.
    if (!_setUp) {
        _startPending = true;
        return;
    }
    activateCharacters(true);
    SendProgression(engine::ProgressionStatus::Start);
    StartRoutine(StartCrateLoop());
}

// Opens a crate on every populated stage at once, then waits a random time within randomCrateTime
// and repeats. crateLoop is read only after the wait, so clearing it lets the current wait run out
// and then ends the routine without another crate.
engine::Routine GameLoopManager::StartCrateLoop() {
    crateLoop = true;
    while (crateLoop) {
        const float w = Rand().Range(randomCrateTime.x, randomCrateTime.y);
        const int populated = std::min(StageCount() - 1, static_cast<int>(playerCountInStage.size()));
        for (int s = 0; s < populated; ++s)
            if (playerCountInStage[s] > 0 && _crateManager) _crateManager->ActivateCrateAtStage(s);
        co_await engine::WaitSeconds{w};
    }
}

bool GameLoopManager::IsPlayer(const CharacterBase& character) const {
    return !_characters.empty() && _characters[0].Get() == &character;
}

// The fields are filled before the event is raised, so listeners can read the rule and who decided
// it, and a stage change they cause finds the match already decided.
void GameLoopManager::RaiseGameEnd(bool isWin, const char* rule, CharacterBase& by) {
    _gameEndRaised = true;
    _endRule = rule;
    _decidedBy = &by;
    OnGameEnd.Raise(isWin);
}

// Expects stageID to have grown by exactly one, since it moves one head from s - 1 to s: counts of
// 3, 0, 0 become 2, 1, 0 on the first arrival. The counts are kept up even after the match is
// decided; the rest is not.
void GameLoopManager::CheckStageChange(CharacterBase& character) {
    const int s = character.stageID;
    if (s < 1 || s >= StageCount()) return;
    --playerCountInStage[s - 1];
    ++playerCountInStage[s];
    if (_gameEndRaised) return;

    if (s == StageCount() - 1) {
        activateCharacters(false);
        const bool isWin = IsPlayer(character);
        RaiseGameEnd(isWin, isWin ? "player-first" : "opponent-first", character);
        EndGame();
        return;
    }
    // The newcomer gets a crate at once instead of waiting for the crate loop's next round.
    if (_crateManager) _crateManager->ActivateCrateAtStage(s);
    if (IsPlayer(character)) {
        // The first opponent races on with the player. One that is already here plays on where
        // it is: sailing it again would count it a stage further than it stands.
        CharacterBase* first = _characters.size() > 1 ? _characters[1].Get() : nullptr;
        const bool firstArrived = first && first->stageID >= s;
        for (size_t i = 1; i < _characters.size(); ++i)
            if (_characters[i] && !(i == 1 && firstArrived)) _characters[i]->DisableCharacter();
        // Chosen from the stage the player has just left. It is only a preference, as SailOn looks
        // again after its wait.
        Boat* b = stages[s - 1] ? stages[s - 1]->GetEmptyBoat() : nullptr;
        if (b && first && !firstArrived) StartRoutine(SailOn(_characters[1], s - 1, b));
    } else if (CheckPlayerIsPreviousStage()) {
        activateCharacters(false);
        RaiseGameEnd(false, "all-ahead", character);
        EndGame();
    }
}

// Takes Refs by value because the routine outlives the call that started it, and the opponent or
// the boat may be gone when it resumes.
engine::Routine GameLoopManager::SailOn(engine::Ref<CharacterBase> opponent, int from, engine::Ref<Boat> preferred) {
    co_await engine::WaitSeconds{3.0f};
    // In those 3 s the opponent may have sailed on its own, or the boat may have been built
    // or taken by someone else.
    if (!opponent || opponent->stageID != from || opponent->onBoatTrip || !stages[from]) co_return;
    // The preferred boat comes first; failing that, the first boat on the stage that will take the
    // opponent. With none, the opponent simply stays.
    Boat* boat = preferred && preferred->CanSailManual(*opponent) ? preferred.Get() : nullptr;
    for (const auto& other : stages[from]->Boats())
        if (!boat && other && other->CanSailManual(*opponent)) boat = other.Get();
    if (boat) boat->SailManual(opponent);
}

// True only when every remaining opponent is strictly ahead. With the player on stage 0, opponents
// on 1 and 1 give true, while 1 and 0 give false: a tie keeps the match open.
bool GameLoopManager::CheckPlayerIsPreviousStage() const {
    if (_characters.empty() || !_characters[0]) return false;
    const int playerStage = _characters[0]->stageID;
    for (size_t i = 1; i < _characters.size(); ++i)
        if (_characters[i] && _characters[i]->stageID <= playerStage) return false;
    return true;
}

// The player's fall loses the match. An opponent's fall wins it only if that was the last one: the
// size is tested before the removal below, so 2 means the player and the one that fell, and with 3
// the race goes on.
void GameLoopManager::CharacterDead(CharacterBase& character) {
    if (!_gameEndRaised) {
        if (IsPlayer(character)) {
            RaiseGameEnd(false, "fell", character);
            EndGame();
        } else if (_characters.size() == 2) {
            RaiseGameEnd(true, "fell", character);
            EndGame();
        }
        SendProgression(engine::ProgressionStatus::Fail);
    }
    // The later entries move up, so once the first opponent is gone the next one takes index 1 and
    // its part in CheckStageChange.
    std::erase_if(_characters, [&character](const engine::Ref<CharacterBase>& c) { return c.Get() == &character; });
}

// Stops play but raises nothing; the code that decides a match calls RaiseGameEnd before it.
void GameLoopManager::EndGame() {
    activateCharacters(false);
    crateLoop = false;
}

// Null for a stage out of range or unset, so callers must test the result.
engine::Transform* GameLoopManager::GetBoat(int stageID, int playerColorIndex) const {
    if (stageID < 0 || stageID >= StageCount() || !stages[stageID]) return nullptr;
    return stages[stageID]->GetBoatWSuccess(playerColorIndex);
}

engine::Transform* GameLoopManager::GetClosestCrate(int stageID, glm::vec3 pos) const {
    return _crateManager ? _crateManager->ClosestCrate(stageID, pos) : nullptr;
}

void GameLoopManager::ReloadScene() { GetScene().Reload(); }

// Returns the first problem found, or an empty text when the stages will do. The order matters:
// the size and null tests come first, so stages[0] can be used in the last one.
std::string GameLoopManager::StagesProblem() const {
    // Boats have brick groups for three colours only: the player and two opponents.
    if (stages.empty() || stages.size() > 3)
        return "a level has one to three stages, not " + std::to_string(stages.size());
    for (size_t i = 0; i < stages.size(); ++i)
        if (!stages[i]) return "stage " + std::to_string(i) + " is null";
    // Two opponents start on two different grid points of stage 0.
    if (stages.size() == 3 && stages[0]->GridSize() < 2) return "stage 0 needs two grid points for two opponents";
    return {};
}

void GameLoopManager::Reflect(engine::Fields& f) {
    f.Field("stages", stages);
    f.Field("playerTemplate", playerTemplate);
    f.Field("enemyTemplate", enemyTemplate);
    f.Field("enemyTemplates", enemyTemplates);
    f.Field("_crateManager", _crateManager);
    f.Field("_followCamera", _followCamera);
    f.Field("randomCrateTime", randomCrateTime, {.min = 0});
    f.Field("OnGameEnd", OnGameEnd);
    f.Field("crateLoop", crateLoop);
    f.Field("enemyKeys", enemyKeys);
    // What a match needs of these fields together, checked once each is read.
    f.Check("stages", [this] { return StagesProblem(); });
    f.Check("playerTemplate", [this] { return playerTemplate ? "" : "a level needs a player template"; });
    // Goes through the same fallback as createCharacters, for one opponent fewer than there are
    // stages. The message counts from 1, so index 0 is reported as opponent 1.
    f.Check("enemyTemplate", [this] {
        for (int opponent = 0; opponent + 1 < static_cast<int>(stages.size()); ++opponent)
            if (!EnemyTemplate(opponent))
                return "opponent " + std::to_string(opponent + 1) + " has no template, here or in enemyTemplates";
        return std::string();
    });
    // Scene data can call these by name, so a start may arrive before OnStart has run; StartGame
    // then puts it off.
    f.Operation("StartGame", [this] { StartGame(); });
    f.Operation("EndGame", [this] { EndGame(); });
    f.Operation("ReloadScene", [this] { ReloadScene(); });
}
