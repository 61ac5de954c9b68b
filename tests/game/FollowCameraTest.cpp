#include "GameFixture.h"
#include "SetField.h"

#include "game/match/SimpleFollowCamera.h"

namespace gametest {
namespace {

class FollowCamera : public GameScene {
protected:
    engine::GameObject& cameraObject = Object("Camera", {5, 5, 5});
    SimpleFollowCamera& camera = cameraObject.AddComponent<SimpleFollowCamera>();
};

TEST_F(FollowCamera, WithoutATargetTheCameraStays) {
    SetField(camera, "offset", glm::vec3(0, 10, -8));
    Step(3);
    EXPECT_EQ(cameraObject.Node().Position(), glm::vec3(5, 5, 5));
}

TEST_F(FollowCamera, KeepsTheOffsetWhateverTheTargetsTurnAndNeverTurns) {
    const glm::quat authored = glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0));
    cameraObject.Node().SetRotation(authored);
    SetField(camera, "offset", glm::vec3(0, 10, -8));
    engine::GameObject& target = Object("Player", {1, 2, 3});
    target.Node().SetRotation(glm::angleAxis(glm::radians(130.0f), glm::vec3(0, 1, 0)));
    camera.SetTarget(&target.Node());
    Step();
    // (1, 2, 3) + (0, 10, -8) = (1, 12, -5): the target's turn of 130 degrees does not swing the
    // offset round.
    EXPECT_EQ(cameraObject.Node().Position(), glm::vec3(1, 12, -5));
    EXPECT_NEAR(glm::dot(cameraObject.Node().Rotation(), authored), 1.0f, 1e-6f);

    SetField(camera, "offset", glm::vec3(2, 3, 4));
    target.Node().SetPosition({-1, 0, 0});
    Step();
    EXPECT_EQ(cameraObject.Node().Position(), glm::vec3(1, 3, 4));

    target.SetActive(false);  // a fallen player: the camera stays where it was
    Step();
    EXPECT_EQ(cameraObject.Node().Position(), glm::vec3(1, 3, 4));
}

// Holding the height, the camera still follows across the ground but not up and down: a ride
// on a boat's lower deck or a jump moves no zoom into the picture.
TEST_F(FollowCamera, KeepingTheHeightItFollowsAcrossTheGroundOnly) {
    SetField(camera, "offset", glm::vec3(0, 10, -8));
    SetField(camera, "keepHeight", true);
    engine::GameObject& target = Object("Player", {1, 2, 3});
    camera.SetTarget(&target.Node());
    Step();
    EXPECT_EQ(cameraObject.Node().Position(), glm::vec3(1, 12, -5));
    target.Node().SetPosition({4, 0.3f, 9});  // aboard a boat at sea
    Step();
    EXPECT_EQ(cameraObject.Node().Position(), glm::vec3(4, 12, 1));
    engine::GameObject& other = Object("Other", {0, 5, 0});
    camera.SetTarget(&other.Node());
    Step();
    EXPECT_EQ(cameraObject.Node().Position(), glm::vec3(0, 15, -8)) << "a new target brings its own height";
}

}  // namespace
}  // namespace gametest
