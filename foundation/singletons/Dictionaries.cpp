// Registers the named map types, so that settings assets and stage data can hold them as their
// two stored lists, "keys" and "values". A JSON-valued map's values are JSON objects in the file,
// read through the node handles' registration (foundation/json/JSONRegistration.cpp).
#include "foundation/singletons/Dictionaries.h"

#include "engine/assets/Asset.h"
#include "platform/reflection/Reflect.h"

#define KERNIX_REFLECT_DICTIONARY(Name)                                                   \
    REFLECT_TYPE(Kernix::Tools::Dictionaries::Name, "Kernix.Tools.Dictionaries." #Name) { \
        field("keys", &Self::keys);                                                       \
        field("values", &Self::values);                                                   \
    }

KERNIX_REFLECT_DICTIONARY(StringBoolDictionary)
KERNIX_REFLECT_DICTIONARY(StringColorDictionary)
KERNIX_REFLECT_DICTIONARY(StringFloatDictionary)
KERNIX_REFLECT_DICTIONARY(StringIntDictionary)
KERNIX_REFLECT_DICTIONARY(StringStringDictionary)
KERNIX_REFLECT_DICTIONARY(StringSceneObjectDictionary)
KERNIX_REFLECT_DICTIONARY(StringTransformDictionary)
KERNIX_REFLECT_DICTIONARY(StringVector2Dictionary)
KERNIX_REFLECT_DICTIONARY(StringVector3Dictionary)
KERNIX_REFLECT_DICTIONARY(StringVector4Dictionary)
KERNIX_REFLECT_DICTIONARY(StringJSONDictionary)

KERNIX_REFLECT_DICTIONARY(IntBoolDictionary)
KERNIX_REFLECT_DICTIONARY(IntColorDictionary)
KERNIX_REFLECT_DICTIONARY(IntFloatDictionary)
KERNIX_REFLECT_DICTIONARY(IntIntDictionary)
KERNIX_REFLECT_DICTIONARY(IntStringDictionary)
KERNIX_REFLECT_DICTIONARY(IntSceneObjectDictionary)
KERNIX_REFLECT_DICTIONARY(IntTransformDictionary)
KERNIX_REFLECT_DICTIONARY(IntVector2Dictionary)
KERNIX_REFLECT_DICTIONARY(IntVector3Dictionary)
KERNIX_REFLECT_DICTIONARY(IntVector4Dictionary)
KERNIX_REFLECT_DICTIONARY(IntJSONDictionary)

KERNIX_REFLECT_DICTIONARY(ColorBoolDictionary)
KERNIX_REFLECT_DICTIONARY(ColorColorDictionary)
KERNIX_REFLECT_DICTIONARY(ColorFloatDictionary)
KERNIX_REFLECT_DICTIONARY(ColorIntDictionary)
KERNIX_REFLECT_DICTIONARY(ColorStringDictionary)
KERNIX_REFLECT_DICTIONARY(ColorSceneObjectDictionary)
KERNIX_REFLECT_DICTIONARY(ColorTransformDictionary)
KERNIX_REFLECT_DICTIONARY(ColorVector2Dictionary)
KERNIX_REFLECT_DICTIONARY(ColorVector3Dictionary)
KERNIX_REFLECT_DICTIONARY(ColorVector4Dictionary)
KERNIX_REFLECT_DICTIONARY(ColorJSONDictionary)

KERNIX_REFLECT_DICTIONARY(SceneObjectBoolDictionary)
KERNIX_REFLECT_DICTIONARY(SceneObjectColorDictionary)
KERNIX_REFLECT_DICTIONARY(SceneObjectFloatDictionary)
KERNIX_REFLECT_DICTIONARY(SceneObjectIntDictionary)
KERNIX_REFLECT_DICTIONARY(SceneObjectStringDictionary)
KERNIX_REFLECT_DICTIONARY(SceneObjectSceneObjectDictionary)
KERNIX_REFLECT_DICTIONARY(SceneObjectTransformDictionary)
KERNIX_REFLECT_DICTIONARY(SceneObjectVector2Dictionary)
KERNIX_REFLECT_DICTIONARY(SceneObjectVector3Dictionary)
KERNIX_REFLECT_DICTIONARY(SceneObjectVector4Dictionary)
KERNIX_REFLECT_DICTIONARY(SceneObjectJSONDictionary)

KERNIX_REFLECT_DICTIONARY(TransformBoolDictionary)
KERNIX_REFLECT_DICTIONARY(TransformColorDictionary)
KERNIX_REFLECT_DICTIONARY(TransformFloatDictionary)
KERNIX_REFLECT_DICTIONARY(TransformIntDictionary)
KERNIX_REFLECT_DICTIONARY(TransformStringDictionary)
KERNIX_REFLECT_DICTIONARY(TransformSceneObjectDictionary)
KERNIX_REFLECT_DICTIONARY(TransformTransformDictionary)
KERNIX_REFLECT_DICTIONARY(TransformVector2Dictionary)
KERNIX_REFLECT_DICTIONARY(TransformVector3Dictionary)
KERNIX_REFLECT_DICTIONARY(TransformVector4Dictionary)
KERNIX_REFLECT_DICTIONARY(TransformJSONDictionary)

#undef KERNIX_REFLECT_DICTIONARY
