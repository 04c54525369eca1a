// The named map types that settings assets and stage data store: one per pair of key type
// (String, Int, Color, SceneObject, Transform) and value type. Each is the insertion-ordered
// SerializableDictionary over those types, with nothing added; scene objects and transforms are
// keys by identity and values as references that read null once the object is destroyed. JSON
// values are JSONObject trees, shared with whoever reads them.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/json/JSONObject.h"
#include "foundation/singletons/SerializableDictionary.h"
#include "platform/core/Math.h"

namespace Kernix::Tools::Dictionaries {

#define KERNIX_DICTIONARY(Name, Key, Value) \
    class Name : public SerializableDictionary<Key, Value> {};

KERNIX_DICTIONARY(StringBoolDictionary, std::string, bool)
KERNIX_DICTIONARY(StringColorDictionary, std::string, Platform::Color)
KERNIX_DICTIONARY(StringFloatDictionary, std::string, float)
KERNIX_DICTIONARY(StringIntDictionary, std::string, int32_t)
KERNIX_DICTIONARY(StringStringDictionary, std::string, std::string)
KERNIX_DICTIONARY(StringSceneObjectDictionary, std::string, Engine::Ref<Engine::SceneObject>)
KERNIX_DICTIONARY(StringTransformDictionary, std::string, Engine::Ref<Engine::Transform>)
KERNIX_DICTIONARY(StringVector2Dictionary, std::string, Platform::Vector2)
KERNIX_DICTIONARY(StringVector3Dictionary, std::string, Platform::Vector3)
KERNIX_DICTIONARY(StringVector4Dictionary, std::string, Platform::Vector4)
KERNIX_DICTIONARY(StringJSONDictionary, std::string, Pelnor::Libs::JSON::JSONObjectPtr)

KERNIX_DICTIONARY(IntBoolDictionary, int32_t, bool)
KERNIX_DICTIONARY(IntColorDictionary, int32_t, Platform::Color)
KERNIX_DICTIONARY(IntFloatDictionary, int32_t, float)
KERNIX_DICTIONARY(IntIntDictionary, int32_t, int32_t)
KERNIX_DICTIONARY(IntStringDictionary, int32_t, std::string)
KERNIX_DICTIONARY(IntSceneObjectDictionary, int32_t, Engine::Ref<Engine::SceneObject>)
KERNIX_DICTIONARY(IntTransformDictionary, int32_t, Engine::Ref<Engine::Transform>)
KERNIX_DICTIONARY(IntVector2Dictionary, int32_t, Platform::Vector2)
KERNIX_DICTIONARY(IntVector3Dictionary, int32_t, Platform::Vector3)
KERNIX_DICTIONARY(IntVector4Dictionary, int32_t, Platform::Vector4)
KERNIX_DICTIONARY(IntJSONDictionary, int32_t, Pelnor::Libs::JSON::JSONObjectPtr)

KERNIX_DICTIONARY(ColorBoolDictionary, Platform::Color, bool)
KERNIX_DICTIONARY(ColorColorDictionary, Platform::Color, Platform::Color)
KERNIX_DICTIONARY(ColorFloatDictionary, Platform::Color, float)
KERNIX_DICTIONARY(ColorIntDictionary, Platform::Color, int32_t)
KERNIX_DICTIONARY(ColorStringDictionary, Platform::Color, std::string)
KERNIX_DICTIONARY(ColorSceneObjectDictionary, Platform::Color, Engine::Ref<Engine::SceneObject>)
KERNIX_DICTIONARY(ColorTransformDictionary, Platform::Color, Engine::Ref<Engine::Transform>)
KERNIX_DICTIONARY(ColorVector2Dictionary, Platform::Color, Platform::Vector2)
KERNIX_DICTIONARY(ColorVector3Dictionary, Platform::Color, Platform::Vector3)
KERNIX_DICTIONARY(ColorVector4Dictionary, Platform::Color, Platform::Vector4)
KERNIX_DICTIONARY(ColorJSONDictionary, Platform::Color, Pelnor::Libs::JSON::JSONObjectPtr)

KERNIX_DICTIONARY(SceneObjectBoolDictionary, Engine::SceneObject*, bool)
KERNIX_DICTIONARY(SceneObjectColorDictionary, Engine::SceneObject*, Platform::Color)
KERNIX_DICTIONARY(SceneObjectFloatDictionary, Engine::SceneObject*, float)
KERNIX_DICTIONARY(SceneObjectIntDictionary, Engine::SceneObject*, int32_t)
KERNIX_DICTIONARY(SceneObjectStringDictionary, Engine::SceneObject*, std::string)
KERNIX_DICTIONARY(SceneObjectSceneObjectDictionary, Engine::SceneObject*, Engine::Ref<Engine::SceneObject>)
KERNIX_DICTIONARY(SceneObjectTransformDictionary, Engine::SceneObject*, Engine::Ref<Engine::Transform>)
KERNIX_DICTIONARY(SceneObjectVector2Dictionary, Engine::SceneObject*, Platform::Vector2)
KERNIX_DICTIONARY(SceneObjectVector3Dictionary, Engine::SceneObject*, Platform::Vector3)
KERNIX_DICTIONARY(SceneObjectVector4Dictionary, Engine::SceneObject*, Platform::Vector4)
KERNIX_DICTIONARY(SceneObjectJSONDictionary, Engine::SceneObject*, Pelnor::Libs::JSON::JSONObjectPtr)

KERNIX_DICTIONARY(TransformBoolDictionary, Engine::Transform*, bool)
KERNIX_DICTIONARY(TransformColorDictionary, Engine::Transform*, Platform::Color)
KERNIX_DICTIONARY(TransformFloatDictionary, Engine::Transform*, float)
KERNIX_DICTIONARY(TransformIntDictionary, Engine::Transform*, int32_t)
KERNIX_DICTIONARY(TransformStringDictionary, Engine::Transform*, std::string)
KERNIX_DICTIONARY(TransformSceneObjectDictionary, Engine::Transform*, Engine::Ref<Engine::SceneObject>)
KERNIX_DICTIONARY(TransformTransformDictionary, Engine::Transform*, Engine::Ref<Engine::Transform>)
KERNIX_DICTIONARY(TransformVector2Dictionary, Engine::Transform*, Platform::Vector2)
KERNIX_DICTIONARY(TransformVector3Dictionary, Engine::Transform*, Platform::Vector3)
KERNIX_DICTIONARY(TransformVector4Dictionary, Engine::Transform*, Platform::Vector4)
KERNIX_DICTIONARY(TransformJSONDictionary, Engine::Transform*, Pelnor::Libs::JSON::JSONObjectPtr)

#undef KERNIX_DICTIONARY

}  // namespace Kernix::Tools::Dictionaries
