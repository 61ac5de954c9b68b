#pragma once
#include "GameFixture.h"
#include "SetField.h"

#include "engine/input/Joystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/bombs/Bomb.h"
#include "game/bricks/BrickCollecter.h"
#include "game/characters/PlayerControl.h"
#include "game/movement/PlayerMovement.h"

namespace gametest {

// The player's mover with the authored values a level gives it.
struct PlayerMover : Orvel::Actions::Movement::PlayerMovement {
    PlayerMover() {
        maxSpeed = 0.1f;
        transformInterpolater.vectorLerpCoefficient = 1.0f;
        transformInterpolater.quaternionLerpCoefficient = 0.3f;
    }
};

// Builds the player's character as its template does: capsule, animator, mover, brick stack,
// character, and a bomb on a child in front of the chest.
inline void BuildPlayer(engine::GameObject& o) {
    auto& capsule = o.AddComponent<engine::CharacterCapsule>();
    capsule.center = {0, 1, 0};
    o.AddComponent<engine::Animator>(CharacterParameters());
    o.AddComponent<PlayerMover>();
    o.AddComponent<BrickCollecter>();
    engine::GameObject& bombObject = o.GetScene().CreateObject("Bomb", &o.Node());
    bombObject.Node().SetLocalPosition({0, 1, 0.6f});
    engine::GameObject& mesh = o.GetScene().CreateObject("Mesh", &bombObject.Node());
    Bomb& bomb = bombObject.AddComponent<Bomb>();
    SetField(bomb, "meshObject", &mesh);
    SetField(bomb, "_countdown", 1.0f);
    SetField(bomb, "_cooldown", 1.0f);
    o.AddComponent<PlayerControl>();
}

class Characters : public GameScene {
protected:
    Characters() { Object("Joystick").AddComponent<engine::Joystick>(); }

    // Flat ground whose top is at height `top`.
    engine::GameObject& Ground(float top = 1.0f, glm::vec3 size = {100, 1, 100}, glm::vec3 at = {0, 0, 0}) {
        engine::GameObject& ground = Object("Ground", at + glm::vec3(0, top - 0.5f, 0));
        ground.AddComponent<engine::BoxCollider>().size = size;
        return ground;
    }
    PlayerControl& Player(glm::vec3 at = {0, 1, 0}) {
        engine::GameObject& o = Object("Player", at);
        BuildPlayer(o);
        return *o.GetComponent<PlayerControl>();
    }
    static engine::Animator& AnimatorOf(CharacterBase& c) { return *c.GetComponent<engine::Animator>(); }
    static PlayerMover& MoverOf(CharacterBase& c) { return *c.GetComponent<PlayerMover>(); }
};

}  // namespace gametest
