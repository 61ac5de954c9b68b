/*
 * Turns one flag into either test player; the expert takes no seed.
 */
#include "game/autopilot/Pilot.h"

#include "game/autopilot/Autopilot.h"
#include "game/autopilot/Novice.h"

std::unique_ptr<Pilot> MakePilot(bool novice, uint32_t seed) {
    if (novice) return std::make_unique<Novice>(seed);
    return std::make_unique<Autopilot>();
}
