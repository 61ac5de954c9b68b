/*
 * Empties SDL's event queue once a frame and sends each event where the pause state says: to the
 * pause menu while it is open, else to the held keys, the stick or the list of taps. Presses and
 * pad buttons go through helpers that ask the pause first, then the screen's buttons. The pad's
 * tilt and south button are only remembered while events are read, and reach the stick once after
 * the loop. When a pause opens, the keys, the finger and the stick are let go, since their
 * releases will not reach the game.
 */
#include "app/window/EventPump.h"

#include <algorithm>

#include "app/window/SdlKeys.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILayout.h"

namespace app {

namespace {

// KMOD_ALT covers both Alt keys. Enter without Alt is left to the menu or the game.
bool TogglesFullscreen(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0);
}

// The desktop flag includes SDL's plain fullscreen bit, so the test is true for either kind of
// fullscreen, and 0 goes back to a window.
void ToggleFullscreen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

// Unplugged pads leave pads_ as they are closed, so each handle here is still open and is closed
// once.
EventPump::~EventPump() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

// Forgetting the finger makes Owns() false, so its later moves and lift do not touch the stick.
// padStick_ and south_ stay: SDL reports an axis only when it changes, so a tilt held through the
// pause is still known after it.
void EventPump::LetGo() {
    fingerDown_ = false;
    stick_.Release();
    input_.ReleaseAllKeys();
}

// The list is made anew on each call, since buttons come and go with the screens. Full-screen tap
// areas are left out; PadButton handles them.
void EventPump::MoveFocus(const engine::Scene& scene, int step) {
    std::vector<engine::UIButton*> buttons;
    engine::ForEachInDrawOrder(scene, [&](engine::GameObject& object) {
        for (engine::UIButton* button : object.GetComponents<engine::UIButton>())
            if (button->Enabled() && !button->fullScreen) buttons.push_back(button);
    });
    if (buttons.empty()) {
        focus_ = nullptr;
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), focus_.Get());
    const int count = static_cast<int>(buttons.size());
    // Without a current choice, +1 starts from -1 and lands on button 0. With three buttons, -1
    // starts from 0 and gives (-1 % 3 + 3) % 3 = 2, the last. C++ keeps the minus sign in -1 % 3,
    // hence the added count.
    const int from = at == buttons.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - buttons.begin());
    focus_ = buttons[((from + step) % count + count) % count];
}

void EventPump::PadButton(Uint8 button, bool down, const engine::Scene& scene, glm::vec2 screen, std::vector<Tap>& taps,
                          const PauseState& state) {
    const int dx = button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? -1 : button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? 1 : 0;
    const int dy = button == SDL_CONTROLLER_BUTTON_DPAD_UP ? -1 : button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ? 1 : 0;
    const bool south = button == SDL_CONTROLLER_BUTTON_A;
    // Releases come before the pause check, so one is handled even if the pause opened or closed
    // since the press. It goes to whichever use took the press: south on a menu row sets
    // southForUi_, and its release clears that alone, so the stick sees no release.
    if (!down) {
        if (south && southForUi_)
            southForUi_ = false;
        else if (south)
            south_ = false;
        return;
    }
    // Start is handled ahead of the menu's buttons, so it both opens and closes the pause. Between
    // matches it does nothing.
    if (button == SDL_CONTROLLER_BUTTON_START) {
        if (pause_.Paused()) {
            pause_.Resume();
        } else if (state.inPlay) {
            pause_.Pause(state.settings);
            LetGo();
        }
        return;
    }
    if (pause_.Paused()) {
        if (button == SDL_CONTROLLER_BUTTON_B)
            pause_.Resume();
        else
            pause_.Pad(dx, dy, south);
        // The old value is kept, so a d-pad press while south is held does not clear the mark.
        southForUi_ = southForUi_ || south;
        return;
    }
    if (state.inPlay) {
        if (south) south_ = true;
        return;
    }
    // A screen between matches: the d-pad chooses among its buttons, the south button presses
    // the chosen one, or taps the screen when it has no buttons but a tap area (the start).
    if (dx + dy != 0) MoveFocus(scene, dx + dy);
    if (!south) return;
    southForUi_ = true;
    // A disabled button is not in MoveFocus's list, so it counts as no choice and the first button
    // is taken.
    if (!focus_ || !focus_->Enabled()) MoveFocus(scene, 1);
    if (engine::UIButton* chosen = focus_.Get()) {
        taps.push_back(TapOn(*chosen, screen));
        return;
    }
    // The taps.empty() test keeps this to one tap, and adds none if an earlier event of this frame
    // already tapped something.
    engine::ForEachInDrawOrder(scene, [&](engine::GameObject& object) {
        for (engine::UIButton* area : object.GetComponents<engine::UIButton>())
            if (area->Enabled() && area->fullScreen && taps.empty()) taps.push_back(TapOn(*area, screen));
    });
}

bool EventPump::Pump(SDL_Window* window, const engine::Scene& scene, std::vector<Tap>& taps, const PauseState& state) {
    glm::ivec2 size;
    SDL_GetWindowSize(window, &size.x, &size.y);
    const glm::vec2 screen = engine::ScreenPoints(glm::vec2(size));
    // Mouse positions come in window units and are scaled to points: at 2 pixels per point, x =
    // 300 becomes 150. Touches come as fractions of the window and are multiplied by the screen's
    // points instead. The test avoids a division for a window of no width.
    const float pointsPerPixel = size.x > 0 ? 1.0f / engine::PixelsPerPoint(glm::vec2(size)) : 1.0f;
    SDL_Event e;
    bool open = true;
    // PauseByItself may decline, so Paused() is asked again before anything is let go. Minimising
    // can send several of these events; the later ones return at once.
    auto pauseByItself = [&] {
        if (pause_.Paused() || !state.inPlay) return;
        pause_.PauseByItself(state.settings);
        if (pause_.Paused()) LetGo();
    };
    // Only the press that opens the pause lets go of the held input; a press on the open menu has
    // nothing to let go.
    auto press = [&](glm::vec2 at) {
        const bool wasPaused = pause_.Paused();
        if (pause_.Press(at, screen, state.inPlay, state.settings)) {
            if (!wasPaused) LetGo();
            return;
        }
        Press(at, scene, screen, taps);
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: pauseByItself(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    pauseByItself();
                break;
            case SDL_KEYDOWN:
                // Without this, a held Escape or F11 would keep switching the pause or fullscreen
                // back and forth.
                if (e.key.repeat) break;
                if (TogglesFullscreen(e.key)) {
                    ToggleFullscreen(window);
                } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    if (pause_.Paused()) {
                        pause_.Resume();
                    } else if (state.inPlay) {
                        pause_.Pause(state.settings);
                        LetGo();
                    }
                } else if (pause_.Paused()) {
                    // The arrows, Enter and Space work the menu as a pad does. Other keys pass
                    // zeros and only mark the menu as worked by a pad.
                    const SDL_Keycode k = e.key.keysym.sym;
                    pause_.Pad(k == SDLK_LEFT ? -1 : k == SDLK_RIGHT ? 1 : 0, k == SDLK_UP ? -1 : k == SDLK_DOWN ? 1 : 0,
                               k == SDLK_RETURN || k == SDLK_SPACE);
                } else {
                    input_.PressKey(KeyCodeFromSdl(e.key.keysym.sym));
                }
                break;
            case SDL_KEYUP:
                // LetGo has already released the keys held when the pause opened. The Escape that
                // closes a pause still sends its release here, without a press before it.
                if (!pause_.Paused()) input_.ReleaseKey(KeyCodeFromSdl(e.key.keysym.sym));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    press(glm::vec2(e.button.x, e.button.y) * pointsPerPixel);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) stick_.Move(glm::vec2(e.motion.x, e.motion.y) * pointsPerPixel);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) stick_.Release();
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // SDL sends a controller's events only once it is open. In this event `which` is a
                // device index; in the removal event it is an instance id, hence the lookup below.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // erase_if asks once for each element, so closing the pad inside the test closes
                // it once.
                std::erase_if(pads_, [&](SDL_GameController* pad) {
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) return false;
                    SDL_GameControllerClose(pad);
                    return true;
                });
                if (pads_.empty()) {
                    padStick_ = glm::vec2(0.0f);
                    south_ = southForUi_ = false;
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                // SDL's y grows downwards; the stick's up is +y.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padStick_.x = static_cast<float>(e.caxis.value) / 32767.0f;
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) padStick_.y = -static_cast<float>(e.caxis.value) / 32767.0f;
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                PadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, scene, screen, taps, state);
                break;
            case SDL_FINGERDOWN:
                // Further fingers are ignored until the first one lifts.
                if (!fingerDown_) {
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                    press(glm::vec2(e.tfinger.x, e.tfinger.y) * screen);
                    // A finger that pressed the menu is forgotten at once, so it cannot move the
                    // stick and the next finger can press the menu without waiting for its lift.
                    if (pause_.Paused()) fingerDown_ = false;
                }
                break;
            case SDL_FINGERMOTION:
                if (Owns(e.tfinger.fingerId)) stick_.Move(glm::vec2(e.tfinger.x, e.tfinger.y) * screen);
                break;
            case SDL_FINGERUP:
                if (Owns(e.tfinger.fingerId)) {
                    fingerDown_ = false;
                    stick_.Release();
                }
                break;
            default: break;
        }
    }
    // SDL's axes run from -32768 to 32767, so a full tilt can come out as 1.00003 and is clamped.
    if (!pause_.Paused()) stick_.Pad(glm::clamp(padStick_, glm::vec2(-1.0f), glm::vec2(1.0f)), south_);
    // Play drops the choice, so the next screen starts with none.
    if (state.inPlay) focus_ = nullptr;
    return open;
}

void EventPump::Press(glm::vec2 at, const engine::Scene& scene, glm::vec2 screen, std::vector<Tap>& taps) {
    if (engine::UIButton* button = engine::PressAt(scene, stick_, at, screen)) taps.push_back({button, at});
}

}  // namespace app
