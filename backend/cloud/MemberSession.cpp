#include "backend/cloud/MemberSession.h"

#include "platform/device/Device.h"

namespace Pelnor::Services::Cirrane {

using namespace Libs::JSON;

MemberSession::MemberSession(ENVIRONMENT environment) : environment(environment) {
    Init(JSONObjectPtr(std::make_shared<JSONObject>()));
}

void MemberSession::Init(const JSONObjectPtr& given) {
    JSONObjectPtr json = given ? given : JSONObjectPtr(std::make_shared<JSONObject>());
    JSONNodePtr t = json->Has("token") ? json["token"].Resolve() : JSONNodePtr();
    token = JSONNode::IsNullLike(t.get()) ? std::nullopt : std::optional<std::string>(JSONNode::ToText(t));
    deviceId = json->Has("deviceId") ? JSONNode::ToText(json["deviceId"])
                                     : "ADMIN_" + Platform::Device::Identity::DeviceUniqueIdentifier();
}

JSONObjectPtr MemberSession::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    if (token) o["token"] = *token;
    o["deviceId"] = deviceId;
    return o;
}

}  // namespace Pelnor::Services::Cirrane
