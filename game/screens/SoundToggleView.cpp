/*
 * Derives the button's caption and colour from the mute flags of the two audio sources, keeping no
 * state between calls.
 */
#include "game/screens/SoundToggleView.h"

#include "game/feedback/SoundController.h"

bool SoundToggleView::SoundOn() {
    SoundController* sound = SoundController::Instance.get();
    if (!sound) return false;
    // Mute is what counts, not volume; an unset source counts as silent.
    auto audible = [](const Engine::Ref<Engine::AudioSource>& source) { return source && !source->mute(); };
    return audible(sound->musicSource) || audible(sound->soundSource);
}

void SoundToggleView::Refresh() {
    const bool on = SoundOn();
    if (auto* text = caption.get()) text->SetText(on ? kOnText : kOffText);
    if (auto* image = background.get()) image->SetColor(on ? onColor : offColor);
}
