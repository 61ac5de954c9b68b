#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    // The game's axes put +z in front of the eye; GL eyes look down -z, so the picture's z
    // is flipped. That flip and the left-handed world cancel: +x stays to the right.
    const Transform& node = Node();
    const glm::mat4 eyeToWorld = glm::translate(glm::mat4(1.0f), node.Position()) * glm::mat4_cast(node.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(eyeToWorld);
}

namespace {
constexpr float shakeFade = 0.11f;     // seconds for a swing to fall to a third
constexpr float shakeSeconds = 0.45f;  // after which it is still
}  // namespace

void Camera::Shake(float strength) {
    if (strength <= 0.0f || glm::length(ShakeOffset()) >= strength) return;
    shake_ = strength;
    shakeStart_ = Time().time;
}

glm::vec3 Camera::ShakeOffset() const {
    const float t = static_cast<float>(Time().time - shakeStart_);
    if (shake_ <= 0.0f || t < 0.0f || t > shakeSeconds) return glm::vec3(0.0f);
    // Two quick swings across each other, dying away: the same for the same blast every run.
    const float swing = shake_ * std::exp(-t / shakeFade);
    return (Node().Right() * std::sin(t * 83.0f) + Node().Up() * std::sin(t * 61.0f + 1.3f)) * swing;
}

glm::mat4 Camera::PictureViewMatrix() const { return ViewMatrix() * glm::translate(glm::mat4(1.0f), -ShakeOffset()); }

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // The authored view is framed for a 9:16 phone. A narrower phone (20:9 and the like) widens
    // the vertical angle so the sides of the island stay in view; wider screens see more sideways.
    constexpr float framedAspect = 9.0f / 16.0f;
    float vertical = glm::radians(fieldOfView);
    if (aspect > 0.0f && aspect < framedAspect)
        vertical = std::min(2.0f * std::atan(std::tan(vertical * 0.5f) * framedAspect / aspect), glm::radians(150.0f));
    return glm::perspective(vertical, aspect, nearClip, farClip);
}

std::optional<glm::vec2> Camera::WorldToScreen(const glm::vec3& world, const glm::vec2& screenSize) const {
    const glm::vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix() * glm::vec4(world, 1.0f);
    if (clip.w <= 0.0f) return std::nullopt;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y);
}

Camera* Camera::Main(const Scene& scene) {
    for (Camera* camera : scene.FindComponents<Camera>())
        if (camera->Enabled()) return camera;
    return nullptr;
}

}  // namespace engine
