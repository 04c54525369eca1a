/*
 * Chooses a clip and one of three sources for each sound of the game. The play methods end in
 * PlayOn, either directly, through a random pick or through an index, so a missing source or clip
 * silently plays nothing.
 */
#include "game/feedback/SoundController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/duel/Util.h"

Engine::HostRef<SoundController> SoundController::Instance;

void SoundController::InstantiateSingleton() {
    RegisterSingleton(Instance, this, "SoundController");
}

void SoundController::Update() {
    // If both keys go down in the same frame, A wins.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::A))
        PlayMenu();
    else if (Engine::Input::GetKeyDown(Engine::KeyCode::S))
        PlayCharacterScreen();
}

void SoundController::PlayOn(const Engine::Ref<Engine::AudioSource>& source,
                             const Engine::Ref<Engine::AudioClip>& clip) {
    auto* s = source.get();
    auto* c = clip.get();
    // Both are checked before the source is touched, so a missing clip leaves the current sound
    // playing.
    if (!s || !c) return;
    s->SetClip(c);
    s->Play();
}

void SoundController::PlayRandom(const Engine::Ref<Engine::AudioSource>& source,
                                 const std::vector<Engine::Ref<Engine::AudioClip>>& clips) {
    if (clips.empty()) return;
    // The index must stay below the size, so this counts on an exclusive upper bound: three clips
    // give 0, 1 or 2.
    PlayOn(source, clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int32_t>(clips.size())))]);
}

void SoundController::PlayMenu() {
    PlayOn(musicSource, menu);
}
void SoundController::PlayCharacterScreen() {
    PlayOn(musicSource, characterSelection);
}
void SoundController::PlayDrums() {
    PlayOn(soundSource, readyDrums);
}
void SoundController::PlaySwingSound() {
    PlayRandom(soundSource, swingSound);
}
void SoundController::PlayMissHit() {
    PlayOn(soundSource, missHit);
}
void SoundController::PlaySwordsCollision() {
    PlayOn(soundSource, swordsCollision);
}
void SoundController::PlayTitle() {
    PlayRandom(voiceSource, titleVoice);
}
void SoundController::PlaySelectFrunkel() {
    PlayOn(voiceSource, selectYourFrunkel);
}
void SoundController::PlayRoundWin() {
    PlayOn(voiceSource, roundWin);
}
void SoundController::PlayMatchWin() {
    PlayOn(voiceSource, matchWin);
}

void SoundController::PlayFrunkelName(int32_t index) {
    // With six names, 0 to 5 play, while -1 and 6 return and let the current voice line go on.
    if (index < 0 || static_cast<size_t>(index) >= frunkelsVoice.size()) return;
    PlayOn(voiceSource, frunkelsVoice[static_cast<size_t>(index)]);
}

void SoundController::Mute() {
    // If only the music is muted, one call brings it back and silences the effects.
    if (auto* music = musicSource.get()) music->SetMute(!music->mute());
    if (auto* sound = soundSource.get()) sound->SetMute(!sound->mute());
}
