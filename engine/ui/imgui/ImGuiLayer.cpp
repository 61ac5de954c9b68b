#include "engine/ui/imgui/ImGuiLayer.h"

#include <utility>

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/core/Log.h"
#include "engine/ui/imgui/ImGuiGles.h"

namespace engine {

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext, UiFonts fonts) : fonts_(std::move(fonts)) {
    IMGUI_CHECKVERSION();
    if (!fonts_.Warning().empty()) LogWarning(fonts_.Warning());
    ImGui::CreateContext(fonts_.letters_.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI is kept between runs
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (fonts_.rims_) UploadRims();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    gles_ = !epoxy_is_desktop_gl();
    gles_ ? ImGui_ImplOpenGL3Es_Init("#version 300 es") : ImGui_ImplOpenGL3_Init("#version 330 core");
}

void ImGuiLayer::UploadRims() {
    ImFontAtlas& rims = *fonts_.rims_;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    rims.GetTexDataAsRGBA32(&pixels, &w, &h);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    rimTexture_ = texture;
    rims.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    rims.ClearTexData();
}

ImGuiLayer::~ImGuiLayer() {
    if (rimTexture_) {
        const GLuint texture = rimTexture_;
        glDeleteTextures(1, &texture);
    }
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

ImFont* ImGuiLayer::FontFor(float pixels) const {
    return pixels > UiFonts::smallPixels * 1.25f ? fonts_.large_ : fonts_.small_;
}

ImFont* ImGuiLayer::OutlineFor(const ImFont* font) const {
    if (font == fonts_.small_) return fonts_.smallRim_;
    if (font == fonts_.large_) return fonts_.largeRim_;
    return nullptr;
}

}  // namespace engine
