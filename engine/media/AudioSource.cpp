/*
 * Tracks what a source is playing, as one main voice plus any number of one-shots, and mirrors
 * each change to the current output if there is one. Voices get their ids and run on time counted
 * here, so playback starts, loops and ends the same way with no output set. Starting a voice
 * registers the source with MediaDriver, MediaStep advances the clocks and retires finished
 * voices, and the source unregisters when nothing is left.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "engine/media/AudioClip.h"

namespace Engine {

namespace {
AudioOutput* currentOutput = nullptr;
// Shared by all sources so that ids do not collide at the output. It starts at 1 because a main
// voice id of 0 means there is none.
uint64_t nextVoice = 1;
}  // namespace

// Only the pointer is stored, with no ownership taken; the output must stay alive until it is
// replaced or set to null.
void AudioSource::SetOutput(AudioOutput* output) {
    currentOutput = output;
}
AudioOutput* AudioSource::output() {
    return currentOutput;
}

// A copy keeps the settings, not the voices: it starts silent.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      MediaStepper(),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

// The driver was given a raw `this`, so the source has to be unregistered before it goes away.
AudioSource::~AudioSource() {
    StopMain();
    StopOneShots();
    MediaDriver::Remove(this);
}

// Volume 0.5 with scale 0.8 gives 0.4. Muting yields 0 but leaves the voice running, so its time
// still advances.
float AudioSource::Audible(float scale) const {
    return mute_ ? 0.0f : volume_ * scale;
}

void AudioSource::SetClip(AudioClip* value) {
    // Setting the same clip again does not interrupt it. A different one stops the main voice,
    // while one-shots play on.
    if (clip_.get() == value) return;
    StopMain();
    clip_ = Ref<AudioClip>(value);
}

void AudioSource::SetLoop(bool value) {
    loop_ = value;
}

void AudioSource::SetVolume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
    RefreshVolumes();
}

void AudioSource::SetMute(bool value) {
    mute_ = value;
    RefreshVolumes();
}

void AudioSource::RefreshVolumes() {
    if (!currentOutput) return;
    if (mainVoice_) currentOutput->SetVoiceVolume(mainVoice_, Audible(1));
    for (const auto& v : oneShots_) currentOutput->SetVoiceVolume(v.id, Audible(v.scale));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    // Play restarts from the beginning. This also comes before the null check, so playing with no
    // clip still ends the previous main voice.
    StopMain();
    AudioClip* c = clip_.get();
    if (!c) return;
    mainVoice_ = nextVoice++;
    mainTime_ = 0;
    paused_ = false;
    ++playCount_;
    MediaDriver::Add(this);
    if (currentOutput) currentOutput->StartVoice(mainVoice_, *c, loop_, Audible(1));
}

void AudioSource::StopMain() {
    if (!mainVoice_) return;
    if (currentOutput) currentOutput->StopVoice(mainVoice_);
    mainVoice_ = 0;
    mainTime_ = 0;
}

void AudioSource::StopOneShots() {
    if (currentOutput)
        for (const auto& v : oneShots_) currentOutput->StopVoice(v.id);
    oneShots_.clear();
}

void AudioSource::Stop() {
    StopMain();
    StopOneShots();
    paused_ = false;
}

void AudioSource::Pause() {
    // An idle source cannot be paused, so a pause does not carry over to something started later.
    if (paused_ || (!mainVoice_ && oneShots_.empty())) return;
    paused_ = true;
    if (!currentOutput) return;
    if (mainVoice_) currentOutput->PauseVoice(mainVoice_, true);
    for (const auto& v : oneShots_) currentOutput->PauseVoice(v.id, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (!currentOutput) return;
    if (mainVoice_) currentOutput->PauseVoice(mainVoice_, false);
    for (const auto& v : oneShots_) currentOutput->PauseVoice(v.id, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    Voice v;
    v.id = nextVoice++;
    v.clip = Ref<AudioClip>(oneShot);
    // Only the lower end is limited: a scale of 2 at volume 0.5 is passed on as 1.
    v.scale = std::max(0.0f, volumeScale);
    oneShots_.push_back(v);
    MediaDriver::Add(this);
    if (currentOutput) currentOutput->StartVoice(v.id, *oneShot, false, Audible(v.scale));
}

bool AudioSource::isPlaying() const {
    return !paused_ && (mainVoice_ != 0 || !oneShots_.empty());
}

void AudioSource::SetTime(float seconds) {
    AudioClip* c = clip_.get();
    if (!c) return;
    mainTime_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(c->length()));
}

// Lists clips in the order they were started, paused ones included; a clip fired twice appears
// twice.
std::vector<AudioClip*> AudioSource::playingOneShots() const {
    std::vector<AudioClip*> out;
    for (const auto& v : oneShots_)
        if (AudioClip* c = v.clip.get()) out.push_back(c);
    return out;
}

// Runs on unscaled time, so changes to the game's time scale do not affect how long a sound lasts.
void AudioSource::MediaStep(float, float unscaledDeltaTime) {
    if (paused_) return;
    if (mainVoice_) {
        AudioClip* c = clip_.get();
        const double length = c ? c->length() : 0.0;
        mainTime_ += unscaledDeltaTime;
        if (!c) {
            StopMain();
        } else if (mainTime_ >= length) {
            // Wrapping removes whole loops at once, so a long step keeps its remainder: time 5 in
            // a 2-second clip becomes 5 - 2 * 2 = 1. The length test avoids dividing by zero; an
            // empty looping clip simply stops.
            if (loop_ && length > 0)
                mainTime_ -= length * static_cast<double>(static_cast<int64_t>(mainTime_ / length));
            else
                StopMain();
        }
    }
    for (auto& v : oneShots_) v.time += unscaledDeltaTime;
    std::erase_if(oneShots_, [](const Voice& v) {
        const AudioClip* c = v.clip.get();
        // A one-shot whose clip reference has become null is retired like a finished one.
        if (c && v.time < c->length()) return false;
        if (currentOutput) currentOutput->StopVoice(v.id);
        return true;
    });
    if (!mainVoice_ && oneShots_.empty()) MediaDriver::Remove(this);
}

// Applies each time the source is enabled, and since OnDisable stops everything, the clip then
// starts from the beginning.
void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_.get()) Play();
}

void AudioSource::OnDisable() {
    Stop();
    MediaDriver::Remove(this);
}

}  // namespace Engine
