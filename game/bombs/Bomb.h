#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/MaterialInstance.h"
#include "game/core/GameColors.h"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Transform;
class UIImage;
}  // namespace engine
class GradientContainer;

// The bomb a character carries on a node below it. Laid with Drop, it burns down for
// `_countdown` seconds with a pulsing ring and a filling gauge, blows apart everything
// explosible within `_radius` in the owner's colour, vanishes for 0.2 s and comes back to the
// character, where it recharges for `_cooldown` seconds (the body's "_FillAmount" rising) and
// then tells the character (HasBomb(1), sent upwards). Its effects take the owner's colour
// from two gradient lists.
class Bomb : public engine::Component {
public:
    GameColors PlayerColor = GameColors::Red;  // given by the owner's brick stack on its first frame
    bool isPlayerBomb = false;

    bool CanDrop() const { return _canDrop; }
    float Countdown() const { return _countdown; }
    float Radius() const { return _radius; }
    // Lays the bomb at the world point and starts the countdown; ignored while not ready.
    void Drop(glm::vec3 pos);

    void OnStart() override;
    void Reflect(engine::Fields& f) override;

private:
    void prepareFx();
    engine::Routine Boom();
    void Explode();
    void ShakeCamera(glm::vec3 blast) const;
    engine::Routine StartCoolDown();
    void ShowGauge(bool shown);

    float _radius = 4.0f;
    float _bombForce = 10.0f;
    float _cooldown = 3.0f;
    float _countdown = 2.0f;
    bool _canDrop = false;
    engine::Ref<engine::GameObject> meshObject;
    engine::Ref<engine::Transform> _parent;
    glm::vec3 _startPos{0.0f};
    glm::quat _startRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::MaterialInstance _mat;
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::ParticleSystem> _ring;
    engine::Ref<engine::ParticleSystem> _splash;
    std::vector<engine::Ref<engine::ParticleSystem>> wick;
    std::vector<engine::Ref<engine::ParticleSystem>> blastFX;  // the flash and the smoke, with the splash
    engine::Ref<GradientContainer> _ringGradients;
    engine::Ref<GradientContainer> _splashGradients;
    float ringFXrate = 0.0f;  // seconds between ring pulses: a third of the countdown
    engine::Ref<engine::UIImage> inner;
    engine::Ref<engine::UIImage> outer;
    std::vector<engine::Collider*> _blastHits;  // reused, so a blast allocates nothing once warm
};
