#include "engine/ui/imgui/ImGuiLayer.h"

#include <filesystem>

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/core/Log.h"
#include "engine/ui/imgui/ImGuiGles.h"

namespace engine {

namespace {

// A round, heavy face reads well on small screens; it comes with the system's DejaVu fonts.
constexpr const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float smallPixels = 36.0f;
constexpr float largePixels = 96.0f;

}  // namespace

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI is kept between runs
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (std::filesystem::exists(fontFile)) {
        small_ = io.Fonts->AddFontFromFileTTF(fontFile, smallPixels);
        large_ = io.Fonts->AddFontFromFileTTF(fontFile, largePixels);
    }
    if (!small_ || !large_) {
        LogWarning(std::string("font not found: ") + fontFile + "; using the built-in one");
        small_ = large_ = io.Fonts->AddFontDefault();
    }
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    gles_ = !epoxy_is_desktop_gl();
    gles_ ? ImGui_ImplOpenGL3Es_Init("#version 300 es") : ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiLayer::~ImGuiLayer() {
    gles_ ? ImGui_ImplOpenGL3Es_Shutdown() : ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::BeginFrame() {
    gles_ ? ImGui_ImplOpenGL3Es_NewFrame() : ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    gles_ ? ImGui_ImplOpenGL3Es_RenderDrawData(ImGui::GetDrawData()) : ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImFont* ImGuiLayer::FontFor(float pixels) const { return pixels > smallPixels * 1.25f ? large_ : small_; }

}  // namespace engine
