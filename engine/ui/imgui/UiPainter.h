#pragma once

namespace engine {

class FloatingJoystick;
class ImGuiLayer;
class Menu;
class Scene;
class UIButton;
struct UIRect;

// Draws the scene's user interface (images, buttons and texts of active objects, in drawing
// order) and the floating stick with Dear ImGui, between the layer's BeginFrame and EndFrame.
void PaintUserInterface(const Scene& scene, const FloatingJoystick& stick, const ImGuiLayer& layer);

// Draws a modal menu over everything, the game dimmed behind it; `showSelection` marks the
// row a pad works.
void PaintMenu(const Menu& menu, const ImGuiLayer& layer, bool showSelection);
// A ring round the button a pad has chosen.
void PaintFocus(const UIButton& button, const ImGuiLayer& layer);
// The round pause button in `rect` (points).
void PaintPauseButton(const UIRect& rect, const ImGuiLayer& layer);

}  // namespace engine
