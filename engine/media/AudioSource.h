// Plays clips: one main clip (Play/Stop, looping or not) and any number of one-shots on top.
// The state (what plays, how far, at which volume) advances headless on unscaled time, since
// sound does not slow down with the time scale; an AudioOutput, when set (the desktop layer),
// hears every voice start and stop and every volume change and makes the sound.
// Main thread only.
//
//   auto& music = host.Spawn("music").AddComponent<Engine::AudioSource>();
//   music.SetClip(menuClip);
//   music.SetLoop(true);
//   music.Play();
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/MediaDriver.h"

namespace Engine {

class AudioClip;

// Where the sound goes. Voices are numbered once per process; a voice plays `clip` from its
// start at `volume` (0..1, mute and the source's volume applied) until Stop, or its end when
// it does not loop.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void StartVoice(uint64_t voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void StopVoice(uint64_t voice) = 0;
    virtual void SetVoiceVolume(uint64_t voice, float volume) = 0;
    virtual void PauseVoice(uint64_t voice, bool paused) = 0;
};

class AudioSource : public Behaviour, public MediaStepper {
    ENGINE_CLONEABLE(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClip* clip() const { return clip_.get(); }
    // Changing the clip stops what the main voice plays.
    void SetClip(AudioClip* value);
    bool loop() const { return loop_; }
    void SetLoop(bool value);
    float volume() const { return volume_; }
    void SetVolume(float value);  // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool value);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    // The clip from its start, replacing what the main voice played. Without a clip nothing
    // plays; on a disabled source it logs a warning and nothing plays.
    void Play();
    // Stops the main voice and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever plays, at `volumeScale` times the source's volume.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);

    // True while the main clip or any one-shot plays (paused counts as not playing).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip.
    float time() const { return static_cast<float>(mainTime_); }
    void SetTime(float seconds);
    // The one-shots still sounding, oldest first.
    std::vector<AudioClip*> playingOneShots() const;
    // How often Play started the main clip (tests read it to see restarts).
    int32_t playCount() const { return playCount_; }

    static void SetOutput(AudioOutput* output);
    static AudioOutput* output();

    void MediaStep(float deltaTime, float unscaledDeltaTime) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        uint64_t id = 0;
        Ref<AudioClip> clip;
        double time = 0;
        float scale = 1;
    };
    float Audible(float scale) const;
    void StopMain();
    void StopOneShots();
    void RefreshVolumes();

    Ref<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    bool playOnAwake_ = true;

    uint64_t mainVoice_ = 0;  // 0: the main clip does not play
    double mainTime_ = 0;
    bool paused_ = false;
    int32_t playCount_ = 0;
    std::vector<Voice> oneShots_;
};

}  // namespace Engine
