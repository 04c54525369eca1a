/*
 * Builds a login answer by copying the whole envelope tree into the base and then reading the
 * login members from that copy; a null-like data node ends construction early, with mergeFrom
 * absent and isNewUser false.
 */
#include "services/requests/LoginResponse.h"

namespace Pelnor::Services::DevTools::Request {

using Libs::JSON::JSONNode;

LoginResponse::LoginResponse(const APIResponse& response) : APIResponse(CopyObject(response.ToJSON())) {
    if (JSONNode::IsNullLike(response.Data().get())) return;
    // Read from this envelope's own copy: the reads insert defaults.
    isNewUser = Data()["new_user"].AsBool();
    // Has comes first so that an absent key leaves mergeFrom empty instead of holding the text of
    // an inserted default.
    if (Data()->Has("mergeFrom")) mergeFrom = JSONNode::ToText(Data()["mergeFrom"]);
}

std::shared_ptr<LoginResponse> LoginResponse::ValidResponse() {
    return std::make_shared<LoginResponse>(*SuccessResponse());
}

std::shared_ptr<LoginResponse> LoginResponse::InvalidResponse() {
    return std::make_shared<LoginResponse>(*FailResponse());
}

}  // namespace Pelnor::Services::DevTools::Request
