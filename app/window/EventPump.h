#pragma once
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "app/TapQueue.h"
#include "app/window/PauseControl.h"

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
class EventPump {
public:
    EventPump(engine::Input& input, engine::FloatingJoystick& stick, PauseControl& pause)
        : input_(input), stick_(stick), pause_(pause) {}

    // What the pause needs to know of this frame: whether a match is being played (the pause
    // button shows only then) and the settings its menu opens with.
    struct PauseState {
        bool inPlay = false;
        PauseMenu::Choices choices;
    };

    // Handles the events waiting; a press on a button adds it to `taps`. False once the
    // window was closed.
    bool Pump(SDL_Window* window, const engine::Scene& scene, std::vector<Tap>& taps, const PauseState& state);

private:
    // The stick follows the first finger down until it lifts.
    bool Owns(SDL_FingerID finger) const { return fingerDown_ && finger_ == finger; }
    // A press on a button taps it; anywhere else it takes the stick.
    void Press(glm::vec2 at, const engine::Scene& scene, glm::vec2 screen, std::vector<Tap>& taps);

    // Lets go of everything the game holds (stick and keys): a pause must not leave a key down.
    void LetGo();

    engine::Input& input_;
    engine::FloatingJoystick& stick_;
    PauseControl& pause_;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace app
