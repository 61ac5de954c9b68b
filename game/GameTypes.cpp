/*
 * Fills a registry with the game's component classes, pairing each C++ type with a text name. One
 * function does it in a single run of calls, keeps no state of its own and writes only to the
 * registry the caller passes in. The includes are what make the classes visible to the template
 * arguments.
 */
#include "game/GameTypes.h"

#include "engine/core/ComponentTypes.h"
#include "game/ai/EnemyController.h"
#include "game/ai/RouteEnemy.h"
#include "game/ai/StandartEnemy.h"
#include "game/bombs/Bomb.h"
#include "game/bombs/BombLauncher.h"
#include "game/bombs/Bomber.h"
#include "game/bombs/GradientContainer.h"
#include "game/bricks/BrickCollecter.h"
#include "game/bricks/BrickCrate.h"
#include "game/bricks/CrateManager.h"
#include "game/bricks/FakeBrick.h"
#include "game/bricks/RealBrick.h"
#include "game/characters/PlayerControl.h"
#include "game/hud/Guidance.h"
#include "game/hud/LevelMap.h"
#include "game/hud/RaceHud.h"
#include "game/hud/Tutorial.h"
#include "game/hud/Soundtrack.h"
#include "game/match/GameLoopManager.h"
#include "game/match/GameManager.h"
#include "game/match/LevelManager.h"
#include "game/match/SimpleFollowCamera.h"
#include "game/match/UIManager.h"
#include "game/movement/ActionController.h"
#include "game/movement/ActionSchduler.h"
#include "game/movement/EnemyMovement.h"
#include "game/movement/PlayerMovement.h"
#include "game/stages/Boat.h"
#include "game/stages/Shore.h"
#include "game/stages/Stage.h"

// The compiler does not compare the text with the type beside it, so a mistyped name still builds.
void RegisterGameTypes(engine::ComponentTypes& types) {
    types.Register<GameManager>("GameManager");
    types.Register<LevelManager>("LevelManager");
    // LevelSet's playability check looks for this exact text, so changing it here alone would have
    // levels refused as lacking a match loop.
    types.Register<GameLoopManager>("GameLoopManager");
    types.Register<UIManager>("UIManager");
    types.Register<SimpleFollowCamera>("SimpleFollowCamera");
    // The text leaves out the namespace, here and in the two lines below, so equal class names
    // from different namespaces would share one text.
    types.Register<Orvel::Core::ActionSchduler>("ActionSchduler");
    types.Register<Orvel::Controllers::Playables::ActionController>("ActionController");
    types.Register<Orvel::Actions::Movement::PlayerMovement>("PlayerMovement");
    types.Register<EnemyMovement>("EnemyMovement");
    types.Register<PlayerControl>("PlayerControl");
    types.Register<StandartEnemy>("StandartEnemy");
    types.Register<EnemyController>("EnemyController");
    types.Register<RouteEnemy>("RouteEnemy");
    types.Register<RealBrick>("RealBrick");
    types.Register<FakeBrick>("FakeBrick");
    types.Register<BrickCollecter>("BrickCollecter");
    types.Register<BrickCrate>("BrickCrate");
    types.Register<CrateManager>("CrateManager");
    types.Register<Bomb>("Bomb");
    types.Register<Bomber>("Bomber");
    types.Register<BombLauncher>("BombLauncher");
    types.Register<GradientContainer>("GradientContainer");
    types.Register<Stage>("Stage");
    types.Register<Shore>("Shore");
    types.Register<Boat>("Boat");
    types.Register<RaceHud>("RaceHud");
    types.Register<LevelMap>("LevelMap");
    types.Register<Guidance>("Guidance");
    types.Register<Tutorial>("Tutorial");
    // No include carries this class's name; its declaration comes through one of the other
    // headers.
    types.Register<LevelMapTile>("LevelMapTile");
    types.Register<Soundtrack>("Soundtrack");
}
