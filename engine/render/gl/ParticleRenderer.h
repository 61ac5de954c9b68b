/*
 * Declares the particle renderer, which owns its shader program, two vertex shapes and one
 * instance buffer shared by both; copying is deleted because the destructor frees those GL
 * objects.
 */
#pragma once
#include <array>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class Scene;

// Draws every live particle of the scene, one instanced draw per look.
class ParticleRenderer {
public:
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    void Draw(const Scene& scene, const glm::mat4& viewProjection, const glm::mat4& view,
              const glm::vec3& lightDirection);

private:
    // One particle as the buffer holds it; the attribute pointers in Draw rely on this layout.
    struct Instance {
        glm::vec4 positionSize;
        glm::vec4 color;
        glm::vec4 axisAngle;
    };
    struct Shape {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLsizei vertexCount = 0;
    };
    // Must exceed the largest Look value, which indexes byLook_ unchecked.
    static constexpr int lookCount = 5;

    Shape MakeShape(const std::vector<float>& cornersAndNormals);

    GlProgram program_;
    Shape quad_;
    Shape cube_;
    GLuint instances_ = 0;
    // Room in the instance buffer, in instances; it never shrinks.
    size_t capacity_ = 0;
    std::array<std::vector<Instance>, lookCount> byLook_;
};

}  // namespace engine
