/*
 * Empties SDL's event queue once per call and passes what it finds to the input, the stick or the
 * list of taps. Positions are first brought to UI points: the mouse reports window coordinates, a
 * finger reports fractions of the window, so each is scaled in its own way. Button presses are
 * only collected here and clicked later by whoever owns the list. The tracked finger is kept
 * between calls, as a touch lasts many frames.
 */
#include "app/window/EventPump.h"

#include "app/window/SdlKeys.h"
#include "engine/input/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILayout.h"

namespace app {

bool EventPump::Pump(SDL_Window* window, const engine::Scene& scene, std::vector<Tap>& taps) {
    glm::ivec2 size;
    SDL_GetWindowSize(window, &size.x, &size.y);
    const glm::vec2 screen = engine::ScreenPoints(glm::vec2(size));
    // A window without width gets a scale of 1, which avoids dividing by a scale taken from an
    // empty size.
    const float pointsPerPixel = size.x > 0 ? 1.0f / engine::PixelsPerPoint(glm::vec2(size)) : 1.0f;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // The loop goes on after a quit, so the remaining events are still handled before
            // false is returned.
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN:
                // Repeats are left out, so a held key counts as one press.
                if (!e.key.repeat) input_.PressKey(KeyCodeFromSdl(e.key.keysym.sym));
                break;
            case SDL_KEYUP: input_.ReleaseKey(KeyCodeFromSdl(e.key.keysym.sym)); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Press(glm::vec2(e.button.x, e.button.y) * pointsPerPixel, scene, screen, taps);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) stick_.Move(glm::vec2(e.motion.x, e.motion.y) * pointsPerPixel);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) stick_.Release();
                break;
            case SDL_FINGERDOWN:
                // Further fingers are ignored while one is down, so they can neither move the
                // stick nor tap.
                if (!fingerDown_) {
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                    // Fractions times the screen's size: (0.5, 0.5) is its middle.
                    Press(glm::vec2(e.tfinger.x, e.tfinger.y) * screen, scene, screen, taps);
                }
                break;
            case SDL_FINGERMOTION:
                if (Owns(e.tfinger.fingerId)) stick_.Move(glm::vec2(e.tfinger.x, e.tfinger.y) * screen);
                break;
            case SDL_FINGERUP:
                if (Owns(e.tfinger.fingerId)) {
                    // Frees the place, so the next finger down is followed.
                    fingerDown_ = false;
                    stick_.Release();
                }
                break;
            default: break;
        }
    }
    return open;
}

void EventPump::Press(glm::vec2 at, const engine::Scene& scene, glm::vec2 screen, std::vector<Tap>& taps) {
    if (engine::UIButton* button = engine::PressAt(scene, stick_, at, screen)) taps.push_back({button, at});
}

}  // namespace app
