/*
 * Poses a character from named clips at chosen times and checks where the limbs end up. LimbEnd
 * turns one part's matrix into a point, so swing, difference from idle and raised arms become
 * distances and signs; whole poses are compared with == where two calls must agree exactly. A call
 * takes the current sample, the previous one, the fade weight between them and a last value that
 * stays zero here.
 */
#include <gtest/gtest.h>

#include "engine/render/CharacterPose.h"

namespace {

using engine::CharacterPart;
using engine::PoseSample;

// Where a limb's far end (half a metre below its joint) is in the character's space.
glm::vec3 LimbEnd(const engine::CharacterPose& pose, CharacterPart part) {
    // The w of 1 lets the matrix's translation count, so the result is a place and not a
    // direction.
    return glm::vec3(pose[static_cast<int>(part)] * glm::vec4(0, -0.5f, 0, 1));
}

TEST(CharacterPose, RunSwingsLegsAndArmsInTurn) {
    // At a fade weight of 1 the empty previous sample has no say, so both are pure run poses half
    // a cycle apart.
    const auto a = engine::PoseCharacter({"Run", 0.25f}, {}, 1.0f, 0.0f);
    const auto b = engine::PoseCharacter({"Run", 0.75f}, {}, 1.0f, 0.0f);
    // The left foot leads at a quarter stride (the first footstep), the right at three quarters;
    // each arm swings against its leg.
    EXPECT_GT(LimbEnd(a, CharacterPart::LeftLeg).z, 0.1f);
    EXPECT_LT(LimbEnd(a, CharacterPart::RightLeg).z, -0.1f);
    EXPECT_LT(LimbEnd(b, CharacterPart::LeftLeg).z, -0.1f);
    EXPECT_GT(LimbEnd(b, CharacterPart::RightLeg).z, 0.1f);
    EXPECT_LT(LimbEnd(a, CharacterPart::LeftArm).z, -0.1f);
}

TEST(CharacterPose, EveryClipMovesSomethingAndUnknownClipsStandIdle) {
    const auto idle = engine::PoseCharacter({"Idle", 0.5f}, {}, 1.0f, 0.0f);
    for (const char* clip : {"Run", "PutDown", "Hit", "Jump", "Victory", "Failed", "Stumble"}) {
        const auto pose = engine::PoseCharacter({clip, 0.5f}, {}, 1.0f, 0.0f);
        // Distances add up over all parts, so one limb moving by more than 0.2 is enough. A part
        // that merely turns about its own vertical axis adds nothing, since the measured point
        // lies on that axis.
        float moved = 0.0f;
        for (int p = 0; p < engine::characterPartCount; ++p)
            moved += glm::distance(LimbEnd(pose, static_cast<CharacterPart>(p)), LimbEnd(idle, static_cast<CharacterPart>(p)));
        EXPECT_GT(moved, 0.2f) << clip;
    }
    const auto unknown = engine::PoseCharacter({"Dance", 0.5f}, {}, 1.0f, 0.0f);
    EXPECT_EQ(unknown, idle);
    EXPECT_EQ(engine::PoseCharacter({}, {}, 1.0f, 0.0f), idle);
}

TEST(CharacterPose, CrossFadeRunsFromThePreviousClipToTheCurrent) {
    const PoseSample run{"Run", 0.25f}, victory{"Victory", 0.1f};
    const auto from = engine::PoseCharacter(run, {}, 1.0f, 0.0f);
    const auto to = engine::PoseCharacter(victory, {}, 1.0f, 0.0f);
    // Exact equality at both ends: a blend that rounds at weight 0 or 1 would make a visible pose
    // differ from its clip.
    EXPECT_EQ(engine::PoseCharacter(victory, run, 0.0f, 0.0f), from);
    EXPECT_EQ(engine::PoseCharacter(victory, run, 1.0f, 0.0f), to);
    const glm::vec3 half = LimbEnd(engine::PoseCharacter(victory, run, 0.5f, 0.0f), CharacterPart::LeftArm);
    const glm::vec3 a = LimbEnd(from, CharacterPart::LeftArm), b = LimbEnd(to, CharacterPart::LeftArm);
    // Nearer to both ends than they are to each other. If the blend snapped to one end, its
    // distance to the other would equal the full distance and fail.
    EXPECT_LT(glm::distance(half, a), glm::distance(a, b));
    EXPECT_LT(glm::distance(half, b), glm::distance(a, b));
}

TEST(CharacterPose, VictoryRaisesTheArms) {
    const auto pose = engine::PoseCharacter({"Victory", 0.0f}, {}, 1.0f, 0.0f);
    // An arm at rest ends half a metre below its joint, so an end above the joint means it has
    // turned past the horizontal, here already at time 0.
    for (CharacterPart arm : {CharacterPart::LeftArm, CharacterPart::RightArm})
        EXPECT_GT(LimbEnd(pose, arm).y, engine::CharacterJoint(arm).y);
}

}  // namespace
