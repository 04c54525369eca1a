// Sound data: interleaved float samples in [-1, 1] with a channel count and a sample rate.
// Clips are engine assets owned by the host; load them from WAV files (PCM 8/16/24/32-bit or
// 32/64-bit float) or make silent ones for tests. Main thread only.
//
//   Engine::AudioClip* drums = Engine::AudioClip::Load("Sounds/drums");   // <resources>/Sounds/drums.wav
//   if (drums) source.SetClip(drums);
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class AudioClip : public Object {
public:
    // A silent clip of `lengthSamples` frames. Throws ArgumentException for a channel count
    // outside 1..8, a rate outside 1..384000 or a negative length.
    static AudioClip* Create(std::string name, int32_t lengthSamples, int32_t channels, int32_t frequency);
    // The WAV file `<resources root>/<resourcePath>.wav` (the ".wav" may be given), named after
    // the file's stem; null (with a logged error) when there is none or it cannot be decoded.
    static AudioClip* Load(const std::string& resourcePath);
    // The WAV file at `path`, named after the file's stem; null (with a logged error) when the
    // file cannot be read or is not a WAV file this decoder knows.
    static AudioClip* LoadWav(const std::filesystem::path& path);
    // Decodes WAV bytes; throws Platform::FormatException naming what is wrong.
    static AudioClip* FromWav(std::span<const uint8_t> bytes, std::string name);

    float length() const {
        return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.0f;
    }
    int32_t samples() const { return samples_; }  // frames, per channel
    int32_t channels() const { return channels_; }
    int32_t frequency() const { return frequency_; }
    // Interleaved samples, `samples() * channels()` of them.
    const std::vector<float>& data() const { return data_; }
    // Replaces samples from frame `offsetSamples` on; false (nothing written) when they do not fit.
    bool SetData(std::span<const float> interleaved, int32_t offsetSamples);

    AudioClip(std::string name, int32_t lengthSamples, int32_t channels, int32_t frequency);

private:
    std::vector<float> data_;
    int32_t samples_ = 0;
    int32_t channels_ = 1;
    int32_t frequency_ = 44100;
};

}  // namespace Engine
