// Visibility of UI rectangles on screen and edits of their edge offsets. Visibility counts the
// rectangle's corners inside the screen (0, 0, width, height); the camera argument is not used,
// which fits overlay canvases, where world units are screen pixels. Main thread.
//
//   KernixRectTrasformExtensions::SetLeft(row, indent * 20);   // indents the row's left edge
#pragma once
#include <cstdint>

#include "engine/assets/Camera.h"
#include "engine/core/Transform.h"

namespace Pelnor::Tools::Extensions::KernixRectTrasformExtensions {

// 0 to 4; 0 for a null or destroyed rectangle.
int32_t CountCornersVisibleFrom(const Engine::RectTransform* rectTransform, const Engine::Camera* camera);
bool IsFullyVisible(const Engine::RectTransform* rectTransform);
bool IsFullyVisibleFrom(const Engine::RectTransform* rectTransform, const Engine::Camera* camera);
bool IsVisible(const Engine::RectTransform* rectTransform);
bool IsVisibleFrom(const Engine::RectTransform* rectTransform, const Engine::Camera* camera);

// The edges as offsets from the anchors: left and bottom move the lower-left corner, right and top
// the upper-right one (inwards for positive values).
void SetLeft(Engine::RectTransform* rt, float left);
void SetRight(Engine::RectTransform* rt, float right);
void SetTop(Engine::RectTransform* rt, float top);
void SetBottom(Engine::RectTransform* rt, float bottom);

// The lower-left and upper-right corners relative to the anchors (as the engine's offsets).
Platform::Vector2 OffsetMin(const Engine::RectTransform& rt);
Platform::Vector2 OffsetMax(const Engine::RectTransform& rt);
void SetOffsetMin(Engine::RectTransform& rt, Platform::Vector2 value);
void SetOffsetMax(Engine::RectTransform& rt, Platform::Vector2 value);

}  // namespace Pelnor::Tools::Extensions::KernixRectTrasformExtensions
