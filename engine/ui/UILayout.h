#pragma once
#include <functional>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class FloatingJoystick;
class GameObject;
class Scene;
class UIButton;
class UIImage;
class UIText;

// The user interface is laid out in points: the screen is 720 points wide and as tall as its
// shape makes it (1280 on a 9:16 phone), so a layout keeps its look on every screen width. A
// landscape screen is 720 points tall instead and as wide as its shape makes it.
inline constexpr float uiScreenWidth = 720.0f;

struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
};

// The screen's size in points for a screen of `pixels`, and the pixels per point.
glm::vec2 ScreenPoints(glm::vec2 pixels);
float PixelsPerPoint(glm::vec2 pixels);

// An element of `size` points centred at `anchor` (0..1 from the top left) moved by `offset`
// points.
UIRect AnchoredRect(glm::vec2 anchor, glm::vec2 size, glm::vec2 screen, glm::vec2 offset = glm::vec2(0.0f));
// Where an image is on a screen of `screen` points: the whole screen, over its followed
// object as `camera` sees it (nothing when that is behind the camera or gone), or anchored.
// An edge marker shows only while its object is off the screen, held inside the screen's
// edge on the line from the screen's centre to the object.
bool ImageRect(const UIImage& image, glm::vec2 screen, const Camera* camera, UIRect& rect);
// The way an image drawn at `rect` points, in radians clockwise from up: toward its `pointAt`,
// or for an edge marker toward its object; 0 when it points nowhere.
float ImageAngle(const UIImage& image, glm::vec2 screen, const Camera* camera, const UIRect& rect);
// Where a label's centre is, the same way.
bool TextCenter(const UIText& text, glm::vec2 screen, const Camera* camera, glm::vec2& center);

// Every active scene object in drawing order: depth first, children after their parent, so
// later ones are drawn over earlier ones.
void ForEachInDrawOrder(const Scene& scene, const std::function<void(GameObject&)>& visit);

// The enabled button on top at `point` (points), or nullptr.
UIButton* ButtonAt(const Scene& scene, glm::vec2 point, glm::vec2 screen);

// A finger or mouse press at `point`: returns the button it taps, if any, and puts the stick's
// centre under it unless it tapped a button of its own. A whole-screen tap area (the start
// screen's) is no button of its own: the press that starts the match walks at once.
UIButton* PressAt(const Scene& scene, FloatingJoystick& stick, glm::vec2 point, glm::vec2 screen);

// A screen with buttons of its own (game over, next level) is showing: the stick goes away,
// so it is never drawn over them nor walks a character behind them.
void HideStickUnderButtons(const Scene& scene, FloatingJoystick& stick);

}  // namespace engine
