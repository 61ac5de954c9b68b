/*
 * Keeps a depth texture with its framebuffer, and works out the matrix that views the scene from
 * the sun. For a frame, call Fit, then Begin, draw the casters with LightViewProjection(), then
 * End; after that Texture() can be sampled with the same matrix. Fit divides by the resolution, so
 * a new resolution must be set before it.
 */
#include "engine/render/gl/ShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"

namespace engine {

ShadowMap::ShadowMap(int resolution) {
    glGenTextures(1, &texture_);
    SetResolution(resolution);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Linear filtering with depth comparison gives each tap a 2x2 soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Both filters must avoid mipmaps, as only level 0 is ever allocated.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a comparison instead of a depth: 1 where the receiver is no
    // farther from the sun than the stored caster. The shaders' sampler2DShadow relies on this
    // mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, drawing and reading colour must be switched off, or desktop
    // OpenGL 3.3 calls the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The texture keeps its name, so its parameters and the framebuffer attachment survive. Its
// contents are lost until the casters are drawn again.
void ShadowMap::SetResolution(int resolution) {
    if (resolution == resolution_) return;
    resolution_ = resolution;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void ShadowMap::Fit(const Camera& camera, float aspect, const glm::vec3& lightDirection, float reach) {
    // Where the corners of the picture meet the sea level, no further than `reach`.
    const glm::mat4 toWorld = glm::inverse(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    std::array<glm::vec3, 8> points;
    size_t n = 0;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            const glm::vec4 nearH = toWorld * glm::vec4(x, y, -1.0f, 1.0f);
            const glm::vec4 farH = toWorld * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 nearP = glm::vec3(nearH) / nearH.w;
            const glm::vec3 ray = glm::normalize(glm::vec3(farH) / farH.w - nearP);
            float along = reach;
            // The sea is taken as y = 0. From height 10 with ray.y = -0.5 the ray meets it after
            // 20 units; level or rising rays never do and run the full reach.
            if (ray.y < -1e-4f) along = std::min(reach, -nearP.y / ray.y);
            points[n++] = nearP;
            points[n++] = nearP + ray * along;
        }

    const glm::vec3 dir = glm::normalize(lightDirection);
    // lookAt breaks down when up is parallel to the view, so a nearly vertical sun uses z.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : points) {
        const glm::vec3 q = glm::vec3(view * glm::vec4(p, 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // Whole texels, and a square of fixed size for a given camera, so shadow edges keep
    // still while the camera glides along.
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    worldTexel_ = extent / static_cast<float>(resolution_);
    const glm::vec2 center = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    // With extent 80 and 2048 texels a texel is 0.0390625, and a centre at 10.03 snaps to 10.0.
    const glm::vec2 snapped = glm::floor(center / worldTexel_) * worldTexel_;
    const float half = extent * 0.5f;
    constexpr float casterMargin = 40.0f;  // tall things outside the picture still cast into it
    // The view looks down -z, so distances are negated: z from -30 to 5 gives near -45 and far 70.
    const glm::mat4 projection = glm::ortho(snapped.x - half, snapped.x + half, snapped.y - half, snapped.y + half,
                                            -hi.z - casterMargin, -lo.z + casterMargin);
    lightViewProjection_ = projection * view;
}

// The viewport becomes the map's size and End restores only the framebuffer, so the caller sets
// the viewport again.
void ShadowMap::Begin() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawnBefore_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, resolution_, resolution_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the sun so that surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
}

void ShadowMap::End() const {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawnBefore_));
}

}  // namespace engine
