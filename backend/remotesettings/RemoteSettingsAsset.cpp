/*
 * Holds the fallback settings as two JSON texts and converts at the edges: nodes given to the
 * constructors or setters are parsed again into compact text, and the getters wrap the stored text
 * in a node. The reflected fields point straight at the members, so values written through
 * reflection skip that check.
 */
#include "backend/remotesettings/RemoteSettingsAsset.h"

#include "platform/reflection/Reflect.h"

namespace Pelnor::RemoteSettings {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;

namespace {

// The node's text parsed again, written compactly; empty when it holds no object or array (a
// text that does not parse included).
std::string Normalized(const JSONNodePtr& node) {
    // A parse error ends in the empty return below instead of reaching the caller: {"a": 1} is
    // kept as {"a":1}, while a bare 5 or broken text gives an empty string.
    try {
        JSONNodePtr parsed = JSONNode::Parse(JSONNode::ToText(node));
        if (parsed && (parsed->IsObject() || parsed->IsArray())) return parsed->ToString();
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace

RemoteSettingsAsset::RemoteSettingsAsset(const JSONNodePtr& data) {
    SetData(data);
}

RemoteSettingsAsset::RemoteSettingsAsset(const JSONNodePtr& data, const JSONNodePtr& dataDl) {
    SetData(data);
    SetDataDl(dataDl);
}

RemoteSettingsAsset::RemoteSettingsAsset(const JSONNodePtr& data, const JSONNodePtr& dataDl, int32_t delay,
                                         std::string delayType)
    : delay(delay), delayType(std::move(delayType)) {
    SetData(data);
    SetDataDl(dataDl);
}

JSONNodePtr RemoteSettingsAsset::GetData() const {
    return JSONNodePtr(data);
}

JSONNodePtr RemoteSettingsAsset::GetDataDl() const {
    return JSONNodePtr(dataDl);
}

// The old text is replaced even when the node is unusable, so a failed set clears it.
void RemoteSettingsAsset::SetData(const JSONNodePtr& node) {
    data = Normalized(node);
}

void RemoteSettingsAsset::SetDataDl(const JSONNodePtr& node) {
    dataDl = Normalized(node);
}

int64_t RemoteSettingsAsset::RequestTimeoutMs() const {
    const int32_t seconds = requestTimeoutSeconds > 0 ? requestTimeoutSeconds : DefaultRequestTimeoutSeconds;
    // Widened before multiplying: 3,000,000 seconds make 3,000,000,000 ms, too many for int32_t. A
    // setting of 0 or -5 yields 15000.
    return int64_t{seconds} * 1000;
}

}  // namespace Pelnor::RemoteSettings

REFLECT_TYPE(Pelnor::RemoteSettings::RemoteSettingsAsset, "Pelnor.RemoteSettings.RemoteSettingsAsset",
             Engine::Asset) {
    field("data", &Self::data);
    field("dataDl", &Self::dataDl);
    field("delay", &Self::delay);
    field("delayType", &Self::delayType);
    field("serverRoot", &Self::serverRoot);
    field("requestTimeoutSeconds", &Self::requestTimeoutSeconds);
}
