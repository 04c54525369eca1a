/*
 * Checks audio playback and WAV decoding without a sound device. The source tests put a source in
 * a test host, advance the host's clock and read the source's state; two of them also attach an
 * output that turns voice calls into text lines, so order and volume can be compared as one list.
 * The clip tests build WAV bytes in memory and decode them directly or through a file in the
 * host's temporary folder. The output is attached through a static setter, not per source, so it
 * must be detached before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "platform/core/Exceptions.h"
#include "tests/support/engine/TestHost.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;

// Records what an output would play.
class RecordingOutput : public Engine::AudioOutput {
public:
    std::vector<std::string> lines;
    // The voice id is ignored, so the lines tell what happened and in which order, but not to
    // which voice. Volume is cut to a whole percent: 0.5 becomes 50.
    void StartVoice(uint64_t, const AudioClip& clip, bool loop, float volume) override {
        lines.push_back("start " + clip.name() + (loop ? " loop " : " ") +
                        std::to_string(static_cast<int>(volume * 100)));
    }
    void StopVoice(uint64_t) override { lines.emplace_back("stop"); }
    void SetVoiceVolume(uint64_t, float volume) override {
        lines.push_back("volume " + std::to_string(static_cast<int>(volume * 100)));
    }
    void PauseVoice(uint64_t, bool paused) override { lines.emplace_back(paused ? "pause" : "resume"); }
};

// Tests declare this after the host, so it is destroyed first and the host tears down with no
// output attached.
struct ScopedOutput {
    RecordingOutput output;
    ScopedOutput() { AudioSource::SetOutput(&output); }
    ~ScopedOutput() { AudioSource::SetOutput(nullptr); }
};

// Builds a mono clip at 1000 frames a second, so frame counts read as milliseconds: 0.5 s gives
// 500 frames.
AudioClip* Clip(const char* name, float seconds) {
    return AudioClip::Create(name, static_cast<int32_t>(seconds * 1000), 1, 1000);
}

TEST(AudioSource, PlaysUntilTheClipEndsAndStopsAtOnce) {
    TestHost host;
    auto& source = host.Spawn("effects").AddComponent<AudioSource>();
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_FALSE(source.isPlaying()) << "no clip, nothing plays";

    source.SetClip(Clip("drums", 0.5f));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    host.Advance(0.25);
    EXPECT_NEAR(source.time(), 0.25f, 1e-4);
    source.Play();  // restarts from the beginning
    EXPECT_EQ(source.time(), 0.0f);
    // Play was called three times, but the call without a clip is not counted.
    EXPECT_EQ(source.playCount(), 2);
    // Without the restart the clip would have ended by now, at 0.25 + 0.45 = 0.7 s of its 0.5 s.
    host.Advance(0.45);
    EXPECT_TRUE(source.isPlaying());
    host.Advance(0.1);
    EXPECT_FALSE(source.isPlaying()) << "ended with the clip";

    source.Play();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

TEST(AudioSource, LoopsAndPausesIgnoringTheTimeScale) {
    TestHost host;
    auto& music = host.Spawn("music").AddComponent<AudioSource>();
    music.SetClip(Clip("menu", 1.0f));
    music.SetLoop(true);
    music.Play();
    Engine::Time::SetTimeScale(0);
    // 2.5 s through a 1 s loop is two full rounds and a half, hence 0.5. Scaled time would have
    // left the position at 0.
    host.Advance(2.5);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(music.time(), 0.5f, 1e-3) << "sound runs on unscaled time";
    music.Pause();
    EXPECT_FALSE(music.isPlaying());
    host.Advance(0.2);
    music.UnPause();
    EXPECT_NEAR(music.time(), 0.5f, 1e-3);
    EXPECT_TRUE(music.isPlaying());
}

TEST(AudioSource, OneShotsLayerOverTheClipAndStopEndsThemToo) {
    TestHost host;
    ScopedOutput out;
    auto& voice = host.Spawn("voice").AddComponent<AudioSource>();
    voice.SetVolume(0.5f);
    auto* swing = Clip("swing", 0.2f);
    voice.PlayOneShot(swing);
    // The source's volume multiplies the one-shot's own: 0.5 x 0.5 is recorded as 25. No clip is
    // set here, so isPlaying is true from the one-shots alone.
    voice.PlayOneShot(swing, 0.5f);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_EQ(voice.playingOneShots().size(), 2u);
    EXPECT_EQ(out.output.lines, (std::vector<std::string>{"start swing 50", "start swing 25"}));
    host.Advance(0.25);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_TRUE(voice.playingOneShots().empty());

    voice.PlayOneShot(swing);
    voice.Stop();
    EXPECT_FALSE(voice.isPlaying());
}

TEST(AudioSource, MuteAndVolumeReachTheOutput) {
    TestHost host;
    ScopedOutput out;
    auto& music = host.Spawn("music").AddComponent<AudioSource>();
    music.SetClip(Clip("menu", 5.0f));
    music.SetLoop(true);
    music.Play();
    // Muting sends volume 0 instead of stopping the voice, so unmuting needs no restart.
    music.SetMute(true);
    EXPECT_TRUE(music.isPlaying()) << "a muted source still plays";
    music.SetMute(false);
    // 2.0 is clamped to 1.0 and sent on although the output already had 100, which is why "volume
    // 100" appears twice.
    music.SetVolume(2.0f);
    EXPECT_EQ(music.volume(), 1.0f);
    music.SetClip(Clip("other", 1.0f));  // a new clip stops the old one
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(out.output.lines, (std::vector<std::string>{"start menu loop 100", "volume 0", "volume 100",
                                                          "volume 100", "stop"}));
}

TEST(AudioSource, DisabledSourcesDoNotPlayAndDeactivationStops) {
    TestHost host;
    auto& object = host.Spawn("fx");
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(Clip("hit", 1.0f));
    source.Play();
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Turned off so that the later activation cannot start the clip. This shows that Play on the
    // inactive object is dropped, not kept for later.
    source.SetPlayOnAwake(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    object.SetActive(true);
    EXPECT_FALSE(source.isPlaying());
    source.SetPlayOnAwake(true);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying()) << "plays on enable with a clip";
}

std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& samples, bool extensible = false) {
    std::vector<uint8_t> out;
    // Takes 32 bits so that products such as channels * bits / 8 can be passed; only the low 16
    // bits are written, low byte first.
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    const uint32_t fmtSize = extensible ? 40 : 16;
    tag("RIFF");
    // The RIFF size leaves out its own 8 header bytes. It counts 4 for "WAVE", then 8 plus the
    // body of each chunk, with the LIST body as 4 including its pad byte. Two sample bytes in the
    // plain format give 4 + 24 + 12 + 10 = 50.
    u32(4 + 8 + fmtSize + 8 + 4 + 8 + static_cast<uint32_t>(samples.size()));
    tag("WAVE");
    tag("fmt ");
    u32(fmtSize);
    u16(extensible ? 0xFFFE : format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(channels * bits / 8);
    u16(bits);
    if (extensible) {
        // The extension holds 22 bytes: 2 for the bits, 4 zero bytes, and 16 whose first two carry
        // the real format code. With this 2-byte count it grows the chunk from 16 to 40.
        u16(22);
        u16(bits);
        u32(0);
        u16(format);
        for (int i = 0; i < 14; ++i) out.push_back(0);
    }
    tag("LIST");  // a chunk the decoder must skip
    // The size excludes the pad byte. A reader that steps 3 bytes instead of 4 looks for "data"
    // one byte early.
    u32(3);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size, padded
    tag("data");
    u32(static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

TEST(AudioClip, DecodesPcmAndFloatWav) {
    TestHost host;
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        int32_t channels, frames;
        float first, second;
    };
    const float half = 0.5f;
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), &half, 4);
    const float minus = -1.0f;
    std::memcpy(floats.data() + 4, &minus, 4);
    // 16-bit 0x4000 is 16384 / 32768 = 0.5. 8-bit samples are unsigned around 0x80, so 0xC0 gives
    // 64 / 128 = 0.5. Frames count once for all channels: four bytes of 16-bit stereo are one
    // frame with two interleaved values.
    const std::vector<Case> cases = {
        {"16-bit stereo", Wav(1, 2, 8000, 16, {0x00, 0x40, 0x00, 0xC0}), 2, 1, 0.5f, -0.5f},
        {"8-bit mono", Wav(1, 1, 8000, 8, {0x80, 0xC0}), 1, 2, 0.0f, 0.5f},
        {"24-bit mono", Wav(1, 1, 8000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), 1, 2, 0.5f, -0.5f},
        {"float mono", Wav(3, 1, 8000, 32, floats), 1, 2, 0.5f, -1.0f},
        {"extensible 16-bit", Wav(1, 1, 8000, 16, {0x00, 0x40, 0x00, 0xC0}, true), 1, 2, 0.5f, -0.5f},
    };
    for (const auto& c : cases) {
        AudioClip* clip = AudioClip::FromWav(c.bytes, "clip");
        EXPECT_EQ(clip->channels(), c.channels) << c.label;
        EXPECT_EQ(clip->samples(), c.frames) << c.label;
        EXPECT_EQ(clip->frequency(), 8000) << c.label;
        ASSERT_GE(clip->data().size(), 2u) << c.label;
        EXPECT_NEAR(clip->data()[0], c.first, 1e-6) << c.label;
        EXPECT_NEAR(clip->data()[1], c.second, 1e-6) << c.label;
    }
}

TEST(AudioClip, RejectsBrokenWavWithAClearError) {
    TestHost host;
    auto good = Wav(1, 1, 8000, 16, {0, 0, 0, 0});
    // 36 bytes are the 12-byte RIFF header and the 24-byte format chunk, so the format is valid
    // but no samples follow.
    auto noData = std::vector<uint8_t>(good.begin(), good.begin() + 36);
    auto zeroChannels = Wav(1, 0, 8000, 16, {0, 0});
    auto adpcm = Wav(2, 1, 8000, 4, {0, 0});
    auto notRiff = std::vector<uint8_t>{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto* bytes : {&noData, &zeroChannels, &adpcm, &notRiff})
        EXPECT_THROW(AudioClip::FromWav(*bytes, "bad"), Platform::FormatException);

    // A data chunk that claims more than the file holds keeps what is there.
    auto truncated = Wav(1, 1, 8000, 16, {0, 0x40, 0, 0x40, 0, 0x40});
    // Six sample bytes lose three, leaving one whole 16-bit sample and a half that is dropped.
    truncated.resize(truncated.size() - 3);
    EXPECT_EQ(AudioClip::FromWav(truncated, "cut")->samples(), 1);
}

TEST(AudioClip, LoadsAFileOrAResourceNamedAfterItsStem) {
    TestHost host;
    std::filesystem::create_directories(host.TempDir() / "resources" / "Sounds");
    auto path = host.TempDir() / "resources" / "Sounds" / "readyDrums.wav";
    auto bytes = Wav(1, 1, 1000, 16, std::vector<uint8_t>(1000, 0));
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // loads read it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    for (AudioClip* clip : {AudioClip::LoadWav(path), AudioClip::Load("Sounds/readyDrums"),
                            AudioClip::Load("Sounds/readyDrums.wav")}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), "readyDrums");
        EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    }
    // A file that is not found gives null, whereas malformed contents throw.
    EXPECT_EQ(AudioClip::LoadWav(host.TempDir() / "missing.wav"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sounds/missing"), nullptr);
    EXPECT_EQ(AudioClip::Load("../outside"), nullptr);
}

}  // namespace
