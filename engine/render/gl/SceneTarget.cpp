#include "engine/render/gl/SceneTarget.h"

#include <algorithm>
#include <cmath>

namespace engine {

SceneTarget::~SceneTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

void SceneTarget::Resize(glm::ivec2 size) {
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth and stencil as the window has them: the figures seen through what hides them
    // are marked in the stencil.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    allocated_ = size;
}

glm::ivec2 SceneTarget::Begin(glm::ivec2 window, float scale) {
    window_ = window;
    const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::vec2(window) * std::min(scale, 1.0f))), glm::ivec2(1));
    scaled_ = size != window && window.x > 0 && window.y > 0;
    if (!scaled_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return window;
    }
    if (size != allocated_) Resize(size);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    size_ = size;
    return size;
}

void SceneTarget::Present() {
    if (scaled_) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window_.x, window_.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
