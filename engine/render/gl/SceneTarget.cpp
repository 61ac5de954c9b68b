#include "engine/render/gl/SceneTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/Shaders.h"

namespace engine {

SceneTarget::~SceneTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void SceneTarget::Resize(glm::ivec2 size) {
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glGenVertexArrays(1, &vertexArray_);
        stretch_.emplace("stretch", GlProgram::Pieces{shaders::stretchVertex}, GlProgram::Pieces{shaders::stretchFragment});
    }
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    filter_ = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth and stencil as the window has them: the figures seen through what hides them
    // are marked in the stencil.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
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
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!scaled_) return;
    // At exactly half the size every picture pixel covers a 2x2 block, so the nearest one is
    // sharp and costs half of a filtered stretch; any other size needs the filter to keep
    // its pixels even.
    const GLint filter = size_ * 2 == window_ ? GL_NEAREST : GL_LINEAR;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    if (filter != filter_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        filter_ = filter;
    }
    // Every window pixel is written, so the window needs no clear.
    glViewport(0, 0, window_.x, window_.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    stretch_->Use();
    stretch_->Set("uPicture", 0);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
