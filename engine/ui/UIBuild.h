// Building blocks for UI trees made in code (the game's stages, tools, tests): root canvases,
// boxes placed on their parent, images, texts, labels and captioned buttons. Each returns what
// it made, so calls chain into a tree. Main thread only.
//
//   auto* canvas = Engine::UI::Build::RootCanvas("Screens", 10);
//   auto* title = Engine::UI::Build::Label("Title", canvas, "DUEL", 64, paper, {0, 250}, {520, 90});
//   Engine::UI::Build::TextButton("Play", canvas, "PLAY", {0, -100}, {300, 110}, red, onPlay);
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine::UI::Build {

// A root object with a canvas of the given sorting order, stretched over the screen.
SceneObject* RootCanvas(std::string name, int32_t sortingOrder = 0);
// A UI object of `size` pixels, centred on its parent's centre and moved by `offset`.
SceneObject* Box(std::string name, SceneObject* parent, Vector2 offset, Vector2 size);
// A UI object at `rect` of its parent: x, y from the parent's bottom-left corner, in pixels.
SceneObject* BoxAt(std::string name, SceneObject* parent, Rect rect);
// A UI object that fills its parent.
SceneObject* Stretched(std::string name, SceneObject* parent);

// An image of `color` (times the sprite's pixels when there is one); pointers pass through it
// unless `raycast`.
Image& AddImage(SceneObject* o, Color color, std::shared_ptr<Sprite> sprite = {}, bool raycast = false);
// A text that pointers pass through, on one line that may run past its box sideways.
Text& AddText(SceneObject* o, const std::string& value, int32_t size, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter);
// A box holding a text.
SceneObject* Label(std::string name, SceneObject* parent, const std::string& value, int32_t size, Color color,
                   Vector2 offset, Vector2 box);
// A plain-coloured button with a centred caption of `captionColor`; `onClick` may be empty.
Button& TextButton(std::string name, SceneObject* parent, const std::string& caption, Vector2 offset,
                   Vector2 size, Color color, const Platform::Delegate<void()>& onClick, int32_t captionSize,
                   Color captionColor);

}  // namespace Engine::UI::Build
