#pragma once
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "app/TapQueue.h"
#include "app/window/PauseControl.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIButton.h"

namespace engine {
class FloatingJoystick;
class Input;
class Scene;
class UIButton;
}  // namespace engine

namespace app {

// Turns SDL's events into the run's input: keys, the floating stick, taps on buttons. Mouse
// and touch both work; SDL's mouse copies of touches are skipped. The pause comes first: while
// it is open, nothing reaches the game. F11 and Alt+Enter toggle fullscreen.
//
// Gamepads (SDL's game controllers, plugged in or out at any time): the left stick walks and
// the south button's release drops the bomb (the stick's rule of rest); Start pauses. On the
// screens between matches and in the pause menu, the d-pad chooses a button and the south
// button presses it.
class EventPump {
public:
    EventPump(engine::Input& input, engine::FloatingJoystick& stick, PauseControl& pause)
        : input_(input), stick_(stick), pause_(pause) {}
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // What the pause needs to know of this frame: whether a match is being played (the pause
    // button shows only then) and the settings its menu opens with.
    struct PauseState {
        bool inPlay = false;
        engine::SettingValues settings;
    };

    // Handles the events waiting; a press on a button adds it to `taps`. False once the
    // window was closed.
    bool Pump(SDL_Window* window, const engine::Scene& scene, std::vector<Tap>& taps, const PauseState& state);

    // The button a pad has chosen on the screen showing, if any.
    const engine::UIButton* Focused() const { return focus_.Get(); }

private:
    // The stick follows the first finger down until it lifts.
    bool Owns(SDL_FingerID finger) const { return fingerDown_ && finger_ == finger; }
    // A press on a button taps it; anywhere else it takes the stick.
    void Press(glm::vec2 at, const engine::Scene& scene, glm::vec2 screen, std::vector<Tap>& taps);

    // Lets go of everything the game holds (stick and keys): a pause must not leave a key down.
    void LetGo();
    void PadButton(Uint8 button, bool down, const engine::Scene& scene, glm::vec2 screen, std::vector<Tap>& taps,
                   const PauseState& state);
    // The d-pad on a screen of buttons: the next (+1) or previous (-1) one in drawing order.
    void MoveFocus(const engine::Scene& scene, int step);

    engine::Input& input_;
    engine::FloatingJoystick& stick_;
    PauseControl& pause_;
    std::vector<SDL_GameController*> pads_;
    glm::vec2 padStick_{0.0f};
    bool south_ = false;       // the south button is down for the stick
    bool southForUi_ = false;  // it went down on a button: its release is no bomb
    engine::Ref<engine::UIButton> focus_;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace app
