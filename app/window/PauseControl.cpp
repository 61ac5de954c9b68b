/*
 * Keeps the pause as an optional menu, whose presence is the paused state. Presses and pad input
 * go to the menu, and what it answers waits in action_ until the run loop collects it.
 */
#include "app/window/PauseControl.h"

#include "engine/ui/imgui/UiPainter.h"

namespace app {

// An open menu is kept, so a second pause does not overwrite the choices made in it.
void PauseControl::Pause(const engine::SettingValues& current) {
    if (!menu_) menu_.emplace(current);
}

engine::UIRect PauseControl::ButtonRect(glm::vec2 screen) {
    return engine::AnchoredRect({1.0f, 0.0f}, {72.0f, 72.0f}, screen, {-56.0f, 46.0f});
}

// An open menu takes the press wherever it lands, even outside its rows.
bool PauseControl::Press(glm::vec2 point, glm::vec2 screen, bool inPlay, const engine::SettingValues& current) {
    if (menu_) {
        padUsed_ = false;
        Take(menu_->Tap(point, screen));
        return true;
    }
    if (inPlay && ButtonRect(screen).Contains(point)) {
        Pause(current);
        return true;
    }
    return false;
}

void PauseControl::Pad(int dx, int dy, bool activate) {
    if (!menu_) return;
    padUsed_ = true;
    if (dy != 0) menu_->Move(dy);
    if (dx != 0) Take(menu_->Adjust(dx));
    if (activate) Take(menu_->Activate());
}

void PauseControl::Take(PauseMenu::Action action) {
    if (action == PauseMenu::Action::None) return;
    // A settings change never hides a resume or quit asked for in the same frame.
    if (action_ == PauseMenu::Action::None || action_ == PauseMenu::Action::SettingsChanged) action_ = action;
}

// Each action is handed out once. A settings change leaves the menu open; the others close it
// here, not at the press.
PauseMenu::Action PauseControl::TakeAction() {
    const PauseMenu::Action action = action_;
    action_ = PauseMenu::Action::None;
    if (action != PauseMenu::Action::None && action != PauseMenu::Action::SettingsChanged) Resume();
    return action;
}

void PauseControl::Paint(const engine::ImGuiLayer& layer, glm::vec2 screen, bool inPlay) const {
    if (menu_)
        engine::PaintMenu(menu_->Menu(), layer, padUsed_);
    else if (inPlay)
        engine::PaintPauseButton(ButtonRect(screen), layer);
}

}  // namespace app
