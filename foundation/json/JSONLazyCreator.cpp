#include "foundation/json/JSONLazyCreator.h"

#include "foundation/json/JSONArray.h"
#include "foundation/json/JSONBool.h"
#include "foundation/json/JSONNumber.h"
#include "foundation/json/JSONObject.h"

namespace Pelnor::Libs::JSON {

JSONLazyCreator::~JSONLazyCreator() {
    // A chain of placeholders read from placeholders is released by a loop, not by recursion.
    std::shared_ptr<JSONNode>& source = m_Node;
    detail::ReleaseDeferred(source);
}

void JSONLazyCreator::Set(const JSONNodePtr& value) {
    if (!m_Node) return;  // already written through once
    JSONNodePtr source = std::move(m_Node);
    m_Node = nullptr;
    if (m_Key)
        source->Add(*m_Key, value);
    else
        source->Add(value);
}

JSONNodePtr JSONLazyCreator::GetAt(const JSONNodePtr& self, int32_t) {
    return JSONNodePtr(std::make_shared<JSONLazyCreator>(self));
}

void JSONLazyCreator::SetAt(int32_t, const JSONNodePtr& value) {
    auto array = std::make_shared<JSONArray>();
    array->Add(value);
    Set(JSONNodePtr(array));
}

JSONNodePtr JSONLazyCreator::GetKey(const JSONNodePtr& self, std::string_view aKey) {
    return JSONNodePtr(std::make_shared<JSONLazyCreator>(self, std::string(aKey)));
}

void JSONLazyCreator::SetKey(std::string_view aKey, const JSONNodePtr& value) {
    auto object = std::make_shared<JSONObject>();
    object->Add(aKey, value);
    Set(JSONNodePtr(object));
}

void JSONLazyCreator::Add(std::string_view aKey, const JSONNodePtr& aItem) {
    auto object = std::make_shared<JSONObject>();
    object->Add(aKey, aItem);
    Set(JSONNodePtr(object));
}

void JSONLazyCreator::Add(const JSONNodePtr& aItem) {
    auto array = std::make_shared<JSONArray>();
    array->Add(aItem);
    Set(JSONNodePtr(array));
}

double JSONLazyCreator::AsDouble() {
    Set(JSONNodePtr(std::make_shared<JSONNumber>(0.0)));
    return 0.0;
}

bool JSONLazyCreator::AsBool() {
    Set(JSONNodePtr(std::make_shared<JSONBool>(false)));
    return false;
}

JSONArrayPtr JSONLazyCreator::AsArray(const JSONNodePtr&) {
    JSONArrayPtr array(std::make_shared<JSONArray>());
    Set(array);
    return array;
}

JSONObjectPtr JSONLazyCreator::AsObject(const JSONNodePtr&) {
    JSONObjectPtr object(std::make_shared<JSONObject>());
    Set(object);
    return object;
}

}  // namespace Pelnor::Libs::JSON
