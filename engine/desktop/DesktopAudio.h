// Plays the audio sources' voices through SDL_mixer: each voice takes a mixer channel, its clip
// converted once to the device's format and kept while the clip lives. Without an audio device
// everything stays silent and the headless state goes on as ever. Main thread only.
//
// Voices are summed as they are, with no limiter: the sources' volumes must leave headroom for
// the voices that play together, or the mix clips at full scale.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/media/AudioSource.h"

struct Mix_Chunk;

namespace Engine {

class DesktopAudio : public AudioOutput {
public:
    DesktopAudio() = default;
    ~DesktopAudio() override;
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    // Keeps the system sound library's own error lines (a machine without a sound card prints a
    // screenful) off the console; call before SDL's audio starts. Open's warning says what matters.
    static void QuietSystemLibrary();

    // Opens the device (SDL's audio must be initialised) and becomes the sources' output; false,
    // with a logged warning, when there is no device.
    bool Open();
    void Close();
    bool isOpen() const { return open; }

    void StartVoice(uint64_t voice, const AudioClip& clip, bool loop, float volume) override;
    void StopVoice(uint64_t voice) override;
    void SetVoiceVolume(uint64_t voice, float volume) override;
    void PauseVoice(uint64_t voice, bool paused) override;

private:
    struct Converted {
        Ref<AudioClip> clip;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void DropDeadClips();
    int ChannelOf(uint64_t voice) const;  // -1 when the voice has no channel any more

    bool open = false;
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
    std::map<const AudioClip*, Converted> converted;
    std::vector<uint64_t> channelVoice;  // which voice each mixer channel last started
};

}  // namespace Engine
