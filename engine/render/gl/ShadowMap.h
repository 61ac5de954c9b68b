#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

class Camera;

// The sun's depth picture of the casters around what the camera sees, for soft shadows.
class ShadowMap {
public:
    explicit ShadowMap(int resolution);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Texels along each side; a change takes effect at once.
    void SetResolution(int resolution);
    // Fits the sun's view to the ground the camera sees, up to `reach` units away.
    void Fit(const Camera& camera, float aspect, const glm::vec3& lightDirection, float reach);
    // Binds the map for drawing depth, and back to the framebuffer bound before.
    void Begin();
    void End() const;

    const glm::mat4& LightViewProjection() const { return lightViewProjection_; }
    GLuint Texture() const { return texture_; }
    // World size of one texel, which the normal offset of receivers scales with.
    float WorldTexel() const { return worldTexel_; }

private:
    int resolution_ = 0;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    GLint drawnBefore_ = 0;  // the framebuffer Begin found bound
    glm::mat4 lightViewProjection_{1.0f};
    float worldTexel_ = 0.0f;
};

}  // namespace engine
