/*
 * Loads pictures and sounds on first request and keeps them by path for later ones. Failures are
 * remembered like successes, so a bad picture is logged once and not read again.
 */
#include "game/duel/GameAssets.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/log/Debug.h"

std::shared_ptr<Engine::Sprite> GameAssets::Sprite(const std::string& path, Engine::Vector2 pivot) {
    // A hit ignores the pivot argument: the first request for a path fixes it. The stored sprite
    // may be null.
    if (auto it = sprites.find(path); it != sprites.end()) return it->second;
    std::shared_ptr<Engine::Sprite> sprite;
    if (auto bytes = Engine::Resources::LoadBytes(path)) {
        // The 2 by 2 size is only a start; the sprite's rectangle is taken from the texture after
        // LoadImage.
        auto texture = std::make_shared<Engine::Texture2D>(2, 2);
        if (texture->LoadImage(*bytes)) {
            texture->SetName(path);
            sprite = Engine::Sprite::Create(
                texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                pivot);
        } else {
            Engine::Debug::LogError("The picture '" + path + "' could not be read.");
        }
    } else {
        Engine::Debug::LogError("The picture '" + path + "' is missing.");
    }
    sprites[path] = sprite;
    return sprite;
}

Engine::AudioClip* GameAssets::Clip(const std::string& path) {
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    Engine::AudioClip* clip = Engine::AudioClip::LoadWav(Engine::Resources::Root() / path);
    clips[path] = clip;
    return clip;
}
