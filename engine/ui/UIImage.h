#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A user-interface image, optionally filled radially or horizontally by `fillAmount` (0..1),
// as gauges are. `worldFollow` pins it over a scene object (a bomb's gauge); a pinned image
// is hidden while that object is inactive or gone. `fullScreen` stretches it over the whole
// screen (a panel's backdrop). An Arrow points up, or from where it is drawn toward
// `pointAt`'s place on the screen; an `edgeMarker` is drawn only while its followed object is
// off the screen, at the screen's edge in its direction (an Arrow then points out at it). A
// Ring's rim shows `fillAmount` of its circle, clockwise from the top, when filled radially.
class UIImage : public Component {
public:
    // A Ring is a gauge's frame: a coloured rim round a dark disc.
    enum class Shape { Rectangle, Circle, Hand, Ring, Star, Arrow };
    enum class FillMethod { None, Horizontal, Radial };

    glm::vec4 color{1.0f};
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    Shape shape = Shape::Rectangle;
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.0f};  // points from the anchor: keeps a group's spacing on any screen shape
    glm::vec2 size{64.0f, 64.0f};  // in points of a 720-wide screen
    float cornerRadius = 0.0f;     // points, for rectangles
    bool fullScreen = false;
    Ref<Transform> worldFollow;  // authored; code pins with Follow
    glm::vec3 worldOffset{0.0f};
    Ref<Transform> pointAt;  // set by code
    float pointAtLead = 0.0f;  // points from its place toward pointAt that it is drawn
    bool edgeMarker = false;

    void Follow(Transform* target) {
        worldFollow = target;
        pinned_ = target != nullptr;
    }
    bool Pinned() const { return pinned_; }

    void OnCreate() override { pinned_ = static_cast<bool>(worldFollow); }

    void Reflect(Fields& f) override {
        f.Field("color", color);
        f.Field("fillAmount", fillAmount, {.min = 0, .max = 1});
        f.Field("fillMethod", fillMethod);
        f.Field("shape", shape);
        f.Field("anchor", anchor);
        f.Field("offset", offset);
        f.Field("size", size);
        f.Field("cornerRadius", cornerRadius, {.min = 0});
        f.Field("fullScreen", fullScreen);
        f.Field("worldFollow", worldFollow);
        f.Field("worldOffset", worldOffset);
        f.Field("edgeMarker", edgeMarker);
    }

private:
    bool pinned_ = false;  // whether it follows an object, even one that is gone
};

std::span<const EnumEntry> EnumEntriesOf(UIImage::Shape);
std::span<const EnumEntry> EnumEntriesOf(UIImage::FillMethod);

}  // namespace engine
