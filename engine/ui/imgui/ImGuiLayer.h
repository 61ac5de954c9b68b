#pragma once

struct ImFont;
struct SDL_Window;

namespace engine {

// Dear ImGui on the game's window, used to draw the user interface: a context, the game's
// font in two sizes, and the SDL and OpenGL 3 backends.
class ImGuiLayer {
public:
    ImGuiLayer(SDL_Window* window, void* glContext);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void BeginFrame();
    // Draws what was built since BeginFrame over the current framebuffer.
    void EndFrame();

    // The loaded font that looks best at `pixels` high.
    ImFont* FontFor(float pixels) const;

private:
    ImFont* small_ = nullptr;
    ImFont* large_ = nullptr;
    bool gles_ = false;  // the context is OpenGL ES: the backend's ES build draws
};

}  // namespace engine
