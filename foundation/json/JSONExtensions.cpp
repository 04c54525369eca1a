#include "foundation/json/JSONExtensions.h"

#include "platform/core/Exceptions.h"

namespace Pelnor::Tools::Extensions::JSONExtensions {

JSONObjectPtr Merge(const JSONObjectPtr& baseObject, const JSONObjectPtr& newObject, bool replace) {
    if (!baseObject) throw Platform::ArgumentNullException("baseObject");
    if (!newObject || newObject == baseObject) return baseObject;
    for (auto [key, value] : *newObject) {
        if (!baseObject->Has(key)) {
            baseObject[key] = value;
            continue;
        }
        JSONNodePtr current = baseObject[key];
        if (current->IsObject() && value->IsObject()) {
            baseObject[key] = JSONNodePtr(Merge(current.AsObject(), value.AsObject(), replace));
        } else if (current->IsArray() && value->IsArray() && !replace) {
            baseObject[key] = JSONNodePtr(Merge(current.AsArray(), value.AsArray(), false));
        } else if (replace) {
            baseObject[key] = value;
        }
    }
    return baseObject;
}

JSONArrayPtr Merge(const JSONArrayPtr& baseArray, const JSONArrayPtr& newArray, bool replace) {
    if (!baseArray) throw Platform::ArgumentNullException("baseArray");
    if (!newArray || newArray == baseArray) return baseArray;
    int32_t count = newArray->Count();
    for (int32_t i = 0; i < count; ++i) {
        JSONNodePtr current = baseArray[i];
        JSONNodePtr item = newArray[i];
        if (current->IsObject() && item->IsObject()) {
            baseArray[i] = JSONNodePtr(Merge(current.AsObject(), item.AsObject(), replace));
        } else if (replace) {
            baseArray[i] = item;
        } else {
            baseArray->Add(item);
        }
    }
    return baseArray;
}

}  // namespace Pelnor::Tools::Extensions::JSONExtensions
