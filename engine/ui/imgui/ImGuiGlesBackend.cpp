// Dear ImGui's OpenGL3 backend built for OpenGL ES 3 contexts, under the names of ImGuiGles.h.
#include <epoxy/gl.h>

// libepoxy already declares every GL function, and ES has no polygon modes to save and restore.
#define __gles2_gl3_h_ 1
#undef GL_POLYGON_MODE

#define ImGui_ImplOpenGL3_Init ImGui_ImplOpenGL3Es_Init
#define ImGui_ImplOpenGL3_Shutdown ImGui_ImplOpenGL3Es_Shutdown
#define ImGui_ImplOpenGL3_NewFrame ImGui_ImplOpenGL3Es_NewFrame
#define ImGui_ImplOpenGL3_RenderDrawData ImGui_ImplOpenGL3Es_RenderDrawData
#define ImGui_ImplOpenGL3_CreateFontsTexture ImGui_ImplOpenGL3Es_CreateFontsTexture
#define ImGui_ImplOpenGL3_DestroyFontsTexture ImGui_ImplOpenGL3Es_DestroyFontsTexture
#define ImGui_ImplOpenGL3_CreateDeviceObjects ImGui_ImplOpenGL3Es_CreateDeviceObjects
#define ImGui_ImplOpenGL3_DestroyDeviceObjects ImGui_ImplOpenGL3Es_DestroyDeviceObjects
#define ImGui_ImplOpenGL3_Data ImGui_ImplOpenGL3Es_Data

#define IMGUI_IMPL_OPENGL_ES3
#include "imgui_impl_opengl3.cpp"
