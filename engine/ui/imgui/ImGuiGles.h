#pragma once
// Dear ImGui's OpenGL3 backend picks desktop OpenGL or OpenGL ES when it is compiled, while the
// window picks its context at run time; so the backend is compiled a second time, for ES 3,
// under these names (ImGuiGlesBackend.cpp).
struct ImDrawData;

bool ImGui_ImplOpenGL3Es_Init(const char* glsl_version);
void ImGui_ImplOpenGL3Es_Shutdown();
void ImGui_ImplOpenGL3Es_NewFrame();
void ImGui_ImplOpenGL3Es_RenderDrawData(ImDrawData* draw_data);
