// Registers the node handles with the type registry and tells it how a settings file's entry
// becomes a tree, so that assets can hold JSON fields (and the JSON-valued maps their values).
// Such a field travels as a shared handle: whoever reads it shares the loaded tree.
#include <memory>
#include <string>
#include <string_view>

#include "foundation/json/JSONNode.h"
#include "foundation/json/JSONObject.h"
#include "platform/core/Exceptions.h"
#include "platform/reflection/Reflect.h"

namespace {

using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Libs::JSON::JSONNodePtr;
using Pelnor::Libs::JSON::JSONObject;
using Pelnor::Libs::JSON::JSONObjectPtr;

bool IsContainerText(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

// Any JSON value: an object, an array, or a lone text, number or bool.
Platform::Value NodeFromText(std::string_view text) {
    if (IsContainerText(text)) return Platform::Value::From(JSONNode::Parse(text));
    // The parser reads containers only, so a lone value is read as the one item of an array.
    std::string wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped.append("[").append(text).append("]");
    JSONNodePtr item = JSONNode::Parse(wrapped)[0].Resolve();
    if (JSONNode::IsNullLike(item.get())) return Platform::Value::From(JSONNodePtr());
    return Platform::Value::From(item);
}

Platform::Value ObjectFromText(std::string_view text) {
    if (!IsContainerText(text)) throw Platform::InvalidCastException("expects a JSON object");
    auto object = std::dynamic_pointer_cast<JSONObject>(std::shared_ptr<JSONNode>(JSONNode::Parse(text)));
    if (!object) throw Platform::InvalidCastException("expects a JSON object");
    return Platform::Value::From(JSONObjectPtr(std::move(object)));
}

}  // namespace

REFLECT_TYPE(Pelnor::Libs::JSON::JSONNodePtr, "Pelnor.Libs.JSON.JSONNode") {
    fromJSONText(&NodeFromText);
}
REFLECT_TYPE(Pelnor::Libs::JSON::JSONObjectPtr, "Pelnor.Libs.JSON.JSONObject") {
    fromJSONText(&ObjectFromText);
}
