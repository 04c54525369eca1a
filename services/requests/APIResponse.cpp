/*
 * Reads a backend answer into a status, a data object and a list of errors, and writes it back as
 * JSON or as readable text. Both constructors end in Init, which checks the shape of the data and
 * errors before taking them. The two factories feed it a bare status object, and the default
 * constructor goes through the success one.
 */
#include "services/requests/APIResponse.h"

#include <iterator>

#include "platform/core/Exceptions.h"

namespace Pelnor::Services::DevTools::Request {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayPtr;
using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectPtr;

// Printing and parsing again yields new nodes throughout, so changes to the copy do not reach the
// source; null gives null.
JSONObjectPtr CopyObject(const JSONObjectPtr& json) {
    if (json == nullptr) return nullptr;
    return JSONNode::Parse(json->ToString()).AsObject();
}

namespace {

JSONObjectPtr StatusOnly(int32_t status) {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    o->Add("status", status);
    return o;
}

}  // namespace

APIResponse::APIResponse() {
    // SuccessResponse uses the JSON constructor, not this one, so the call does not recurse.
    Init(SuccessResponse()->ToJSON());
}

APIResponse::APIResponse(const JSONObjectPtr& json) {
    Init(json);
}

std::shared_ptr<APIResponse> APIResponse::SuccessResponse() {
    return std::make_shared<APIResponse>(StatusOnly(1));
}

std::shared_ptr<APIResponse> APIResponse::FailResponse() {
    return std::make_shared<APIResponse>(StatusOnly(0));
}

void APIResponse::Init(const JSONObjectPtr& given) {
    // Null is read like {}: status 0, an empty data object and no new errors.
    JSONObjectPtr json = given != nullptr ? given : JSONObjectPtr(std::make_shared<JSONObject>());
    status = static_cast<PELNOR_STATUS>(json["status"].AsInt());

    JSONNodePtr dataNode = json["data"];
    if (!JSONNode::IsNullLike(dataNode.get()) && !dataNode.IsObject())
        throw Platform::FormatException("The backend answer's \"data\" is not an object.");
    data = json["data"].AsObject();

    JSONNodePtr errorsNode = json["errors"];
    if (JSONNode::IsNullLike(errorsNode.get())) return;
    if (!errorsNode.IsArray())
        throw Platform::FormatException("The backend answer's \"errors\" is not an array.");
    // Items are gathered apart from the held errors, so when the second of two is malformed the
    // first is not added either.
    std::vector<PelnorError> read;
    for (JSONNodePtr item : errorsNode.Children()) {
        if (!item.IsObject())
            throw Platform::FormatException("An item of the backend answer's \"errors\" is not an object.");
        read.emplace_back(item);
    }
    errors.insert(errors.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
}

JSONObjectPtr APIResponse::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    o->Add("data", data);
    o->Add("status", static_cast<int32_t>(status));
    JSONArrayPtr list(std::make_shared<JSONArray>());
    for (auto& e : errors) list->Add(e.ToJSON());
    o->Add("errors", list);
    return o;
}

std::string APIResponse::ToString() const {
    // The namespace must be named here, because the member ToString hides the free functions that
    // turn a status or a code into text.
    std::string text = "Status : " + Request::ToString(status) + "\n";
    if (!JSONNode::IsNullLike(data.get())) text += "Data : " + data->ToString() + "\n";
    if (!errors.empty()) {
        text += "Errors : [";
        // Errors follow one another without a separator, and one without a message leaves the text
        // after "Message : " empty.
        for (auto& e : errors) {
            text += "\tCode : " + Request::ToString(e.Code()) + "\n";
            text += "\tMessage : " + e.ErrorMessage().value_or(std::string()) + "\n";
        }
        text += "]";
    }
    return text;
}

}  // namespace Pelnor::Services::DevTools::Request
