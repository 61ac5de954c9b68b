#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Scene;

// The eye the scene is drawn from: it looks along its node's forward axis (+z) with +y up
// and +x to the right of the picture.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 400.0f;
    glm::vec4 backgroundColor{0.53f, 0.81f, 0.98f, 1.0f};

    // World to eye space, in the GL convention of an eye looking down its -z axis.
    glm::mat4 ViewMatrix() const;
    // The view the picture is drawn with: ViewMatrix, shaken while a shake lasts. The node
    // itself never moves for it.
    glm::mat4 PictureViewMatrix() const;
    // Shakes the picture for a moment; `strength` is the first swing in world units. A weaker
    // shake while a stronger one lasts changes nothing.
    void Shake(float strength);
    // The picture's offset from the node now, in world units.
    glm::vec3 ShakeOffset() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Where a world point shows on a screen of `screenSize` pixels, from the top left;
    // nothing when the point is behind the camera.
    std::optional<glm::vec2> WorldToScreen(const glm::vec3& world, const glm::vec2& screenSize) const;

    // The first active, enabled camera of the scene, as the window draws it.
    static Camera* Main(const Scene& scene);

    void Reflect(Fields& f) override {
        f.Field("fieldOfView", fieldOfView, {.min = 1, .max = 179});
        f.Field("nearClip", nearClip, {.min = 0.001});
        f.Field("farClip", farClip, {.min = 0.01});
        f.Field("backgroundColor", backgroundColor);
    }

private:
    float shake_ = 0.0f;
    double shakeStart_ = 0.0;
};

}  // namespace engine
