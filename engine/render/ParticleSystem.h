#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Gradient.h"

namespace engine {

// `count` particles at once when the effect's clock passes `time` (seconds from Play).
struct ParticleBurst {
    float time = 0.0f;
    int count = 1;

    void Reflect(Fields& f) {
        f.Field("time", time, {.min = 0});
        f.Field("count", count, {.min = 0});
    }
};

// A particle effect, simulated on the CPU every frame. Play starts the emission clock from 0;
// it runs for `duration` seconds (and starts over when `looping`), emitting `rateOverTime`
// particles a second plus the bursts. Stop ends the emission; live particles finish their
// lives. Deactivating the object clears the effect, and when `playOnAwake` is set it plays
// whenever the object becomes active. In a scene that is never drawn (SceneSettings::drawn)
// the emission clock runs as in any other, but no particle is born: nothing would see it, and
// each effect draws from its own random source, so the game plays the same either way.
class ParticleSystem : public Component {
public:
    // Where particles are born and which way they fly. Directions are in the node's axes.
    //   Sphere      anywhere within shapeRadius, outwards in every direction
    //   Hemisphere  as Sphere, upper half only
    //   Cone        from within shapeRadius of the node, upwards within coneAngle of +y
    //   Circle      on a flat ring of shapeRadius, outwards along the ground
    enum class Shape { Sphere, Hemisphere, Cone, Circle };
    // How the window draws a particle.
    //   Soft      a round blob facing the camera
    //   Ring      a flat ring lying in the node's xz plane
    //   Confetti  a tumbling paper square
    //   Chunk     a small tumbling cube
    //   Plank     a tumbling board, as long as the size and a third as wide
    enum class Look { Soft, Ring, Confetti, Chunk, Plank };
    // World: particles stay where they were born when the node moves. Local: they move with it.
    enum class Space { World, Local };

    struct Particle {
        glm::vec3 position;  // in world or node space, as `space` says
        glm::vec3 velocity;
        glm::vec3 spinAxis;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float angle = 0.0f;  // radians about spinAxis
        float spin = 0.0f;   // radians per second
        float pick = 0.0f;   // chooses this particle's mix of random colours
        glm::vec4 startColor{1.0f};
    };

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    glm::vec2 startLifetime{1.0f, 1.0f};  // seconds, min and max
    glm::vec2 startSpeed{1.0f, 2.0f};
    glm::vec2 startSize{0.2f, 0.3f};
    glm::vec2 startSpin{0.0f, 0.0f};  // degrees per second
    ParticleColor startColor;
    ParticleColor colorOverLifetime;  // multiplies startColor, along each particle's life
    glm::vec2 sizeOverLifetime{1.0f, 1.0f};  // size factor at birth and at death
    float gravity = 0.0f;  // downward acceleration, units per second squared
    float drag = 0.0f;     // share of the speed lost per second
    // Above 0, particles in world space land on the level this far below where the node stood
    // at Play, and lie there for the rest of their lives.
    float floorBelow = 0.0f;
    float rateOverTime = 0.0f;
    std::vector<ParticleBurst> bursts;
    Shape shape = Shape::Sphere;
    float shapeRadius = 0.0f;
    float coneAngle = 25.0f;  // degrees
    Look look = Look::Soft;
    Space space = Space::World;
    int maxParticles = 200;

    void Play();
    void Stop();
    void Clear();
    // Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    // Seconds on the emission clock since Play.
    float EmissionTime() const { return time_; }
    void Emit(int count);

    // Advances the effect by dt seconds; the engine calls it after every frame's updates.
    void Simulate(float dt);

    const std::vector<Particle>& Particles() const { return particles_; }
    // A particle's colour and size now.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Where a particle is in the world.
    glm::vec3 WorldPosition(const Particle& p) const;

    void Reflect(Fields& f) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void EmitUntil(float from, float to);

    std::vector<Particle> particles_;
    Random random_;
    bool emitting_ = false;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;  // the fraction of a particle owed by the rate so far
    float floor_ = -1e30f;    // the landing level since Play, in world space
};

std::span<const EnumEntry> EnumEntriesOf(ParticleSystem::Shape);
std::span<const EnumEntry> EnumEntriesOf(ParticleSystem::Look);
std::span<const EnumEntry> EnumEntriesOf(ParticleSystem::Space);

}  // namespace engine
