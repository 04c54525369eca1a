// foundation/json/DictionnaryExtensions.h
// Maps into JSON objects, in the map's own order: values that `JSONNode::FromObject` turns into
// nodes (ints, longs, floats, doubles, texts, bools, nodes, records) are added with `Add`, so the
// drop rules apply; other values are skipped. A map of record lists gives arrays of the records'
// ToJSON() objects.
//
//   std::vector<std::pair<std::string, int>> counts{{"wins", 3}};
//   JSONObjectPtr o = DictionnaryExtensions::ConvertToJSON(counts);   // {"wins":3}
#pragma once
#include <type_traits>

#include "foundation/json/JSONArray.h"
#include "foundation/json/JSONObject.h"
#include "platform/core/Exceptions.h"

namespace Pelnor::Tools::Extensions::DictionnaryExtensions {

namespace detail {
template <class V>
struct IsRecordList : std::false_type {};
template <class R, class A>
struct IsRecordList<std::vector<std::shared_ptr<R>, A>>
    : std::bool_constant<std::is_base_of_v<Libs::JSON::JSONNode, R>> {};
}  // namespace detail

inline Libs::JSON::JSONObjectPtr ConvertToJSON(std::nullptr_t) {
    return nullptr;
}

template <class Map>
Libs::JSON::JSONObjectPtr ConvertToJSON(const Map& dictionary) {
    using Libs::JSON::JSONNode;
    using Libs::JSON::JSONNodePtr;
    using Value = std::remove_cvref_t<decltype(std::begin(dictionary)->second)>;
    Libs::JSON::JSONObjectPtr object(std::make_shared<Libs::JSON::JSONObject>());
    for (const auto& [key, value] : dictionary) {
        if constexpr (detail::IsRecordList<Value>::value) {
            Libs::JSON::JSONArrayPtr array(std::make_shared<Libs::JSON::JSONArray>());
            for (const auto& record : value)
                if (record) array->Add(JSONNodePtr(record->ToJSON()));
            object->Add(key, JSONNodePtr(array));
        } else {
            if (JSONNodePtr node = JSONNode::FromObject(value)) object->Add(key, node);
        }
    }
    return object;
}

}  // namespace Pelnor::Tools::Extensions::DictionnaryExtensions
