#include "engine/ui/imgui/ImGuiLayer.h"

#include <utility>

#include <SDL.h>
#include <imgui.h>

#include "engine/core/Log.h"

namespace engine {

ImGuiLayer::ImGuiLayer(SDL_Window* window, UiFonts fonts) : window_(window), fonts_(std::move(fonts)) {
    IMGUI_CHECKVERSION();
    if (!fonts_.Warning().empty()) LogWarning(fonts_.Warning());
    ImGui::CreateContext(fonts_.letters_.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI is kept between runs
    renderer_.emplace();
    renderer_->Upload(*fonts_.letters_);
    if (fonts_.rims_) renderer_->Upload(*fonts_.rims_);
}

ImGuiLayer::~ImGuiLayer() {
    renderer_.reset();
    ImGui::DestroyContext();
}

void ImGuiLayer::BeginFrame() {
    // ImGui lays out in the window's points and draws into its pixels. It only draws here (the
    // game reads its own input), so it is told of no mouse, and its clock steps evenly: nothing
    // it draws moves by itself.
    int width = 0, height = 0, pixelsWide = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) width = height = 0;
    SDL_GL_GetDrawableSize(window_, &pixelsWide, &pixelsHigh);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    if (width > 0 && height > 0)
        io.DisplayFramebufferScale = ImVec2(static_cast<float>(pixelsWide) / width, static_cast<float>(pixelsHigh) / height);
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    renderer_->Draw(*ImGui::GetDrawData());
}

ImFont* ImGuiLayer::FontFor(float pixels) const {
    return pixels > UiFonts::smallPixels * 1.25f ? fonts_.large_ : fonts_.small_;
}

ImFont* ImGuiLayer::OutlineFor(const ImFont* font) const {
    if (font == fonts_.small_) return fonts_.smallRim_;
    if (font == fonts_.large_) return fonts_.largeRim_;
    return nullptr;
}

}  // namespace engine
