#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/KeyCode.h"
#include "game/match/GameEndEvent.h"

namespace engine {
class GameObject;
class Template;
class Transform;
enum class ProgressionStatus;
}  // namespace engine
class Boat;
class CharacterBase;
class CrateManager;
class SimpleFollowCamera;
class Stage;

// Runs the match: creates the player and the opponents on stage 0, counts the characters per
// stage, builds the crates and keeps opening them on populated stages, and decides the end
// from stage changes and falls, raising OnGameEnd (true when the player won).
//
// Once the end has been raised, later stage changes and falls (a boat trip that was under
// way) still move the counts but decide nothing and send nothing.
class GameLoopManager : public engine::Component {
public:
    std::vector<engine::Ref<Stage>> stages;  // in the order of play; the index is the stage id
    std::vector<engine::Ref<CharacterBase>> _characters;  // 0 the player, then the opponents
    GameEndEvent OnGameEnd;
    bool crateLoop = true;
    std::vector<int> playerCountInStage;

    void StartGame();
    void EndGame();
    void activateCharacters(bool isActive);
    void CharacterDead(CharacterBase& character);
    void CreateAllCrates();
    engine::Transform* GetBoat(int stageID, int playerColorIndex) const;
    engine::Transform* GetClosestCrate(int stageID, glm::vec3 pos) const;
    void ReloadScene();
    // What decided the match: "player-first", "opponent-first", "all-ahead" or "fell"; empty
    // while it runs.
    std::string_view EndRule() const { return _endRule; }
    // The character whose arrival or fall decided the match; none while it runs.
    CharacterBase* DecidedBy() const { return _decidedBy.Get(); }

    void OnStart() override;
    void Reflect(engine::Fields& f) override;

private:
    // What makes `stages` unplayable, or nothing.
    std::string StagesProblem() const;

    void createCharacters();
    void prepareCharacter(engine::GameObject& character, int ColorIndex);
    const engine::Template* EnemyTemplate(int opponent) const;
    void CheckStageChange(CharacterBase& character);
    bool CheckPlayerIsPreviousStage() const;
    engine::Routine StartCrateLoop();
    engine::Routine StartWhenSetUp();
    // The match loop's trip for the first opponent when the player reaches a middle stage:
    // 3 s later, from stage `from`, on `preferred` or else another free boat of that stage,
    // if the opponent is still there and on no trip of its own.
    engine::Routine SailOn(engine::Ref<CharacterBase> opponent, int from, engine::Ref<Boat> preferred);
    // Raises the end once; see the class comment.
    void RaiseGameEnd(bool isWin, const char* rule, CharacterBase& by);
    bool IsPlayer(const CharacterBase& character) const;
    void SendProgression(engine::ProgressionStatus status) const;
    int StageCount() const { return static_cast<int>(stages.size()); }

    const engine::Template* playerTemplate = nullptr;
    const engine::Template* enemyTemplate = nullptr;
    // Per opponent, in creation order; where the list has no template, enemyTemplate.
    std::vector<const engine::Template*> enemyTemplates;
    engine::Ref<CrateManager> _crateManager;
    engine::Ref<SimpleFollowCamera> _followCamera;
    glm::vec2 randomCrateTime{5.0f, 15.0f};
    std::vector<engine::KeyCode> enemyKeys;
    bool _gameEndRaised = false;
    const char* _endRule = "";
    engine::Ref<CharacterBase> _decidedBy;
    bool _setUp = false;         // the first frame has created the characters and crates
    bool _startPending = false;  // StartGame came before that; it runs at the setup's end
};
