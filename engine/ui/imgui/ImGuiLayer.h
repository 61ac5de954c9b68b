#pragma once
#include <optional>

#include "engine/ui/imgui/ImGuiRenderer.h"
#include "engine/ui/imgui/UiFonts.h"

struct ImFont;
struct SDL_Window;

namespace engine {

// Dear ImGui on the game's window, used to draw the user interface: a context, the game's
// font in two sizes, and its renderer.
class ImGuiLayer {
public:
    // The window's GL context is current.
    ImGuiLayer(SDL_Window* window, UiFonts fonts);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void BeginFrame();
    // Draws what was built since BeginFrame over the current framebuffer.
    void EndFrame();

    // The loaded font that looks best at `pixels` high.
    ImFont* FontFor(float pixels) const;
    // The rim of `font` (one of FontFor's): the same letters, each spread by 6% of the font's
    // height, drawn once under the letters for their outline; nullptr when there is none. It
    // holds printable ASCII only: text with other letters needs another way round.
    ImFont* OutlineFor(const ImFont* font) const;

private:
    SDL_Window* window_;
    UiFonts fonts_;  // outlives the context, which only borrows the letters' atlas
    std::optional<ImGuiRenderer> renderer_;  // made after ImGui's context, and gone before it
};

}  // namespace engine
