#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"

namespace {

class CameraView : public ::testing::Test {
protected:
    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("Camera");
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    const glm::vec2 screen{720, 1280};
};

// The game's axes: +x right, +y up, +z ahead of a camera that has not turned. The picture must
// show them that way, not mirrored.
TEST_F(CameraView, RightIsRightAndUpIsUp) {
    const auto center = camera.WorldToScreen({0, 0, 10}, screen);
    const auto right = camera.WorldToScreen({2, 0, 10}, screen);
    const auto up = camera.WorldToScreen({0, 2, 10}, screen);
    ASSERT_TRUE(center && right && up);
    EXPECT_NEAR(center->x, 360.0f, 1e-3f);
    EXPECT_NEAR(center->y, 640.0f, 1e-3f);
    EXPECT_GT(right->x, center->x);
    EXPECT_LT(up->y, center->y);  // screen y grows downwards
    EXPECT_FALSE(camera.WorldToScreen({0, 0, -10}, screen)) << "behind the camera";
}

// The view is framed for a 9:16 phone: a taller phone keeps what lies to the sides in view (it
// sees more above and below instead), a landscape window sees more to the sides.
TEST_F(CameraView, TallerPhonesKeepTheSidesOfThePhonesView) {
    const glm::vec3 edge{3, 0, 10};  // near the right edge of a 9:16 picture
    const auto share = [&](glm::vec2 size) { return camera.WorldToScreen(edge, size)->x / size.x; };
    const float phone = share(screen);
    ASSERT_LT(phone, 1.0f);
    for (const glm::vec2 tall : {glm::vec2(1080, 2340), glm::vec2(1440, 3200)}) {
        EXPECT_NEAR(share(tall), phone, 1e-3f) << tall.x << "x" << tall.y;
        const auto top = camera.WorldToScreen({0, 5, 10}, tall);
        EXPECT_GT(top->y / tall.y, camera.WorldToScreen({0, 5, 10}, screen)->y / screen.y) << "more is seen above";
    }
    EXPECT_LT(share({1280, 720}), phone) << "a landscape window sees further to the side";
}

TEST_F(CameraView, FollowsTheNodesTurn) {
    // Turned to look along +x: a point further along +z is now on the left.
    object.Node().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ASSERT_NEAR(object.Node().Forward().x, 1.0f, 1e-5f);
    const auto ahead = camera.WorldToScreen({10, 0, 0}, screen);
    const auto left = camera.WorldToScreen({10, 0, 2}, screen);
    ASSERT_TRUE(ahead && left);
    EXPECT_NEAR(ahead->x, 360.0f, 1e-3f);
    EXPECT_LT(left->x, ahead->x);
}

TEST_F(CameraView, MainIsTheFirstActiveEnabledCamera) {
    engine::GameObject& second = scene.CreateObject("Second");
    engine::Camera& other = second.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(scene), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(scene), &other);
    second.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(scene), nullptr);
}

TEST_F(CameraView, FrustumKeepsWhatTheCameraSeesOnly) {
    const engine::Frustum frustum(camera.ProjectionMatrix(screen.x / screen.y) * camera.ViewMatrix());
    EXPECT_TRUE(frustum.Sees({0, 0, 10}, 0.5f));
    EXPECT_FALSE(frustum.Sees({0, 0, -10}, 0.5f));
    EXPECT_FALSE(frustum.Sees({50, 0, 10}, 0.5f));
    EXPECT_TRUE(frustum.Sees({0, 0, -1}, 1.5f)) << "a sphere reaching into the view counts";
    EXPECT_FALSE(frustum.Sees({0, 0, 1000}, 1.0f)) << "beyond the far plane";
}

// A blast shakes the picture, not the camera: the node keeps its place, and the shake dies
// away within half a second. A weaker kick during a stronger shake changes nothing.
TEST_F(CameraView, AShakeMovesThePictureForAMomentAndNeverTheNode) {
    object.Node().SetPosition({1, 12, -5});
    const glm::mat4 still = camera.ViewMatrix();
    EXPECT_EQ(camera.PictureViewMatrix(), still);
    camera.Shake(0.3f);
    scene.Frame(1.0f / 60.0f);
    const glm::vec3 offset = camera.ShakeOffset();
    EXPECT_GT(glm::length(offset), 0.01f);
    EXPECT_LE(glm::length(offset), 0.3f * 1.42f);
    EXPECT_NE(camera.PictureViewMatrix(), still);
    EXPECT_EQ(camera.ViewMatrix(), still);
    EXPECT_EQ(object.Node().Position(), glm::vec3(1, 12, -5));
    camera.Shake(0.01f);
    EXPECT_EQ(camera.ShakeOffset(), offset) << "the stronger shake goes on";
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(camera.ShakeOffset(), glm::vec3(0.0f));
    EXPECT_EQ(camera.PictureViewMatrix(), still);
}

}  // namespace
