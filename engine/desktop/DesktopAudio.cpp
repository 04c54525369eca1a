/*
 * Plays engine voices through SDL_mixer. Open starts the device and registers this object as the
 * AudioSource output; until then, and after Close, the voice calls do nothing. StartVoice converts
 * a clip to the device's format on first use, caches the chunk by clip address and notes which
 * mixer channel the voice got. The other voice calls find that channel again through
 * `channelVoice`.
 */
#include "engine/desktop/DesktopAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "engine/log/Debug.h"
#include "engine/media/AudioClip.h"

namespace Engine {

namespace {
constexpr int kMixChannels = 32;

// The shape of the ALSA library's error handler.
using SoundLibraryErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                          const char* format, ...);
void DropSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

// SDL loads the ALSA library itself, by name; the same library opened here shares its handler.
// It stays loaded for the process, since its handler then points into this program.
void DesktopAudio::QuietSystemLibrary() {
    // The static initialiser runs on the first call only, so a missing library is not tried again.
    static const bool quiet = [] {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        using SetHandler = int (*)(SoundLibraryErrorHandler);
        auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
        return set && set(&DropSoundLibraryError) == 0;
    }();
    (void)quiet;
}

DesktopAudio::~DesktopAudio() {
    Close();
}

bool DesktopAudio::Open() {
    if (open) return true;
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::LogWarning(std::string("No audio device, sound is off: ") + Mix_GetError());
        return false;
    }
    // The device may run with other settings than those requested, and ChunkFor must convert to
    // the real ones.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kMixChannels);
    // 0 marks a channel that has no voice.
    channelVoice.assign(kMixChannels, 0);
    open = true;
    AudioSource::SetOutput(this);
    return true;
}

void DesktopAudio::Close() {
    // Another output may have been set since, and that one must be left registered.
    if (AudioSource::output() == this) AudioSource::SetOutput(nullptr);
    if (!open) return;
    // Channels read straight from chunk memory, so they stop before the chunks are freed, and both
    // happen before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : converted) Mix_FreeChunk(c.chunk);
    converted.clear();
    Mix_CloseAudio();
    open = false;
}

// Clips are engine objects: once one is gone its chunk is freed, after its channels stop.
void DesktopAudio::DropDeadClips() {
    for (auto it = converted.begin(); it != converted.end();) {
        if (it->second.clip) {
            ++it;
            continue;
        }
        for (int ch = 0; ch < kMixChannels; ++ch)
            if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second.chunk);
        it = converted.erase(it);
    }
}

Mix_Chunk* DesktopAudio::ChunkFor(const AudioClip& clip) {
    // Entries are keyed by address, and a new clip can be allocated where a dead one was. Dropping
    // dead entries first keeps it from getting the old sound.
    DropDeadClips();
    if (auto it = converted.find(&clip); it != converted.end()) return it->second.chunk;
    if (clip.data().empty()) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), format,
                          static_cast<Uint8>(channels), frequency) < 0) {
        Debug::LogWarning("Cannot convert the sound '" + clip.name() + "': " + SDL_GetError());
        return nullptr;
    }
    Converted c;
    c.clip = Ref<AudioClip>(const_cast<AudioClip*>(&clip));
    const size_t inBytes = clip.data().size() * sizeof(float);
    cvt.len = static_cast<int>(inBytes);
    // SDL converts in place, so the buffer needs room for the largest intermediate size, which is
    // `len_mult` times the input.
    c.bytes.resize(inBytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(c.bytes.data(), clip.data().data(), inBytes);
    cvt.buf = c.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Debug::LogWarning("Cannot convert the sound '" + clip.name() + "': " + SDL_GetError());
        return nullptr;
    }
    // When no conversion is needed SDL_ConvertAudio is skipped and `len_cvt` is not filled in, so
    // the input length is used.
    c.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The mixer does not copy these bytes: they must outlive the chunk and must not be resized
    // from here on.
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
    if (!c.chunk) return nullptr;
    auto* chunk = c.chunk;
    converted.emplace(&clip, std::move(c));
    return chunk;
}

// Gives -1 for a voice that never got a channel, or whose channel has since gone to another voice.
int DesktopAudio::ChannelOf(uint64_t voice) const {
    auto it = std::find(channelVoice.begin(), channelVoice.end(), voice);
    return it == channelVoice.end() ? -1 : static_cast<int>(it - channelVoice.begin());
}

void DesktopAudio::StartVoice(uint64_t voice, const AudioClip& clip, bool loop, float volume) {
    if (!open) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // -1 loops endlessly and 0 plays once; the first -1 asks for any free channel.
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kMixChannels) return;  // every channel busy: this voice stays silent
    // A voice that ends by itself keeps its entry until the channel is reused, when this line
    // overwrites it.
    channelVoice[static_cast<size_t>(ch)] = voice;
    // Volume belongs to the channel, so it is set on every start, or the previous voice's level
    // would remain. 0.5 becomes 64 of the mixer's 128.
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void DesktopAudio::StopVoice(uint64_t voice) {
    const int ch = open ? ChannelOf(voice) : -1;
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // Clearing the entry makes later calls for this voice find nothing, so they cannot touch
    // whichever voice gets the channel next.
    channelVoice[static_cast<size_t>(ch)] = 0;
}

void DesktopAudio::SetVoiceVolume(uint64_t voice, float volume) {
    const int ch = open ? ChannelOf(voice) : -1;
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void DesktopAudio::PauseVoice(uint64_t voice, bool paused) {
    const int ch = open ? ChannelOf(voice) : -1;
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

}  // namespace Engine
