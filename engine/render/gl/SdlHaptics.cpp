/*
 * Finds one device that can rumble and plays pulses on it. Create() hands the opened device to the
 * new object with just one of its two pointers set. Play() goes by whichever that is, and the
 * destructor closes it before giving the SDL subsystems back.
 */
#include "engine/render/gl/SdlHaptics.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlHaptics> SdlHaptics::Create() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller && SDL_GameControllerHasRumble(controller))
            return std::unique_ptr<SdlHaptics>(new SdlHaptics(controller, nullptr));
        if (controller) SDL_GameControllerClose(controller);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic && SDL_HapticRumbleInit(haptic) == 0) return std::unique_ptr<SdlHaptics>(new SdlHaptics(nullptr, haptic));
        if (haptic) SDL_HapticClose(haptic);
    }
    // Balances the successful init above. When an object is returned instead, its destructor does
    // this.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    return nullptr;
}

SdlHaptics::~SdlHaptics() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (haptic_) SDL_HapticClose(haptic_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::Play(HapticPulse pulse) {
    const HapticPattern pattern = PulsePattern(pulse);
    if (controller_) {
        // Scales a strength of 0 to 1 to SDL's 16-bit range: 0.5 gives 32767. A strength above 1
        // would not fit.
        const auto strength = static_cast<Uint16>(pattern.strength * 0xFFFF);
        SDL_GameControllerRumble(controller_, strength, strength, pattern.durationMs);
    } else if (haptic_) {
        SDL_HapticRumblePlay(haptic_, pattern.strength, pattern.durationMs);
    }
}

}  // namespace engine
