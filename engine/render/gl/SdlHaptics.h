#pragma once
#include <memory>

#include "engine/services/Haptics.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace engine {

// Plays pulses on the first rumble-capable game controller, or else on the first haptic
// device SDL knows (a phone's vibrator). Create() gives nothing when there is neither.
class SdlHaptics final : public HapticsOutput {
public:
    static std::unique_ptr<SdlHaptics> Create();
    ~SdlHaptics() override;

    void Play(HapticPulse pulse) override;

private:
    SdlHaptics(_SDL_GameController* controller, _SDL_Haptic* haptic) : controller_(controller), haptic_(haptic) {}

    _SDL_GameController* controller_;
    _SDL_Haptic* haptic_;
};

}  // namespace engine
