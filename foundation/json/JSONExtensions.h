// foundation/json/JSONExtensions.h
// Conversions between JSON containers and records (`JSONBasedClass`), and in-place merging of
// JSON objects. "Convert" makes new records and fills them; "Set" takes nodes that already are
// records of the type, making nothing. Record maps keep the JSON object's member order.
//
//   auto scores = JSONExtensions::ConvertIntoList<Score>(root["scores"].AsArray());   // optional list
//   JSONExtensions::Merge(settings, overrides, /*replace=*/true);
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/json/JSONArray.h"
#include "foundation/json/JSONBasedClass.h"
#include "foundation/json/JSONObject.h"
#include "platform/core/Exceptions.h"

namespace Engine {
class Texture2D;
}

namespace Pelnor::Tools::Extensions {

namespace JSONExtensions {

using Pelnor::Libs::JSON::JSONArray;
using Pelnor::Libs::JSON::JSONArrayPtr;
using Pelnor::Libs::JSON::JSONBasedClass;
using Pelnor::Libs::JSON::JSONNodePtr;
using Pelnor::Libs::JSON::JSONObject;
using Pelnor::Libs::JSON::JSONObjectPtr;

template <class T>
concept Record = std::is_base_of_v<JSONBasedClass, T> && std::is_default_constructible_v<T>;

template <class T>
using RecordList = std::vector<std::shared_ptr<T>>;
// A map from text to value in the JSON object's member order.
template <class V>
using OrderedMap = std::vector<std::pair<std::string, V>>;

// A new record; filled by `Init(json, id)` when there is a json object.
template <Record T>
std::shared_ptr<T> ConvertInto(const JSONObjectPtr& json, const std::string& id = {}) {
    auto record = std::make_shared<T>();
    if (json) static_cast<JSONBasedClass&>(*record).Init(json, id);
    return record;
}

// One record per item (an empty one for an item that is not an object); each record also
// replaces its item in the array. No list for no array.
template <Record T>
std::optional<RecordList<T>> ConvertIntoList(const JSONArrayPtr& array) {
    if (!array) return std::nullopt;
    RecordList<T> list;
    int32_t count = array->Count();
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto record = ConvertInto<T>(array[i].AsObject());
        list.push_back(record);
        array[i] = JSONNodePtr(record);
    }
    return list;
}

// One record per member, with the member's key as the id.
template <Record T>
OrderedMap<std::shared_ptr<T>> ConvertIntoDictionary(const JSONObjectPtr& jsonObject) {
    OrderedMap<std::shared_ptr<T>> map;
    if (!jsonObject) return map;
    for (const std::string& key : jsonObject->Keys())
        map.emplace_back(key, ConvertInto<T>(jsonObject[key].AsObject(), key));
    return map;
}

namespace detail {
// The node as a record of type T, or none.
template <class T>
std::shared_ptr<T> AsRecord(const JSONNodePtr& node) {
    return std::dynamic_pointer_cast<T>(static_cast<const std::shared_ptr<Libs::JSON::JSONNode>&>(node));
}

// For each member that is an array, the records `recordOf` gives for its items; lists that come
// out empty get no entry.
template <class T, class RecordOf>
OrderedMap<RecordList<T>> ListedDictionary(const JSONObjectPtr& jsonObject, RecordOf recordOf) {
    OrderedMap<RecordList<T>> map;
    if (!jsonObject) return map;
    for (auto [key, node] : *jsonObject) {
        if (!node->IsArray()) continue;
        RecordList<T> list;
        for (JSONNodePtr item : node.Children())
            if (auto record = recordOf(item)) list.push_back(std::move(record));
        if (!list.empty()) map.emplace_back(key, std::move(list));
    }
    return map;
}
}  // namespace detail

// For each member that is a non-empty array, the records of its items.
template <Record T>
OrderedMap<RecordList<T>> ConvertIntoListedDictionary(const JSONObjectPtr& jsonObject) {
    return detail::ListedDictionary<T>(
        jsonObject, [](const JSONNodePtr& item) { return ConvertInto<T>(item.AsObject()); });
}

// The items that are records of type T (the array must be present).
template <Record T>
RecordList<T> SetIntoList(const JSONArrayPtr& array) {
    if (!array) throw Platform::ArgumentNullException("array");
    RecordList<T> list;
    for (JSONNodePtr item : array.Children())
        if (auto record = detail::AsRecord<T>(item)) list.push_back(std::move(record));
    return list;
}

template <Record T>
OrderedMap<std::shared_ptr<T>> SetIntoDictionary(const JSONObjectPtr& jsonObject) {
    OrderedMap<std::shared_ptr<T>> map;
    if (!jsonObject) return map;
    for (auto [key, node] : *jsonObject)
        if (auto record = detail::AsRecord<T>(node)) map.emplace_back(key, std::move(record));
    return map;
}

template <Record T>
OrderedMap<RecordList<T>> SetIntoListedDictionary(const JSONObjectPtr& jsonObject) {
    return detail::ListedDictionary<T>(jsonObject, detail::AsRecord<T>);
}

// The record's ToJSON(); a new empty object for no record.
template <class T>
JSONObjectPtr ToJSONSecure(const std::shared_ptr<T>& obj) {
    if (!obj) return JSONObjectPtr(std::make_shared<JSONObject>());
    return obj->ToJSON();
}

// A new array of the records' ToJSON() objects; the empty array for no list.
template <class T>
JSONArrayPtr ConvertIntoJSONArray(const std::optional<RecordList<T>>& list) {
    JSONArrayPtr array(std::make_shared<JSONArray>());
    if (!list) return array;
    for (const auto& item : *list)
        if (item) array->Add(JSONNodePtr(ToJSONSecure(item)));
    return array;
}
template <class T>
JSONArrayPtr ConvertIntoJSONArray(const RecordList<T>& list) {
    return ConvertIntoJSONArray<T>(std::optional<RecordList<T>>(list));
}

// A new array holding the records themselves (they write themselves at writing time); no array
// for no list.
template <class T>
JSONArrayPtr SetIntoJSONArray(const std::optional<RecordList<T>>& list) {
    if (!list) return nullptr;
    JSONArrayPtr array(std::make_shared<JSONArray>());
    for (const auto& item : *list) array->Add(JSONNodePtr(item));
    return array;
}
template <class T>
JSONArrayPtr SetIntoJSONArray(const RecordList<T>& list) {
    return SetIntoJSONArray<T>(std::optional<RecordList<T>>(list));
}

// Merges newObject into baseObject in place and returns baseObject: missing keys are copied
// (by reference), objects merge recursively, arrays merge when replace is false, and otherwise the
// new member replaces the old one only when replace is true.
JSONObjectPtr Merge(const JSONObjectPtr& baseObject, const JSONObjectPtr& newObject, bool replace);
// The array step: objects at the same index merge; other items replace (replace true) or are
// appended (replace false).
JSONArrayPtr Merge(const JSONArrayPtr& baseArray, const JSONArrayPtr& newArray, bool replace);

// A new object with every member of the objects in order (`Add`, so a later member replaces an
// earlier one in place and the drop rules apply).
template <class Range>
JSONObjectPtr Fuse(const Range& enumerable) {
    JSONObjectPtr result(std::make_shared<JSONObject>());
    for (const auto& object : enumerable) {
        if (!object) continue;
        for (auto [key, value] : *object) result->Add(key, value);
    }
    return result;
}

// A texture as {"width", "height", "texture"}: its size and its PNG encoding in base64.
JSONObjectPtr ConvertToJSON(const Engine::Texture2D& texture);
// The texture that ConvertToJSON wrote, or none when the image does not load. The image is decoded
// and checked before any pixel memory is taken, and takes its size from the image itself; reading
// leaves `json` unchanged. A text that is not base64 raises the decoder's FormatException.
std::shared_ptr<Engine::Texture2D> ConvertToTexture2D(const JSONObjectPtr& json);

}  // namespace JSONExtensions

}  // namespace Pelnor::Tools::Extensions
