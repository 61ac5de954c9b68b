#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

// Plays clips on SDL's default audio device, mixing up to a few voices at once in SDL's audio
// thread. Create() gives nothing, after one warning, when there is no device to play on.
class SdlAudio final : public AudioOutput {
public:
    static std::unique_ptr<SdlAudio> Create();
    ~SdlAudio() override;

    void Start(const SoundClip& clip, float pitch, float volume) override;

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        double position = 0.0;  // in the clip's samples
        double step = 1.0;      // clip samples per device sample
        float volume = 1.0f;
    };
    static constexpr int maxVoices = 12;

    SdlAudio(std::uint32_t device, int rate) : device_(device), rate_(rate) {}
    static void Fill(void* self, std::uint8_t* stream, int bytes);
    void Mix(std::int16_t* out, int count);

    std::uint32_t device_;
    int rate_;
    Voice voices_[maxVoices];
    std::vector<float> mix_;
};

}  // namespace engine
