#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

enum class HapticPulse { Light, Medium, Heavy, Success, Selection };

// What a pulse feels like on a rumble motor: strength from 0 to 1 and length in milliseconds.
struct HapticPattern {
    float strength;
    std::uint32_t durationMs;
};

//   pulse      strength  duration  feel
//   Light        0.25     20 ms    a tap
//   Medium       0.50     40 ms    a knock
//   Heavy        1.00     60 ms    a thud
//   Success      0.70    120 ms    a long swell, so it reads as a reward rather than a hit
//   Selection    0.15     10 ms    a tick
constexpr HapticPattern PulsePattern(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Light: return {0.25f, 20};
        case HapticPulse::Medium: return {0.50f, 40};
        case HapticPulse::Heavy: return {1.00f, 60};
        case HapticPulse::Success: return {0.70f, 120};
        case HapticPulse::Selection: return {0.15f, 10};
    }
    return {0.0f, 0};
}

// A device that can play pulses, such as a rumble-capable controller.
class HapticsOutput {
public:
    virtual ~HapticsOutput() = default;
    virtual void Play(HapticPulse pulse) = 0;
};

// The game's haptics: off until switched on, then every pulse is recorded and passed to the
// output, if there is one and the player has not turned vibration off.
class Haptics {
public:
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    // The player's vibration setting: off keeps the output still, while the game's pulses are
    // recorded as ever.
    void SetVibration(bool on) { vibration_ = on; }
    bool Vibration() const { return vibration_; }

    // Replaces the output; nullptr plays nowhere but still records.
    void SetOutput(std::unique_ptr<HapticsOutput> output) { output_ = std::move(output); }

    void Play(HapticPulse pulse);

    // The pulses played while switched on, oldest first.
    const std::vector<HapticPulse>& Played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    bool enabled_ = false;
    bool vibration_ = true;
    std::unique_ptr<HapticsOutput> output_;
    std::vector<HapticPulse> played_;
};

}  // namespace engine
