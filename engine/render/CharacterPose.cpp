/*
 * Poses a character by formula, with no stored animation data. Each clip function turns a phase
 * into a set of joint angles, Sample picks the function by clip name, and Mix blends two such sets
 * during a cross-fade. PoseCharacter then builds the matrices from the result: first the body
 * about the hips, then each limb on top of the body. No state is kept between calls, so equal
 * arguments give equal poses.
 */
#include "engine/render/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

constexpr float tau = glm::two_pi<float>();
// At the height of the leg joints, so pitching the body about this point leaves those joints where
// they are.
constexpr glm::vec3 hipCenter{0.0f, 0.55f, 0.0f};

// A pose as joint angles (radians). Pitch about +x leans the body forward and swings a
// hanging limb backwards; roll about +z lifts an arm sideways.
struct Joints {
    glm::vec3 rootOffset{0.0f};
    float rootPitch = 0.0f;
    float rootRoll = 0.0f;
    // In these arrays index 0 is the left side and 1 the right.
    float armPitch[2] = {0.0f, 0.0f};
    float armRoll[2] = {0.0f, 0.0f};  // outward, for each side
    float legPitch[2] = {0.0f, 0.0f};
};

// One full sine turn for each unit of phase, so a clip built on it joins up when phase wraps from
// 1 to 0.
float Wave(float phase) { return std::sin(tau * phase); }
// Rises from 0 to 1 at mid-phase and falls back to 0; the clamp keeps it from going negative
// outside 0..1.
float Bump(float phase) { return std::sin(glm::pi<float>() * std::clamp(phase, 0.0f, 1.0f)); }
// Eases in and out with no speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5. Callers rely
// on the clamp to hold a pose.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Driven by seconds instead of phase; the arms drift between 0.05 and 0.11 radians from the body.
Joints Idle(float time) {
    Joints j;
    const float breath = std::sin(time * 2.4f);
    j.rootOffset.y = 0.012f * breath;
    j.armRoll[0] = j.armRoll[1] = 0.08f + 0.03f * breath;
    return j;
}

// The left foot is furthest forward at a quarter of the stride, the right at three quarters,
// where the run's footstep events fall.
Joints Run(float phase) {
    Joints j;
    const float swing = Wave(phase);
    // The absolute value lifts the body twice a stride, highest when the legs are furthest apart.
    j.rootOffset.y = 0.07f * std::abs(std::sin(tau * phase));
    j.rootPitch = 0.18f;
    j.legPitch[0] = -0.75f * swing;
    j.legPitch[1] = 0.75f * swing;
    // Each arm swings against the leg on its own side: at phase 0.25 the left leg is at -0.75 and
    // the left arm at 0.85.
    j.armPitch[0] = 0.85f * swing;
    j.armPitch[1] = -0.85f * swing;
    j.armRoll[0] = j.armRoll[1] = 0.12f;
    return j;
}

Joints PutDown(float phase) {
    Joints j;
    const float bend = Bump(phase);
    j.rootOffset.y = -0.16f * bend;
    j.rootPitch = 0.6f * bend;
    // Legs inherit the body's lean, so this takes back part of it: at full bend they stand at 0.6
    // - 0.35 = 0.25.
    j.legPitch[0] = j.legPitch[1] = -0.35f * bend;
    j.armPitch[0] = j.armPitch[1] = -1.2f * bend;
    j.armRoll[0] = j.armRoll[1] = 0.08f;
    return j;
}

Joints Hit(float phase) {
    Joints j;
    // Thrown back fully by phase 0.15, then a slow recovery: at 0.575 the knock is down to 0.5,
    // and at 1 it is gone.
    const float knock = phase < 0.15f ? Smooth(phase / 0.15f) : 1.0f - Smooth((phase - 0.15f) / 0.85f);
    // The shake fades out linearly, so the clip ends without a leftover roll.
    const float shake = std::sin(phase * 40.0f) * (1.0f - phase);
    j.rootPitch = -0.45f * knock;
    j.rootRoll = 0.12f * shake;
    j.rootOffset.z = -0.12f * knock;
    j.armPitch[0] = j.armPitch[1] = -2.2f * knock;
    j.armRoll[0] = j.armRoll[1] = 0.5f * knock;
    j.legPitch[0] = 0.3f * knock;
    j.legPitch[1] = -0.2f * knock;
    return j;
}

Joints Jump(float phase) {
    Joints j;
    // Height and limbs share one arc, peaking at mid-phase, so take-off and landing are both the
    // rest pose.
    const float air = Bump(phase);
    j.rootOffset.y = 0.55f * air;
    j.legPitch[0] = -0.6f * air;
    j.legPitch[1] = 0.4f * air;
    j.armPitch[0] = j.armPitch[1] = -2.4f * air;
    j.armRoll[0] = j.armRoll[1] = 0.35f * air;
    return j;
}

Joints Victory(float phase) {
    Joints j;
    const float hop = std::abs(std::sin(tau * phase));
    j.rootOffset.y = 0.22f * hop;
    j.armPitch[0] = j.armPitch[1] = -2.7f;
    // The arms sway in opposition, twice a cycle: at phase 0.125 the left is at 0.6 and the right
    // at 0.1.
    j.armRoll[0] = 0.35f + 0.25f * Wave(phase * 2.0f);
    j.armRoll[1] = 0.35f - 0.25f * Wave(phase * 2.0f);
    j.legPitch[0] = -0.25f * hop;
    j.legPitch[1] = -0.25f * hop;
    return j;
}

Joints Failed(float phase) {
    Joints j;
    // Complete at a third of the clip; the clamp in Smooth holds the slump from there on.
    const float slump = Smooth(phase * 3.0f);
    j.rootOffset.y = -0.14f * slump;
    j.rootPitch = 0.45f * slump;
    j.legPitch[0] = j.legPitch[1] = -0.5f * slump;
    j.armPitch[0] = j.armPitch[1] = -0.25f * slump;
    j.armRoll[0] = j.armRoll[1] = 0.02f;
    return j;
}

Joints Stumble(float phase) {
    Joints j;
    // Down by phase 0.35, lying until 0.6 while the second Smooth still clamps to 0, then up
    // again: 0.5 at phase 0.8.
    const float fall = phase < 0.35f ? Smooth(phase / 0.35f) : 1.0f - Smooth((phase - 0.6f) / 0.4f);
    j.rootPitch = 1.35f * fall;
    j.rootOffset.y = -0.45f * fall;
    j.rootOffset.z = 0.3f * fall;
    j.armPitch[0] = j.armPitch[1] = -1.9f * fall;
    j.armRoll[0] = j.armRoll[1] = 0.4f * fall;
    j.legPitch[0] = j.legPitch[1] = 0.3f * fall;
    return j;
}

// Names must match exactly, case included. The fallback ignores the phase.
Joints Sample(const PoseSample& sample, float time) {
    const float p = sample.phase;
    if (sample.clip == "Run") return Run(p);
    if (sample.clip == "PutDown") return PutDown(p);
    if (sample.clip == "Hit") return Hit(p);
    if (sample.clip == "Jump") return Jump(p);
    if (sample.clip == "Victory") return Victory(p);
    if (sample.clip == "Failed") return Failed(p);
    if (sample.clip == "Stumble") return Stumble(p);
    return Idle(time);
}

// Blends angles rather than finished matrices, so parts stay rigid and unscaled halfway through a
// fade. A weight of 0 gives a, 1 gives b.
Joints Mix(const Joints& a, const Joints& b, float w) {
    auto mix = [w](float x, float y) { return x + (y - x) * w; };
    Joints j;
    j.rootOffset = a.rootOffset + (b.rootOffset - a.rootOffset) * w;
    j.rootPitch = mix(a.rootPitch, b.rootPitch);
    j.rootRoll = mix(a.rootRoll, b.rootRoll);
    for (int s = 0; s < 2; ++s) {
        j.armPitch[s] = mix(a.armPitch[s], b.armPitch[s]);
        j.armRoll[s] = mix(a.armRoll[s], b.armRoll[s]);
        j.legPitch[s] = mix(a.legPitch[s], b.legPitch[s]);
    }
    return j;
}

// Pitch is applied first, then roll about the parent's z axis; swapping the factors would change
// poses that use both.
glm::mat4 Rotation(float pitch, float roll) {
    const glm::quat q = glm::angleAxis(roll, glm::vec3(0, 0, 1)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
    return glm::mat4_cast(q);
}

}  // namespace

glm::vec3 CharacterJoint(CharacterPart part) {
    switch (part) {
        case CharacterPart::Body: return {0.0f, 0.0f, 0.0f};
        case CharacterPart::LeftArm: return {-0.36f, 1.08f, 0.0f};
        case CharacterPart::RightArm: return {0.36f, 1.08f, 0.0f};
        case CharacterPart::LeftLeg: return {-0.14f, 0.55f, 0.0f};
        case CharacterPart::RightLeg: return {0.14f, 0.55f, 0.0f};
    }
    return {};
}

CharacterPose PoseCharacter(const PoseSample& current, const PoseSample& previous, float weight, float time) {
    // Keeps a fade that overshoots from extrapolating past either pose.
    weight = std::clamp(weight, 0.0f, 1.0f);
    Joints j = Sample(current, time);
    if (weight < 1.0f) j = Mix(Sample(previous, time), j, weight);

    // The body turns about the hips; limbs hang from their joints on the body.
    const glm::mat4 body = glm::translate(glm::mat4(1.0f), j.rootOffset + hipCenter) *
                           Rotation(j.rootPitch, j.rootRoll) * glm::translate(glm::mat4(1.0f), -hipCenter);
    CharacterPose pose;
    pose[static_cast<int>(CharacterPart::Body)] = body;
    for (int s = 0; s < 2; ++s) {
        // A positive roll about +z carries a hanging arm towards +x, which is outward only on the
        // right.
        const float outward = s == 0 ? -1.0f : 1.0f;  // left arm rolls towards -x
        // Adding the side index works only while each right part directly follows its left one in
        // CharacterPart.
        const auto arm = static_cast<CharacterPart>(static_cast<int>(CharacterPart::LeftArm) + s);
        const auto leg = static_cast<CharacterPart>(static_cast<int>(CharacterPart::LeftLeg) + s);
        // With the body's matrix on the left, the arm follows its lean and hop; the limb's mesh
        // must have its origin at the joint.
        pose[static_cast<int>(arm)] = body * glm::translate(glm::mat4(1.0f), CharacterJoint(arm)) *
                                      Rotation(j.armPitch[s], outward * j.armRoll[s]);
        pose[static_cast<int>(leg)] =
            body * glm::translate(glm::mat4(1.0f), CharacterJoint(leg)) * Rotation(j.legPitch[s], 0.0f);
    }
    return pose;
}

}  // namespace engine
