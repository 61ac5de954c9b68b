/*
 * Draws ImGui's vertex and index lists through one shader program, one vertex array and two
 * buffers refilled for each list. The constructor needs a current GL context and an ImGui context,
 * since it sets a backend flag there. Upload must run for an atlas before text using it is drawn:
 * it stores the texture's name in the atlas, and Draw reads it back from each command. The
 * textures belong to the renderer and are deleted with it.
 */
#include "engine/ui/imgui/ImGuiRenderer.h"

#include <cstddef>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>

namespace engine {

namespace {

// Locations 0, 1 and 2 must match the attribute indices that the constructor sets up.
const std::string_view vertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const std::string_view fragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";

// Undoes the cast in Upload, which keeps the GL texture name in the ImTextureID itself.
GLuint TextureOf(const ImDrawCmd& command) {
    return static_cast<GLuint>(reinterpret_cast<intptr_t>(command.GetTexID()));
}

}  // namespace

ImGuiRenderer::ImGuiRenderer() : program_("user interface", {vertexShader}, {fragmentShader}) {
    // The flag lets ImGui emit commands with a nonzero VtxOffset, so a list can outgrow what
    // 16-bit indices reach. It is set only where Draw can honour that offset; otherwise offsets
    // stay zero and plain glDrawElements suffices.
    baseVertex_ = epoxy_gl_version() >= 32;
    if (baseVertex_) ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array records this binding, so Draw gets the index buffer back by binding the
    // vertex array alone. Unbinding it before the vertex array is unbound would lose it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: the four colour bytes reach the shader as 0..1, so 255 becomes 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ImGuiRenderer::~ImGuiRenderer() {
    if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void ImGuiRenderer::Upload(ImFontAtlas& atlas) {
    unsigned char* coverage = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&coverage, &width, &height);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The single channel is read as alpha and the colours as one, so a texel of coverage c samples
    // as (1, 1, 1, c). Multiplied by the vertex colour, it changes only the opacity.
    const GLint whiteWithAlpha[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, whiteWithAlpha[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, whiteWithAlpha[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, whiteWithAlpha[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, whiteWithAlpha[3]);
    // Rows are tightly packed bytes. With the default alignment of 4, a width that is no multiple
    // of 4 would make GL skip padding that isn't there and skew the image; the default is put back
    // after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    textures_.push_back(texture);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    // Frees the memory `coverage` points to, so it has to follow glTexImage2D.
    atlas.ClearTexData();
}

void ImGuiRenderer::Draw(const ImDrawData& data) {
    const ImVec2 origin = data.DisplayPos, scale = data.FramebufferScale;
    const int width = static_cast<int>(data.DisplaySize.x * scale.x);
    const int height = static_cast<int>(data.DisplaySize.y * scale.y);
    // An empty framebuffer, as with a minimised window, or an empty frame returns before any GL
    // state is touched.
    if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque framebuffer stays opaque: drawing alpha 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    program_.Use();
    program_.Set("uTexture", 0);
    // ImGui's points, y down, onto the framebuffer.
    program_.Set("uProjection", glm::ortho(origin.x, origin.x + data.DisplaySize.x, origin.y + data.DisplaySize.y, origin.y));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // ImGui's index type is 16-bit by default but can be configured as 32-bit.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Each list replaces the whole contents of both buffers, so a command's offsets count from
        // the start of its own list.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert), list.VtxBuffer.Data,
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback) {
                command.UserCallback(&list, &command);
                continue;
            }
            // Clip rectangles come in points. At scale 2 and origin 0, y from 10 to 60 becomes 20
            // to 120; in a framebuffer 1000 pixels high the scissor box then starts at row 880 and
            // is 100 high.
            const ImVec2 min((command.ClipRect.x - origin.x) * scale.x, (command.ClipRect.y - origin.y) * scale.y);
            const ImVec2 max((command.ClipRect.z - origin.x) * scale.x, (command.ClipRect.w - origin.y) * scale.y);
            // Skips fully clipped commands; a negative width or height would also be a GL error in
            // glScissor.
            if (max.x <= min.x || max.y <= min.y) continue;
            // The framebuffer's rows count from the bottom.
            glScissor(static_cast<int>(min.x), static_cast<int>(static_cast<float>(height) - max.y),
                      static_cast<int>(max.x - min.x), static_cast<int>(max.y - min.y));
            glBindTexture(GL_TEXTURE_2D, TextureOf(command));
            // With an index buffer bound, GL takes this pointer as a byte offset into it, hence
            // the multiplication by the index size.
            const void* first = reinterpret_cast<const void*>(static_cast<intptr_t>(command.IdxOffset * sizeof(ImDrawIdx)));
            const auto count = static_cast<GLsizei>(command.ElemCount);
            if (baseVertex_)
                glDrawElementsBaseVertex(GL_TRIANGLES, count, indexType, first, static_cast<GLint>(command.VtxOffset));
            else
                glDrawElements(GL_TRIANGLES, count, indexType, first);
        }
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace engine
