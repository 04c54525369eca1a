// The hidden fighter's button: shows its unlocked picture once the device has unlocked it.
// Main thread only.
#pragma once
#include <memory>

#include "engine/assets/Sprite.h"
#include "game/selection/CharacterSelector.h"

class SpecialCharacter : public CharacterSelector {
public:
    void InstantiateSamurai() override;
    bool Unlocked() const { return unlocked; }

    // Stage data.
    Engine::Ref<Engine::UI::Image> buttonImage;
    std::shared_ptr<Engine::Sprite> unlockedIcon;

protected:
    void Start() override;

private:
    bool unlocked = false;
};
