/*
 * Checks that pulses are recorded and passed to the output only while haptics are switched on, and
 * that recording works with no output set.
 */
#include "engine/services/Haptics.h"

#include <gtest/gtest.h>

namespace {
using engine::HapticPulse;

class RecordingOutput : public engine::HapticsOutput {
public:
    explicit RecordingOutput(std::vector<HapticPulse>& played) : played_(played) {}
    void Play(HapticPulse pulse) override { played_.push_back(pulse); }

private:
    // A reference to the test's own vector, since Haptics takes ownership of this object; the
    // vector must outlive it.
    std::vector<HapticPulse>& played_;
};

TEST(Haptics, PlaysOnlyWhileSwitchedOn) {
    std::vector<HapticPulse> output;
    engine::Haptics haptics;
    haptics.SetOutput(std::make_unique<RecordingOutput>(output));

    // Comes before the first SetEnabled, so its absence from the results shows that haptics start
    // switched off.
    haptics.Play(HapticPulse::Light);
    haptics.SetEnabled(true);
    haptics.Play(HapticPulse::Medium);
    haptics.Play(HapticPulse::Success);
    haptics.SetEnabled(false);
    haptics.Play(HapticPulse::Heavy);

    const std::vector<HapticPulse> expected{HapticPulse::Medium, HapticPulse::Success};
    EXPECT_EQ(haptics.Played(), expected);
    EXPECT_EQ(output, expected);
}

TEST(Haptics, RecordsWithoutAnOutputAndClears) {
    engine::Haptics haptics;
    haptics.SetEnabled(true);
    haptics.Play(HapticPulse::Selection);
    EXPECT_EQ(haptics.Played(), std::vector<HapticPulse>{HapticPulse::Selection});
    haptics.Clear();
    EXPECT_TRUE(haptics.Played().empty());
}

}  // namespace
