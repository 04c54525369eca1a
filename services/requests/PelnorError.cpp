/*
 * Turns a backend error object into a throwable error and back, keeping an absent message distinct
 * from an empty one: the exception base gets "" for it, while ErrorMessage and ToJSON still see it
 * as absent.
 */
#include "services/requests/PelnorError.h"

#include <memory>

namespace Pelnor::Services::DevTools::Request {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectPtr;

namespace {

std::optional<std::string> MessageOf(const JSONNodePtr& json) {
    if (json == nullptr || json["message"] == nullptr) return std::nullopt;
    return JSONNode::ToText(json["message"]);
}

}  // namespace

PelnorError::PelnorError(const JSONNodePtr& json)
    : PelnorError(static_cast<ERROR_STATUS>(json == nullptr ? 0 : JSONNode::ToInt(json["code"])),
                  MessageOf(json)) {}

// The base is initialised before the members, so value_or reads the parameter before std::move
// empties it.
PelnorError::PelnorError(ERROR_STATUS code, std::optional<std::string> message)
    : Platform::Exception(message.value_or(std::string())), code(code), message(std::move(message)) {}

JSONObjectPtr PelnorError::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    o->Add("code", static_cast<int32_t>(code));
    if (message) o->Add("message", *message);
    return o;
}

}  // namespace Pelnor::Services::DevTools::Request
