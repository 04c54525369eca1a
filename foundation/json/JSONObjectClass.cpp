/*
 * Keeps the caller's object in `Data`, or a new one for null, and gives its text as the page
 * index.
 */
#include "foundation/json/JSONObjectClass.h"

namespace Pelnor::Libs::JSON {

void JSONObjectClass::Init(const JSONObjectPtr& json) {
    Data = json ? json : JSONObjectPtr(std::make_shared<JSONObject>());
}

std::string JSONObjectClass::GetPageIndex(const std::string&) { return JSONNode::ToText(Data); }

}  // namespace Pelnor::Libs::JSON
