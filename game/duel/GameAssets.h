// The game's pictures and sounds, read from the resources folder (Sprites/..., Sounds/...).
// A file that is missing or broken is logged and gives nothing, so the game still runs without
// that picture or sound. Main thread only.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Types.h"
#include "engine/media/AudioClip.h"

class GameAssets {
public:
    // A sprite over the whole picture at `path` (e.g. "Sprites/UI/circle.png"), pivot at the
    // centre of its bottom edge unless told otherwise; the same path gives the same sprite.
    std::shared_ptr<Engine::Sprite> Sprite(const std::string& path, Engine::Vector2 pivot = {0.5f, 0.0f});
    // The WAV clip at `path` (e.g. "Sounds/Effects/swing_1.wav"); the same path, the same clip.
    Engine::AudioClip* Clip(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<Engine::Sprite>> sprites;
    std::map<std::string, Engine::AudioClip*> clips;
};
