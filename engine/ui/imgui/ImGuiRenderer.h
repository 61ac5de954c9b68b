#pragma once
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/gl/GlProgram.h"

struct ImDrawData;
struct ImFontAtlas;

namespace engine {

// Draws Dear ImGui's lists with OpenGL 3.3 core or ES 3.0, one program for both. The UI draws
// letters and plain shapes only, so its textures are font atlases, kept as one channel of
// coverage: a quarter of the memory a four-channel copy takes, and of the start-up a software
// driver spends storing it.
class ImGuiRenderer {
public:
    ImGuiRenderer();
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Uploads the atlas's coverage as a texture sampled as white with that alpha, and makes it
    // the texture the atlas's letters draw with. The atlas's pixels are freed.
    void Upload(ImFontAtlas& atlas);
    // Draws over the current framebuffer; leaves blending and the scissor test off again, as
    // the scene's renderer expects them.
    void Draw(const ImDrawData& data);

private:
    GlProgram program_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    bool baseVertex_ = false;  // the context draws indices from a base vertex (GL and ES 3.2)
    std::vector<GLuint> textures_;
};

}  // namespace engine
