#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/ui/UILayout.h"
#include "game/screens/PauseMenu.h"

namespace engine {
class ImGuiLayer;
}

namespace app {

// Pausing a window run: the pause button during play, the menu while paused, and the pauses
// that come by themselves (focus lost, window hidden, the phone locked or sent to the
// background). Those are for people only: a timed, autopiloted or replayed run never pauses by
// itself, since a virtual display's focus events come and go at random.
class PauseControl {
public:
    explicit PauseControl(bool pausesByItself) : pausesByItself_(pausesByItself) {}

    bool Paused() const { return menu_.has_value(); }
    // Opens the menu with the settings it shows; a second call while open does nothing.
    void Pause(const engine::SettingValues& current);
    void PauseByItself(const engine::SettingValues& current) {
        if (pausesByItself_) Pause(current);
    }
    void Resume() { menu_.reset(); }

    // The pause button's place on a screen of `screen` points: the top right corner.
    static engine::UIRect ButtonRect(glm::vec2 screen);

    // A press at `point`: true when it was the pause button's (during play) or the menu's, so it
    // reaches nothing behind them.
    bool Press(glm::vec2 point, glm::vec2 screen, bool inPlay, const engine::SettingValues& current);
    // The pad while paused: the d-pad moves (dx, dy) and the south button activates.
    void Pad(int dx, int dy, bool activate);

    // What the menu was asked to do since the last call.
    PauseMenu::Action TakeAction();
    // The settings as the open menu has them.
    engine::SettingValues Choices() const { return menu_ ? menu_->Current() : engine::SettingValues{}; }

    void Paint(const engine::ImGuiLayer& layer, glm::vec2 screen, bool inPlay) const;

private:
    void Take(PauseMenu::Action action);

    bool pausesByItself_;
    bool padUsed_ = false;  // the menu marks its chosen row once a pad works it
    std::optional<PauseMenu> menu_;
    PauseMenu::Action action_ = PauseMenu::Action::None;
};

}  // namespace app
