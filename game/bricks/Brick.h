#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/TriggerListener.h"
#include "engine/render/MaterialInstance.h"
#include "game/core/GameColors.h"
#include "game/core/IExplosible.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

// A small physical piece with a colour and a home: the parent and local placement it had
// when it was created, normally a slot in a crate. Bombs blow it loose, characters stack it,
// boats fly it onto a piece of theirs and send it home; every homecoming raises OnPlaced,
// which is how a crate counts its bricks back.
//
// Stable (at home, on a stack, flying to a boat): kinematic and at rest. Dynamic (blown
// loose): simulated, without a parent. A brick at home always shows white.
class Brick : public engine::Component, public IExplosible, public engine::TriggerListener {
public:
    engine::Event<> OnPlaced;
    // A brick a crate's burst threw reached the sea before anyone took it.
    engine::Event<> OnLostToSea;

    GameColors BrickGameColor() const { return _brickGameColor; }
    // Marks the brick as thrown by a crate's burst, until it is next held still (taken, flown
    // or at home), so a loss to the sea can be told apart.
    void MarkBurst() { _burst = true; }
    bool IsCollectible() const { return _isCollectible; }

    // Detaches the brick, pushes it `explosionForce` away from the centre (a change of
    // velocity, mass ignored) and fades it to the bomb's colour. The radius is not used.
    void Explode(glm::vec3 explosionCenter, float explosionForce, float radius, GameColors bombColor) override;
    // Recolours with a fade over `colorChangeTime`; a brick that is not active in the scene
    // is sent home instead. Gray makes it uncollectible until it lands again.
    void SetColor(GameColors newGameColor);

    // Flies the brick out of its parent to the world placement in `moveTime` seconds, then
    // sends it home. The caller starts it on its own component.
    engine::Routine MoveTo(glm::vec3 pos, glm::quat rot, float moveTime);
    // Makes the brick a stable child of `target` and glides it to `position` (target's local
    // space) with no turn left, in `moveTime` seconds. The caller starts it on its own component.
    engine::Routine MoveTo(engine::Ref<engine::Transform> target, glm::vec3 position, float moveTime);

    // A stable child of `parent` at the local position, turned as the parent is.
    void SetParent(engine::Transform* parent, glm::vec3 pos);
    // Home at once: stable, white, back in its slot at its own size; raises OnPlaced.
    void ResetParent();
    // Into the sea: home at once, told to the burst's crate when the burst threw it there.
    void Sink();
    virtual void SetStable(bool isStable);
    // Detached, keeping its world placement and size, and dynamic.
    void ClearParent();

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Reflect(engine::Fields& f) override;

protected:
    GameColors _brickGameColor = GameColors::White;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Transform> _startParent;
    glm::vec3 _startPos{0.0f};
    glm::quat _startRot{1.0f, 0.0f, 0.0f, 0.0f};
    float colorChangeTime = 1.0f;
    engine::MaterialInstance _material;
    bool _isCollectible = false;

private:
    engine::Routine ChangeColorOverTime();
    void ShowColor(const glm::vec4& color);

    engine::RoutineHandle _colorFade;
    bool _burst = false;
};
