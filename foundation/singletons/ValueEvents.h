// The named one-argument event types that components expose to stage data: one per argument type,
// and one per list of that type. Each is the platform's event over its argument, with nothing
// added. Like every event, one thread at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "platform/core/Delegate.h"
#include "platform/core/Math.h"

namespace Kernix::Tools::Extensions {

#define KERNIX_VALUE_EVENT(Name, Argument) \
    class Name : public Platform::Event<Argument> {};

KERNIX_VALUE_EVENT(StringValueEvent, std::string)
KERNIX_VALUE_EVENT(BoolValueEvent, bool)
KERNIX_VALUE_EVENT(IntValueEvent, int32_t)
KERNIX_VALUE_EVENT(FloatValueEvent, float)
KERNIX_VALUE_EVENT(DoubleValueEvent, double)
KERNIX_VALUE_EVENT(Vector2ValueEvent, Platform::Vector2)
KERNIX_VALUE_EVENT(Vector3ValueEvent, Platform::Vector3)
KERNIX_VALUE_EVENT(Vector4ValueEvent, Platform::Vector4)
KERNIX_VALUE_EVENT(SceneObjectValueEvent, Engine::SceneObject*)
KERNIX_VALUE_EVENT(ComponentValueEvent, Engine::Component*)

KERNIX_VALUE_EVENT(ListStringValueEvent, std::vector<std::string>)
KERNIX_VALUE_EVENT(ListBoolValueEvent, std::vector<bool>)
KERNIX_VALUE_EVENT(ListIntValueEvent, std::vector<int32_t>)
KERNIX_VALUE_EVENT(ListFloatValueEvent, std::vector<float>)
KERNIX_VALUE_EVENT(ListDoubleValueEvent, std::vector<double>)
KERNIX_VALUE_EVENT(ListVector2ValueEvent, std::vector<Platform::Vector2>)
KERNIX_VALUE_EVENT(ListVector3ValueEvent, std::vector<Platform::Vector3>)
KERNIX_VALUE_EVENT(ListVector4ValueEvent, std::vector<Platform::Vector4>)
KERNIX_VALUE_EVENT(ListSceneObjectValueEvent, std::vector<Engine::SceneObject*>)
KERNIX_VALUE_EVENT(ListComponentValueEvent, std::vector<Engine::Component*>)

#undef KERNIX_VALUE_EVENT

}  // namespace Kernix::Tools::Extensions
