#pragma once
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/gl/GlProgram.h"

namespace engine {

// Shallow turquoise water and a line of foam where the sea meets each island, laid over the
// sea and rising and falling with its swell.
class ShoreRenderer {
public:
    ShoreRenderer();
    ~ShoreRenderer();
    ShoreRenderer(const ShoreRenderer&) = delete;
    ShoreRenderer& operator=(const ShoreRenderer&) = delete;

    struct Island {
        glm::mat4 placement;  // the island's node
        const std::vector<glm::vec2>* outline;  // its shore in the node's space; null: the rounded island's
    };
    // The uniforms the shader shares with the meshes (view, camera, fog) are passed here.
    void Draw(const std::vector<Island>& islands, float seaLevel, float time, const glm::mat4& viewProjection,
              const glm::vec3& eye, const glm::vec3& fogColor, float fogDensity, const glm::vec3& shallows);

private:
    struct Corner {
        glm::vec2 ground;
        glm::vec4 color;
    };

    void Band(const std::vector<glm::vec2>& line, const std::vector<glm::vec2>& outward, float from, float to,
              const glm::vec4& inner, const glm::vec4& outer, float time, float wobble);

    GlProgram program_;
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<glm::vec2> outline_;
    std::vector<Corner> corners_;
};

}  // namespace engine
