/*
 * Records a pulse before deciding whether a device also plays it.
 */
#include "engine/services/Haptics.h"

namespace engine {

void Haptics::Play(HapticPulse pulse) {
    if (!enabled_) return;
    played_.push_back(pulse);
    if (output_ && vibration_) output_->Play(pulse);
}

}  // namespace engine
