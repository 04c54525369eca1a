// The platform value types, as the engine's own names.
#pragma once
#include "platform/core/Math.h"

namespace Engine {
using Platform::Color;
using Platform::Color32;
using Platform::Quaternion;
using Platform::Rect;
using Platform::Vector2;
using Platform::Vector2Int;
using Platform::Vector3;
using Platform::Vector4;
namespace Mathf = Platform::Mathf;
}  // namespace Engine
