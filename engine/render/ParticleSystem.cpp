/*
 * Moves and ages an effect's particles each frame and gives birth to new ones. OnLateUpdate calls
 * Simulate, which first advances and removes the living particles, then walks the emission clock
 * through EmitUntil, which works out how many are due and has Emit create them. A newborn
 * therefore stays at its birth state until the next step. The renderer-facing getters derive
 * colour, size and place from a particle's age and birth values.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Particles still alive from an earlier run are kept; only the clock, the owed fraction and the
// landing level start afresh.
void ParticleSystem::Play() {
    emitting_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
    // The level is fixed here, so it doesn't follow the node later. Without a floor it lies too
    // far down to be reached.
    floor_ = floorBelow > 0.0f && space == Space::World ? Node().Position().y - floorBelow : -1e30f;
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The bound at 0 stops a long frame from
    // turning the velocity round.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        // Gravity pulls a landed particle under the level again on each step, and this puts it
        // back at rest.
        if (p.position.y < floor_) {
            p.position.y = floor_;
            p.velocity = glm::vec3(0.0f);
            p.spin = 0.0f;
        }
        p.angle += p.spin * dt;
        p.age += dt;
    }
    // Removing at the full lifetime keeps age / lifetime below 1 for the particles that are left.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    // With a looping duration of 1, a clock at 0.9 and a step of 0.3, the first pass emits for 0.9
    // to 1 and the second for 0 to 0.2.
    float end = time_ + dt;
    // A long frame may pass the end of several loops; each pass emits what it owes.
    while (emitting_) {
        const float to = std::min(end, duration);
        EmitUntil(time_, to);
        time_ = to;
        if (end < duration) break;
        // A looping effect of zero duration would never use up `end`, so it stops here as well.
        if (!looping || duration <= 0.0f) {
            emitting_ = false;
            break;
        }
        end -= duration;
        time_ = 0.0f;
    }
}

// The span includes `from` but not `to`, so a burst on the border of two steps fires once, in the
// later one. A burst timed at or after `duration` doesn't fire.
void ParticleSystem::EmitUntil(float from, float to) {
    int count = 0;
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to) count += burst.count;
    // At 10 a second, a step of 0.25 s owes 2.5: 2 are emitted and 0.5 is carried. The next step
    // then owes 3.
    rateCarry_ += rateOverTime * (to - from);
    const int fromRate = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(fromRate);
    Emit(count + fromRate);
}

void ParticleSystem::Emit(int count) {
    if (!GetScene().Settings().drawn) return;
    Random& r = random_;
    const Transform& node = Node();
    // Simulate moves time_ on only after EmitUntil returns, so all particles of one span take
    // their start colour from the span's beginning.
    const float clock = duration > 0.0f ? std::clamp(time_ / duration, 0.0f, 1.0f) : 0.0f;
    // Births beyond maxParticles are dropped, not made up for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        glm::vec3 offset(0.0f), direction(0.0f, 1.0f, 0.0f);
        switch (shape) {
            case Shape::Sphere:
            case Shape::Hemisphere:
                direction = r.OnUnitSphere();
                if (shape == Shape::Hemisphere) direction.y = std::abs(direction.y);
                offset = direction * shapeRadius * r.Value();
                break;
            case Shape::Cone: {
                const glm::vec2 disc = r.InsideUnitCircle();
                offset = glm::vec3(disc.x, 0.0f, disc.y) * shapeRadius;
                // The root shifts tilts outwards so that directions don't bunch round the axis: at
                // 25 degrees, a draw of 0.25 tilts by 12.5 degrees rather than 6.25.
                const float tilt = glm::radians(coneAngle) * std::sqrt(r.Value());
                const float around = r.Range(0.0f, glm::two_pi<float>());
                direction = {std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around)};
                break;
            }
            case Shape::Circle: {
                const float around = r.Range(0.0f, glm::two_pi<float>());
                direction = {std::cos(around), 0.0f, std::sin(around)};
                offset = direction * shapeRadius;
                break;
            }
        }
        Particle p;
        const float speed = r.Range(startSpeed.x, startSpeed.y);
        // World particles take the node's position and rotation once, at birth. Local ones stay in
        // node space, and WorldPosition applies the node's current transform when asked.
        if (space == Space::World) {
            p.position = node.Position() + node.Rotation() * offset;
            p.velocity = node.Rotation() * direction * speed;
        } else {
            p.position = offset;
            p.velocity = direction * speed;
        }
        p.spinAxis = r.OnUnitSphere();
        // The minimum keeps ColorOf and SizeOf from dividing by zero.
        p.lifetime = std::max(1e-3f, r.Range(startLifetime.x, startLifetime.y));
        p.size = r.Range(startSize.x, startSize.y);
        p.angle = r.Range(0.0f, glm::two_pi<float>());
        p.spin = glm::radians(r.Range(startSpin.x, startSpin.y));
        p.pick = r.Value();
        p.startColor = startColor.Evaluate(clock, p.pick);
        particles_.push_back(p);
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime, p.pick);
}

// A particle of size 0.4 with factors from 1 to 0 measures 0.3 after a quarter of its life.
float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * glm::mix(sizeOverLifetime.x, sizeOverLifetime.y, p.age / p.lifetime);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return space == Space::World ? p.position : Node().TransformPoint(p.position);
}

void ParticleSystem::OnCreate() {
    // Each effect draws from its own source, so adding an effect never changes the game's
    // random sequence, and a run still replays from its seed.
    random_.Seed(GetScene().Settings().seed ^ static_cast<uint32_t>(CreationIndex() * 0x9E3779B9u));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// Emission ends too, so without playOnAwake the effect stays silent after being enabled again
// until Play is called.
void ParticleSystem::OnDisable() {
    emitting_ = false;
    Clear();
}

void ParticleSystem::OnLateUpdate() { Simulate(Time().delta); }

void ParticleSystem::Reflect(Fields& f) {
    f.Field("duration", duration, {.min = 0});
    f.Field("looping", looping);
    f.Field("playOnAwake", playOnAwake);
    f.Field("startLifetime", startLifetime);
    f.Field("startSpeed", startSpeed);
    f.Field("startSize", startSize);
    f.Field("startSpin", startSpin);
    f.Field("startColor", startColor);
    f.Field("colorOverLifetime", colorOverLifetime);
    f.Field("sizeOverLifetime", sizeOverLifetime);
    f.Field("gravity", gravity);
    f.Field("drag", drag, {.min = 0});
    f.Field("floorBelow", floorBelow, {.min = 0});
    f.Field("rateOverTime", rateOverTime, {.min = 0});
    f.Field("bursts", bursts);
    f.Field("shape", shape);
    f.Field("shapeRadius", shapeRadius, {.min = 0});
    f.Field("coneAngle", coneAngle, {.min = 0, .max = 180});
    f.Field("look", look);
    f.Field("space", space);
    f.Field("maxParticles", maxParticles, {.min = 0});
    // The operations capture `this`, so they must not be run after the component is gone.
    f.Operation("Play", [this] { Play(); });
    f.Operation("Stop", [this] { Stop(); });
}

// The numbers here and in the two tables below are written by hand and must follow the order of
// the enumerators in the header; reordering an enum without its table would attach names to the
// wrong values.
std::span<const EnumEntry> EnumEntriesOf(ParticleSystem::Shape) {
    static constexpr std::array<EnumEntry, 4> entries{{{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}, {"Circle", 3}}};
    return entries;
}

std::span<const EnumEntry> EnumEntriesOf(ParticleSystem::Look) {
    static constexpr std::array<EnumEntry, 5> entries{
        {{"Soft", 0}, {"Ring", 1}, {"Confetti", 2}, {"Chunk", 3}, {"Plank", 4}}};
    return entries;
}

std::span<const EnumEntry> EnumEntriesOf(ParticleSystem::Space) {
    static constexpr std::array<EnumEntry, 2> entries{{{"World", 0}, {"Local", 1}}};
    return entries;
}

}  // namespace engine
