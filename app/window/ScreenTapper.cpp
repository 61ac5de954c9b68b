/*
 * Taps the first enabled button once it has been the first for a second of scene time.
 */
#include "app/window/ScreenTapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"

namespace app {

void ScreenTapper::Tap(const engine::Scene& scene, glm::vec2 screen, std::vector<app::Tap>& taps) {
    engine::UIButton* shown = nullptr;
    for (engine::UIButton* button : scene.FindComponents<engine::UIButton>())
        if (button->Enabled()) {
            shown = button;
            break;
        }
    // A different button, or none, starts the wait again.
    if (shown != seen_.Get()) {
        seen_ = shown;
        since_ = scene.GetClock().time;
    } else if (shown && scene.GetClock().time - since_ >= 1.0) {
        taps.push_back(TapOn(*shown, screen));
        // Forgotten once tapped, so a button that stays is treated as new and waits another
        // second.
        seen_ = nullptr;
    }
}

}  // namespace app
