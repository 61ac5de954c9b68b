#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILayout.h"

namespace {

const glm::vec2 phone{720, 1280};

TEST(UiLayout, PointsAreAFixedShareOfTheScreensWidth) {
    // 1440 pixels over 720 points is 2 pixels a point, so the height of 2560 becomes 1280.
    EXPECT_EQ(engine::ScreenPoints({1440, 2560}), phone);
    EXPECT_EQ(engine::ScreenPoints({720, 720}), glm::vec2(720, 720));
    EXPECT_FLOAT_EQ(engine::PixelsPerPoint({1440, 2560}), 2.0f);
    // A landscape window is laid out by its height, so the phone's layout keeps its room.
    EXPECT_EQ(engine::ScreenPoints({2560, 1440}), glm::vec2(1280, 720));
    EXPECT_FLOAT_EQ(engine::PixelsPerPoint({2560, 1440}), 2.0f);
    const engine::UIRect r = engine::AnchoredRect({0.5f, 0.8f}, {320, 96}, phone);
    // The anchor is a share of the screen and marks the rectangle's centre: (360, 1024) less half
    // the size, (160, 48), gives (200, 976).
    EXPECT_EQ(r.min, glm::vec2(200, 976));
    EXPECT_EQ(r.max, glm::vec2(520, 1072));
}

TEST(UiLayout, ATapGoesToTheTopmostEnabledButtonOfAnActiveObject) {
    engine::Scene scene;
    engine::GameObject& panel = scene.CreateObject("Panel");
    auto& backdrop = scene.CreateObject("TapAnywhere", &panel.Node()).AddComponent<engine::UIButton>();
    backdrop.fullScreen = true;
    engine::GameObject& buttonObject = scene.CreateObject("Restart", &panel.Node());
    auto& restart = buttonObject.AddComponent<engine::UIButton>();
    restart.anchor = {0.5f, 0.5f};
    restart.size = {200, 100};

    EXPECT_EQ(engine::ButtonAt(scene, {360, 640}, phone), &restart) << "drawn later, so on top";
    // Restart covers 260 to 460 by 590 to 690, so this point is outside it and falls through to
    // the area behind.
    EXPECT_EQ(engine::ButtonAt(scene, {10, 10}, phone), &backdrop);
    restart.SetEnabled(false);
    // A disabled button does not swallow the tap; the one beneath gets it.
    EXPECT_EQ(engine::ButtonAt(scene, {360, 640}, phone), &backdrop);
    panel.SetActive(false);
    // Hiding the parent takes both buttons out, though neither was changed itself.
    EXPECT_EQ(engine::ButtonAt(scene, {360, 640}, phone), nullptr);
}

TEST(UiLayout, AGaugeSitsOverItsObjectAndHidesBehindTheCamera) {
    engine::Scene scene;
    scene.CreateObject("Camera").AddComponent<engine::Camera>();
    engine::GameObject& bomb = scene.CreateObject("Bomb");
    bomb.Node().SetPosition({0, 0, 10});
    auto& gauge = scene.CreateObject("Gauge").AddComponent<engine::UIImage>();
    gauge.size = {50, 50};
    gauge.Follow(&bomb.Node());
    const engine::Camera* camera = engine::Camera::Main(scene);

    engine::UIRect rect;
    ASSERT_TRUE(engine::ImageRect(gauge, phone, camera, rect));
    // The camera stands at its default place and the bomb straight ahead of it, so the gauge is at
    // the middle of the phone.
    EXPECT_NEAR(rect.Center().x, 360.0f, 1e-3f);
    EXPECT_NEAR(rect.Center().y, 640.0f, 1e-3f);
    bomb.Node().SetPosition({0, 0, -10});
    EXPECT_FALSE(engine::ImageRect(gauge, phone, camera, rect));
    // Back in front of the camera, so that the next failure can come only from the object being
    // inactive.
    bomb.Node().SetPosition({0, 0, 10});
    bomb.SetActive(false);  // a fallen character's bomb
    EXPECT_FALSE(engine::ImageRect(gauge, phone, camera, rect));
    // The gauge was given this object's node to follow and no frame runs before the check, so
    // ImageRect has to cope at once with a target that was destroyed.
    scene.Destroy(bomb);
    EXPECT_FALSE(engine::ImageRect(gauge, phone, camera, rect)) << "a followed object that is gone";
}

// An edge marker shows only while its object is off the screen, inside the edge on the line
// from the screen's centre, and points out at it; an arrow with a target points at it.
TEST(UiLayout, AnEdgeMarkerWaitsAtTheEdgeTowardItsObject) {
    engine::Scene scene;
    scene.CreateObject("Camera").AddComponent<engine::Camera>();
    const engine::Camera* camera = engine::Camera::Main(scene);
    engine::GameObject& boat = scene.CreateObject("Boat");
    auto& marker = scene.CreateObject("Marker").AddComponent<engine::UIImage>();
    marker.size = {60, 60};
    marker.edgeMarker = true;
    marker.Follow(&boat.Node());
    struct Case {
        const char* what;
        glm::vec3 at;
        bool shown;
        glm::vec2 center;
        float angle;  // radians clockwise from up
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {"on the screen", {0, 0, 10}, false, {}, 0},
        {"far right", {100, 0, 10}, true, {660, 640}, pi / 2},
        {"far left", {-100, 0, 10}, true, {60, 640}, -pi / 2},
        {"far up", {0, 100, 10}, true, {360, 60}, 0},
        {"behind the camera", {0, 0, -10}, false, {}, 0},
    };
    for (const Case& k : cases) {
        boat.Node().SetPosition(k.at);
        engine::UIRect rect;
        ASSERT_EQ(engine::ImageRect(marker, phone, camera, rect), k.shown) << k.what;
        if (!k.shown) continue;
        EXPECT_NEAR(rect.Center().x, k.center.x, 1.0f) << k.what;
        EXPECT_NEAR(rect.Center().y, k.center.y, 1.0f) << k.what;
        EXPECT_NEAR(engine::ImageAngle(marker, phone, camera, rect), k.angle, 1e-3f) << k.what;
    }

    auto& arrow = scene.CreateObject("Arrow").AddComponent<engine::UIImage>();
    arrow.pointAt = &boat.Node();
    arrow.anchor = {0.5f, 0.5f};
    boat.Node().SetPosition({-1, 0, 10});
    engine::UIRect rect;
    ASSERT_TRUE(engine::ImageRect(arrow, phone, camera, rect));
    EXPECT_NEAR(engine::ImageAngle(arrow, phone, camera, rect), -pi / 2, 1e-3f) << "left, at the boat";
}

// The control supplies the radius, the stick keeps track of the finger, and the input receives the
// result. The scene is declared before the control because the control is created in it.
class Stick : public ::testing::Test {
protected:
    engine::Scene scene;
    engine::Joystick& control = scene.CreateObject("Joystick").AddComponent<engine::Joystick>();
    engine::Input input;
    engine::FloatingJoystick stick;
};

TEST_F(Stick, APressAnywhereBecomesTheCentreAndDraggingDeflects) {
    control.radius = 100.0f;
    stick.Press({100, 900});
    stick.Update(&control, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.0f));

    stick.Move({150, 900});  // half way to the right
    stick.Update(&control, input);
    // 50 points from the centre over a radius of 100.
    EXPECT_EQ(input.Stick(), glm::vec2(0.5f, 0.0f));
    // Screen y grows downwards and the stick's y upwards, so 400 points up become positive; 400 /
    // 100 = 4 is cut to 1.
    stick.Move({100, 500});  // far up the screen: forward, capped at full deflection
    stick.Update(&control, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.0f, 1.0f));

    stick.Release();
    stick.Update(&control, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.0f)) << "letting go is the release the character reads";
    stick.Move({300, 300});
    stick.Update(&control, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.0f)) << "moving without a press does nothing";
}

// The start screen's tap-anywhere area starts the match and is the stick's first press too;
// a button of a screen (Restart) takes the press alone, and showing one puts the stick away.
TEST_F(Stick, ATapToStartIsAlsoTheStickAndAScreenWithButtonsPutsItAway) {
    engine::GameObject& start = scene.CreateObject("StartPanel");
    auto& tapAnywhere = scene.CreateObject("Tap", &start.Node()).AddComponent<engine::UIButton>();
    tapAnywhere.fullScreen = true;
    engine::GameObject& gameOver = scene.CreateObject("GameOverPanel");
    auto& restart = scene.CreateObject("Restart", &gameOver.Node()).AddComponent<engine::UIButton>();
    restart.anchor = {0.5f, 0.7f};
    restart.size = {380, 112};
    // Hidden at first, so that Restart can neither take the first press nor put the stick away.
    gameOver.SetActive(false);

    EXPECT_EQ(engine::PressAt(scene, stick, {200, 900}, phone), &tapAnywhere);
    ASSERT_TRUE(stick.Held());
    EXPECT_EQ(stick.Origin(), glm::vec2(200, 900)) << "the press that starts the match is the stick's centre";
    // Tap, the one active button, is full screen; that is what spares the stick here.
    engine::HideStickUnderButtons(scene, stick);
    EXPECT_TRUE(stick.Held()) << "a tap-anywhere area is no reason to hide it";

    start.SetActive(false);
    gameOver.SetActive(true);  // the player fell while the finger is down
    // The finger was not lifted: the stick lets go because a button that is not full screen has
    // become active.
    engine::HideStickUnderButtons(scene, stick);
    EXPECT_FALSE(stick.Held());
    // The middle of Restart: 0.5 * 720 and 0.7 * 1280.
    EXPECT_EQ(engine::PressAt(scene, stick, {360, 896}, phone), &restart);
    EXPECT_FALSE(stick.Held()) << "a press on a button is the button's alone";
}

TEST_F(Stick, KeysDeflectTheSameTwoAxes) {
    using engine::KeyCode;
    struct Case {
        std::vector<KeyCode> held;
        glm::vec2 expected;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{}, {0, 0}},
        {{KeyCode::W}, {0, 1}},
        {{KeyCode::DownArrow}, {0, -1}},
        {{KeyCode::A}, {-1, 0}},
        {{KeyCode::RightArrow}, {1, 0}},
        {{KeyCode::W, KeyCode::D}, {d, d}},
        {{KeyCode::A, KeyCode::D}, {0, 0}},
    };
    for (const Case& k : cases) {
        engine::Input keys;
        engine::FloatingJoystick fresh;  // never pushed before, so opposite keys read as rest
        for (KeyCode key : k.held) keys.PressKey(key);
        fresh.Update(&control, keys);
        EXPECT_NEAR(keys.Stick().x, k.expected.x, 1e-6f);
        EXPECT_NEAR(keys.Stick().y, k.expected.y, 1e-6f);
    }
    // A finger on the screen wins over the keys.
    input.PressKey(KeyCode::W);
    stick.Press({0, 0});
    stick.Update(&control, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.0f));
}

// The player's bomb goes with the release of the stick, so nothing but a lift may read as
// rest once the stick has been pushed: not the thumb back at the centre, not a change of keys,
// not the slip of the tap that starts the match.
TEST_F(Stick, OnlyALiftBringsAPushedStickToRest) {
    scene.Provide(&input);
    const float centre = control.deadZone + engine::StickRest::CentreMargin;
    control.radius = 100.0f;
    stick.Press({100, 900});
    stick.Update(&control, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.0f)) << "a finger that never pushed is at rest";
    stick.Move({50, 900});
    stick.Update(&control, input);
    stick.Move({100, 900});
    stick.Update(&control, input);
    EXPECT_NEAR(input.Stick().x, -centre, 1e-6f) << "the thumb back at the centre keeps its last direction";
    EXPECT_EQ(input.Stick().y, 0.0f);
    EXPECT_NE(control.Axes(), glm::vec2(0.0f)) << "past the control's own dead zone";
    stick.Release();
    stick.Update(&control, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.0f));

    using engine::KeyCode;
    struct Step {
        const char* what;
        std::vector<KeyCode> down, up;
        bool rest;
    };
    const Step steps[] = {
        {"right", {KeyCode::D}, {}, false},
        {"right and up", {KeyCode::W}, {}, false},
        {"up alone", {}, {KeyCode::D}, false},
        {"up and down cancel out", {KeyCode::S}, {}, false},
        {"down alone", {}, {KeyCode::W}, false},
        {"the last key up", {}, {KeyCode::S}, true},
    };
    for (const Step& step : steps) {
        for (KeyCode key : step.down) input.PressKey(key);
        for (KeyCode key : step.up) input.ReleaseKey(key);
        stick.Update(&control, input);
        EXPECT_EQ(input.Stick() == glm::vec2(0.0f), step.rest) << step.what;
    }

    engine::GameObject& start = scene.CreateObject("StartPanel");
    scene.CreateObject("Tap", &start.Node()).AddComponent<engine::UIButton>().fullScreen = true;
    engine::PressAt(scene, stick, {200, 900}, phone);
    stick.Move({212, 905});  // a tap's slip, past the dead zone but short of a drag
    stick.Update(&control, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.0f)) << "the start tap is no push";
    stick.Move({260, 900});
    stick.Update(&control, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.6f, 0.0f)) << "dragging on from the tap walks";
}

}  // namespace
