#include "foundation/json/JSONBasedClass.h"

#include "platform/core/Exceptions.h"

namespace Pelnor::Libs::JSON {

std::string JSONBasedClass::Value() const {
    JSONObjectPtr object = ToJSON();
    return object ? object->ToString() : std::string();
}

void JSONBasedClass::Init(const JSONObjectPtr& json, const std::string&) { Init(json); }

std::string JSONBasedClass::GetPageIndex(const std::string&) { throw Platform::NotImplementedException(); }

bool JSONBasedClass::IsSame(const JSONBasedClass*) { return false; }

bool JSONBasedClass::Update(const JSONBasedClass*) { return true; }

JSONNodePtr JSONBasedClass::Accumulate(const JSONNodePtr&, std::string_view, const JSONNodePtr&) { return nullptr; }

JSONObjectPtr JSONBasedClass::AsObject(const JSONNodePtr&) { return ToJSON(); }

}  // namespace Pelnor::Libs::JSON
