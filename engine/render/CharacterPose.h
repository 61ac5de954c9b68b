#pragma once
#include <array>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// The jointed parts of a procedural character. Each part's mesh hangs from its joint.
enum class CharacterPart { Body, LeftArm, RightArm, LeftLeg, RightLeg };
inline constexpr int characterPartCount = 5;

// Where each part's joint sits on the character in the rest pose (feet at y = 0, facing +z).
glm::vec3 CharacterJoint(CharacterPart part);

// What the animator plays, as the renderer poses it: the clip's name and where in it (0..1).
// The clips the characters know are
//   "Idle", "Run", "PutDown", "Hit", "Jump", "Victory", "Failed", "Stumble";
// any other clip, or none, stands idle.
struct PoseSample {
    std::string_view clip;
    float phase = 0.0f;
};

// The placement of every part in the character's own space, for `current` cross-faded from
// `previous` by `weight` (1: only the current clip). `time` in seconds keeps idle breathing
// going while a clip holds still.
using CharacterPose = std::array<glm::mat4, characterPartCount>;
CharacterPose PoseCharacter(const PoseSample& current, const PoseSample& previous, float weight, float time);

}  // namespace engine
