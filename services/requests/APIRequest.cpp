/*
 * Turns a request into a JSON object and back, so that it can outlive the call that made it;
 * ToJSON writes the three keys that Init reads.
 */
#include "services/requests/APIRequest.h"

#include <memory>

namespace Pelnor::Services::DevTools::Request {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectPtr;

APIRequest::APIRequest(std::string route, JSONObjectPtr parameters, bool useAppSlug)
    : route(std::move(route)), parameters(std::move(parameters)), useAppSlug(useAppSlug) {}

// The words may stand anywhere in the route, in lower case: "/app-admin/application/update" counts
// as admin, "/public/member/login" does not.
bool APIRequest::UseAdmin() const {
    return route.find("admin") != std::string::npos || route.find("master") != std::string::npos;
}

void APIRequest::Init(const JSONObjectPtr& json) {
    if (JSONNode::IsNullLike(json.get())) return;
    route = JSONNode::ToText(json["route"]);
    parameters = json["parameters"].AsObject();
    useAppSlug = json["useAppSlug"].AsBool();
}

JSONObjectPtr APIRequest::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    o->Add("route", route);
    o->Add("parameters", parameters);
    o->Add("useAppSlug", useAppSlug);
    return o;
}

}  // namespace Pelnor::Services::DevTools::Request
