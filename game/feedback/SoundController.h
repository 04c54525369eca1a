// The game's music, effects and announcer voices on three audio sources. To play a clip on a
// source is to make it that source's clip and start it from the beginning, cutting off what the
// source played; so a voice line cuts off the previous one while music and effects go on.
// Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/HostLocal.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

class SoundController : public Engine::Behaviour {
public:
    static Engine::HostRef<SoundController> Instance;

    void InstantiateSingleton();

    void PlayMenu();
    void PlayCharacterScreen();
    void PlayDrums();
    void PlaySwingSound();
    void PlayMissHit();
    void PlaySwordsCollision();
    void PlayTitle();
    void PlaySelectFrunkel();
    // Nothing plays for an index outside the names.
    void PlayFrunkelName(int32_t index);
    void PlayRoundWin();
    void PlayMatchWin();
    // Flips the mute of the music and of the effects, each by itself; voices are not touched.
    void Mute();

    // Stage data.
    Engine::Ref<Engine::AudioSource> musicSource, soundSource, voiceSource;
    Engine::Ref<Engine::AudioClip> menu, characterSelection;
    Engine::Ref<Engine::AudioClip> readyDrums, swordsCollision, missHit;
    std::vector<Engine::Ref<Engine::AudioClip>> swingSound;
    std::vector<Engine::Ref<Engine::AudioClip>> titleVoice;
    Engine::Ref<Engine::AudioClip> selectYourFrunkel;
    std::vector<Engine::Ref<Engine::AudioClip>> frunkelsVoice;
    Engine::Ref<Engine::AudioClip> roundWin, matchWin;

protected:
    // Debug keys of a connected keyboard: A the menu music, S the pick-screen music.
    void Update() override;

private:
    static void PlayOn(const Engine::Ref<Engine::AudioSource>& source,
                       const Engine::Ref<Engine::AudioClip>& clip);
    static void PlayRandom(const Engine::Ref<Engine::AudioSource>& source,
                           const std::vector<Engine::Ref<Engine::AudioClip>>& clips);
};
