/*
 * Holds decoded sound and turns WAV bytes into it. Both loaders fetch a whole file into memory and
 * hand it to FromWav, which finds the format and data chunks, validates them, and converts each
 * sample to float before the host adopts the clip. FromWav reports bad data by throwing, while the
 * loaders turn that into a logged error and a null result. The sample buffer gets its size at
 * construction, and SetData only overwrites within it.
 */
#include "engine/media/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Host.h"
#include "engine/log/Debug.h"
#include "platform/core/Exceptions.h"

namespace Engine {

namespace {

constexpr int32_t kMaxChannels = 8;
constexpr int32_t kMaxFrequency = 384000;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The limits are also spelled out in the messages, so a change to the constants must be made there
// too.
void CheckShape(int32_t lengthSamples, int32_t channels, int32_t frequency) {
    if (channels < 1 || channels > kMaxChannels)
        throw Platform::ArgumentException("The channel count must be between 1 and 8.", "channels");
    if (frequency < 1 || frequency > kMaxFrequency)
        throw Platform::ArgumentException("The frequency must be between 1 and 384000.", "frequency");
    if (lengthSamples < 0)
        throw Platform::ArgumentException("The length must not be negative.", "lengthSamples");
}

// WAV numbers are little-endian. Assembling them byte by byte works on any host and at any
// alignment: 0x44 0xAC gives 0xAC44, or 44100.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Each byte is widened to unsigned before shifting, since a top byte of 0x80 or more would
    // otherwise shift into the sign bit of an int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void Bad(const std::string& name, const std::string& what) {
    throw Platform::FormatException("The WAV data of '" + name + "' is invalid: " + what + ".");
}

// Relies on FromWav having checked the format and bit depth: the fall-through cases take any other
// float as 64-bit and any other PCM as 32-bit. Integer samples are divided by the size of their
// negative range, so the lowest value gives -1 and the highest falls just short of 1.
float DecodeSample(const uint8_t* p, uint16_t format, uint16_t bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            uint32_t u = U32(p);
            // Copies the bit pattern; a cast would convert the integer's numeric value instead.
            std::memcpy(&f, &u, sizeof f);
            return f;
        }
        uint64_t u = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, sizeof d);
        return static_cast<float>(d);
    }
    switch (bits) {
        case 8:
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of a 32-bit word, and the signed shift back down
            // extends the sign: FF FF FF becomes 0xFFFFFF00, or -256, and then -1.
            int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) |
                                             (static_cast<uint32_t>(p[1]) << 16) |
                                             (static_cast<uint32_t>(p[2]) << 24)) >>
                        8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, int32_t lengthSamples, int32_t channels, int32_t frequency)
    : samples_(lengthSamples), channels_(channels), frequency_(frequency) {
    // Must come before the allocation, where a negative length would turn into a huge size_t.
    CheckShape(lengthSamples, channels, frequency);
    SetName(std::move(name));
    data_.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
}

AudioClip* AudioClip::Create(std::string name, int32_t lengthSamples, int32_t channels, int32_t frequency) {
    auto clip = std::make_unique<AudioClip>(std::move(name), lengthSamples, channels, frequency);
    return static_cast<AudioClip*>(Host::Current().world().Adopt(std::move(clip)));
}

// Offsets count frames, while the span counts floats and must hold whole frames. In a stereo clip
// of 100 frames (200 floats), offset 90 starts at float 180 and leaves room for 20 floats.
bool AudioClip::SetData(std::span<const float> interleaved, int32_t offsetSamples) {
    if (offsetSamples < 0 || interleaved.size() % static_cast<size_t>(channels_) != 0) return false;
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // Testing `start` first keeps the subtraction from wrapping below zero.
    if (start > data_.size() || interleaved.size() > data_.size() - start) return false;
    std::copy(interleaved.begin(), interleaved.end(), data_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

AudioClip* AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Bad(name, "no RIFF/WAVE header");
    const uint8_t* fmt = nullptr;
    const uint8_t* payload = nullptr;
    size_t payloadSize = 0;
    size_t pos = 12;
    // Walk the chunks; every size is checked against what is really there.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t declared = U32(chunk + 4);
        const size_t available = bytes.size() - pos - 8;
        // A declared size may run past the end of the bytes, so reads are limited to what is
        // present.
        const size_t size = declared < available ? declared : available;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 16 of the chunk.
            if (size < 16) Bad(name, "the format chunk is too short");
            fmt = chunk + 8;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            payload = chunk + 8;
            payloadSize = size;  // a truncated file keeps what it has
            // A data chunk met before the format chunk does not end the walk, because the format
            // is still needed.
            if (fmt) break;
        }
        if (declared > available) break;
        // The padding byte is not part of the declared size: a 5-byte chunk advances by 8 + 5 + 1
        // = 14.
        pos += 8 + declared + (declared & 1);  // chunks are padded to an even size
    }
    if (!fmt) Bad(name, "no format chunk");
    if (!payload) Bad(name, "no data chunk");

    uint16_t format = U16(fmt);
    const uint16_t channels = U16(fmt + 2);
    const uint32_t rate = U32(fmt + 4);
    const uint16_t bits = U16(fmt + 14);
    if (format == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        const size_t fmtSize = U32(fmt - 4);
        // The declared size alone is not enough, as the chunk may be cut short, so the bytes
        // really present are checked as well.
        if (fmtSize < 40 || static_cast<size_t>(fmt - bytes.data()) + 40 > bytes.size())
            Bad(name, "the extensible format chunk is too short");
        format = U16(fmt + 24);
    }
    if (format != kFormatPcm && format != kFormatFloat)
        Bad(name, "format " + std::to_string(format) + " is not PCM or float");
    const bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                             : (bits == 32 || bits == 64);
    if (!bitsOk) Bad(name, std::to_string(bits) + "-bit samples are not supported");
    if (channels < 1 || channels > kMaxChannels) Bad(name, std::to_string(channels) + " channels");
    if (rate < 1 || rate > static_cast<uint32_t>(kMaxFrequency))
        Bad(name, "sample rate " + std::to_string(rate));

    const size_t frameBytes = static_cast<size_t>(bits / 8) * channels;
    // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo make 2 frames of 4
    // bytes, and 2 bytes are left out.
    const size_t frames = payloadSize / frameBytes;
    if (frames > static_cast<size_t>(INT32_MAX)) Bad(name, "too many samples");
    // `name` is moved from here, so every check that reports it has to come earlier.
    auto clip = std::make_unique<AudioClip>(std::move(name), static_cast<int32_t>(frames), channels,
                                            static_cast<int32_t>(rate));
    const size_t sampleBytes = bits / 8;
    for (size_t i = 0; i < frames * channels; ++i)
        clip->data_[i] = DecodeSample(payload + i * sampleBytes, format, bits);
    return static_cast<AudioClip*>(Host::Current().world().Adopt(std::move(clip)));
}

AudioClip* AudioClip::Load(const std::string& resourcePath) {
    // "Sounds/drums" and "Sounds/drums.wav" both read the same file and name the clip "drums".
    const std::string file = resourcePath.ends_with(".wav") ? resourcePath : resourcePath + ".wav";
    auto bytes = Resources::LoadBytes(file);
    if (!bytes) {
        Debug::LogError("No sound '" + file + "' in the resources.");
        return nullptr;
    }
    try {
        return FromWav(*bytes, std::filesystem::path(file).stem().string());
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

AudioClip* AudioClip::LoadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Cannot open the sound file '" + path.string() + "'.");
        return nullptr;
    }
    // The stream buffer iterators read raw bytes without skipping whitespace. The extra
    // parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return FromWav(bytes, path.stem().string());
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

}  // namespace Engine
