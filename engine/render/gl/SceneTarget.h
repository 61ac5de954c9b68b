#pragma once
#include <optional>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/gl/GlProgram.h"

namespace engine {

// Where the 3D pass draws. At full scale that is the window itself, so the picture is the one
// drawn without a scale; below it, a smaller picture of its own, stretched over the window
// before the user interface is drawn on top at the window's size.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the target of a window `window` pixels large at `scale` (0..1] of its width and
    // height, and returns the target's size in pixels.
    glm::ivec2 Begin(glm::ivec2 window, float scale);
    // Stretches a smaller picture over the window; either way the window is bound after.
    void Present();

private:
    void Resize(glm::ivec2 size);

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;  // a texture, sampled by the stretch
    GLuint depth_ = 0;
    GLuint vertexArray_ = 0;  // empty: the stretch's corners come from their index
    std::optional<GlProgram> stretch_;  // built the first time the picture is smaller
    GLint filter_ = 0;  // the colour texture's, as last set
    glm::ivec2 allocated_{0, 0};  // the buffers' size
    glm::ivec2 size_{0, 0};  // of this frame's target
    glm::ivec2 window_{0, 0};
    bool scaled_ = false;
};

}  // namespace engine
