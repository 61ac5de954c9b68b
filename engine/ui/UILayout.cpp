/*
 * Turns anchors, offsets and followed world positions into places in UI points, and finds the
 * button under a press. Drawing and tapping share the same rectangles and the same walk of the
 * scene, so of overlapping buttons the one drawn last takes the tap. Places that depend on the
 * camera can fail, and the caller then draws nothing. The stick's start and end are decided from
 * the buttons that the walk finds.
 */
#include "engine/ui/UILayout.h"

#include <algorithm>
#include <optional>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {

namespace {

void VisitDown(GameObject& object, const std::function<void(GameObject&)>& visit) {
    // An inactive object cuts off its whole subtree. The walk starts at the roots, so testing each
    // object's own flag covers its ancestors too.
    if (!object.ActiveSelf()) return;
    visit(object);
    for (Transform* child : object.Node().Children())
        if (child->Owner().Alive()) VisitDown(child->Owner(), visit);
}

// Where an image's followed object is on the screen, before any clamping.
std::optional<glm::vec2> FollowedPoint(const UIImage& image, glm::vec2 screen, const Camera* camera) {
    if (!camera || !image.worldFollow || !image.worldFollow->Owner().ActiveInHierarchy()) return std::nullopt;
    return camera->WorldToScreen(image.worldFollow->Position() + image.worldOffset, screen);
}

// Screen y grows downward, so up is -y: (0, -1) gives 0 and (1, 0) gives a quarter turn clockwise.
// A vector too short to have a direction counts as up.
float Angle(glm::vec2 d) { return glm::dot(d, d) > 1e-6f ? std::atan2(d.x, -d.y) : 0.0f; }

}  // namespace

// Both 1080 by 1920 and 1920 by 1080 give 1.5 pixels per point.
float PixelsPerPoint(glm::vec2 pixels) {
    // A screen wider than tall (a desktop window) is laid out by its height, so the UI keeps a
    // phone's room above and below instead of growing out of the top and bottom.
    return (pixels.y > 0.0f ? std::min(pixels.x, pixels.y) : pixels.x) / uiScreenWidth;
}

glm::vec2 ScreenPoints(glm::vec2 pixels) {
    // A window without width gives an empty screen instead of a division by zero.
    return pixels.x > 0.0f ? pixels / PixelsPerPoint(pixels) : glm::vec2(0.0f);
}

UIRect AnchoredRect(glm::vec2 anchor, glm::vec2 size, glm::vec2 screen, glm::vec2 offset) {
    const glm::vec2 center = anchor * screen + offset;
    return {center - size * 0.5f, center + size * 0.5f};
}

// The rect is written only when the result is true, so a caller must not use it after false.
bool ImageRect(const UIImage& image, glm::vec2 screen, const Camera* camera, UIRect& rect) {
    if (image.fullScreen) {
        rect = {glm::vec2(0.0f), screen};
        return true;
    }
    if (!image.Pinned()) {
        rect = AnchoredRect(image.anchor, image.size, screen, image.offset);
        return true;
    }
    const auto at = FollowedPoint(image, screen, camera);
    if (!at) return false;
    glm::vec2 center = *at;
    if (image.edgeMarker) {
        // Subtracting the whole size, not half, leaves a gap of half the image at the edge. For a
        // 64 point image on 720 by 1280, room is (296, 576); an object at (1000, 640) puts the
        // centre at (656, 640), so the image ends at x = 688. The floor of 1 keeps the division
        // below valid for oversized images.
        const glm::vec2 half = screen * 0.5f, room = glm::max(half - image.size, glm::vec2(1.0f));
        const glm::vec2 d = *at - half;
        const float reach = std::max(std::abs(d.x) / room.x, std::abs(d.y) / room.y);
        if (reach <= 1.0f) return false;  // on the screen: it needs no marker
        center = half + d / reach;
    } else if (image.pointAt && image.pointAtLead > 0.0f && image.pointAt->Owner().ActiveInHierarchy()) {
        // The camera is not null here, because FollowedPoint finds nothing without one.
        if (const auto target = camera->WorldToScreen(image.pointAt->Position(), screen)) {
            const glm::vec2 d = *target - center;
            // The lead stops halfway to the target: a lead of 80 toward a point 100 away moves the
            // image 50. The length test avoids dividing by zero when both points coincide.
            if (glm::dot(d, d) > 1e-6f) center += d / glm::length(d) * std::min(image.pointAtLead, glm::length(d) * 0.5f);
        }
    }
    rect = {center - image.size * 0.5f, center + image.size * 0.5f};
    return true;
}

float ImageAngle(const UIImage& image, glm::vec2 screen, const Camera* camera, const UIRect& rect) {
    if (image.pointAt && image.pointAt->Owner().ActiveInHierarchy() && camera)
        if (const auto target = camera->WorldToScreen(image.pointAt->Position(), screen)) return Angle(*target - rect.Center());
    // The direction is taken from the screen's centre, the line ImageRect placed the marker on. A
    // visible pointAt target has already taken precedence.
    if (image.edgeMarker)
        if (const auto at = FollowedPoint(image, screen, camera)) return Angle(*at - screen * 0.5f);
    return 0.0f;
}

// As with ImageRect, the output is left untouched when the result is false.
bool TextCenter(const UIText& text, glm::vec2 screen, const Camera* camera, glm::vec2& center) {
    if (!text.Pinned()) {
        center = text.anchor * screen + text.offset;
        return true;
    }
    if (!camera || !text.worldFollow || !text.worldFollow->Owner().ActiveInHierarchy()) return false;
    const auto at = camera->WorldToScreen(text.worldFollow->Position() + text.worldOffset, screen);
    if (!at) return false;
    center = *at;
    return true;
}

void ForEachInDrawOrder(const Scene& scene, const std::function<void(GameObject&)>& visit) {
    for (GameObject* root : scene.Roots()) VisitDown(*root, visit);
}

UIButton* ButtonAt(const Scene& scene, glm::vec2 point, glm::vec2 screen) {
    UIButton* top = nullptr;
    ForEachInDrawOrder(scene, [&](GameObject& object) {
        for (UIButton* button : object.GetComponents<UIButton>()) {
            if (!button->Enabled()) continue;
            const UIRect rect = button->fullScreen ? UIRect{glm::vec2(0.0f), screen}
                                                   : AnchoredRect(button->anchor, button->size, screen, button->offset);
            // No early exit: a later hit replaces an earlier one, so the button drawn on top wins.
            // Disabled buttons were skipped and let the tap through to what lies below.
            if (rect.Contains(point)) top = button;
        }
    });
    return top;
}

UIButton* PressAt(const Scene& scene, FloatingJoystick& stick, glm::vec2 point, glm::vec2 screen) {
    UIButton* button = ButtonAt(scene, point, screen);
    // The second argument is true just for a whole-screen area, since a button of its own never
    // gets this far.
    if (!button || button->fullScreen) stick.Press(point, button != nullptr);
    return button;
}

void HideStickUnderButtons(const Scene& scene, FloatingJoystick& stick) {
    if (!stick.Held()) return;
    // A tap-anywhere area (the start screen, with buttons of its own beside it) takes the stick.
    bool shown = false, tapAnywhere = false;
    // The walk must finish before deciding, as a tap-anywhere area may come after an ordinary
    // button.
    ForEachInDrawOrder(scene, [&](GameObject& object) {
        for (UIButton* button : object.GetComponents<UIButton>()) {
            if (!button->Enabled()) continue;
            (button->fullScreen ? tapAnywhere : shown) = true;
        }
    });
    if (shown && !tapAnywhere) stick.Release();
}

}  // namespace engine
