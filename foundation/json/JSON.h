// foundation/json/JSON.h
// The JSON document model in one include: every node kind, and `JSON::Parse`.
//
//   #include "foundation/json/JSON.h"
//   using namespace Pelnor::Libs::JSON;
//   JSONNodePtr root = JSON::Parse(text);
#pragma once
#include "foundation/json/JSONArray.h"
#include "foundation/json/JSONBool.h"
#include "foundation/json/JSONLazyCreator.h"
#include "foundation/json/JSONNode.h"
#include "foundation/json/JSONNull.h"
#include "foundation/json/JSONNumber.h"
#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONString.h"

namespace Pelnor::Libs::JSON::JSON {

inline JSONNodePtr Parse(std::string_view aJSON) { return JSONNode::Parse(aJSON); }

}  // namespace Pelnor::Libs::JSON::JSON
