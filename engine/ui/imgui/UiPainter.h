#pragma once

namespace engine {

class FloatingJoystick;
class ImGuiLayer;
class Scene;

// Draws the scene's user interface (images, buttons and texts of active objects, in drawing
// order) and the floating stick with Dear ImGui, between the layer's BeginFrame and EndFrame.
void PaintUserInterface(const Scene& scene, const FloatingJoystick& stick, const ImGuiLayer& layer);

}  // namespace engine
