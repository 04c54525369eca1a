/*
 * Holds the choice of backend and turns it into a base URL and into build symbols. Init takes
 * values from JSON, and Save pushes the result to SymbolsManager, which holds the switches
 * themselves. Get runs Save without JSON on each call, so reading the settings also rewrites the
 * environment symbol and switches the two analytics symbols off again.
 */
#include "backend/cloud/WorkspaceSettings.h"

#include "backend/cloud/SymbolsManager.h"
#include "platform/core/Exceptions.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::Services::Cirrane {

using namespace Libs::JSON;
using DevTools::SymbolsManager;

WorkspaceSettings::WorkspaceSettings(const JSONObjectPtr& json) {
    Init(json);
}

WorkspaceSettings& WorkspaceSettings::Get() {
    WorkspaceSettings& settings = *Instance();
    settings.Save();
    return settings;
}

// A partial update: a key that is missing or null leaves its setting as it was.
void WorkspaceSettings::Init(const JSONObjectPtr& json) {
    if (json == nullptr) return;
    JSONNodePtr environment = json["environment"];
    if (!JSONNode::IsNullLike(environment.get())) {
        const std::string name = JSONNode::ToText(environment);
        // Exact names, in declaration order.
        for (ENVIRONMENT value : {ENVIRONMENT::PRODUCTION, ENVIRONMENT::LOCAL}) {
            // A name that matches neither value, including one in different case, leaves
            // Environment unchanged.
            if (ToString(value) == name) {
                Environment = value;
                break;
            }
        }
    }
    JSONNodePtr timeout = json["requestTimeout"];
    if (!JSONNode::IsNullLike(timeout.get())) RequestTimeout = JSONNode::ToInt(timeout);
    JSONNodePtr symbols = json["customSymbols"];
    // Only the array form is taken here. For an object the old list stays, and Save relies on that
    // to find the names that dropped out.
    if (!JSONNode::IsNullLike(symbols.get()) && symbols->IsArray()) {
        CustomSymbols.clear();
        for (JSONNodePtr item : symbols.Children()) CustomSymbols.push_back(JSONNode::ToText(item));
    }
    JSONNodePtr localIP = json["localIP"];
    if (!JSONNode::IsNullLike(localIP.get())) LocalIP = JSONNode::ToText(localIP);
}

// Writes the shape Init reads, with the custom symbols as an array of names. Their on or off state
// and AdminApiHost are not included.
JSONObjectPtr WorkspaceSettings::ToJSON() const {
    JSONObjectPtr json(std::make_shared<JSONObject>());
    json["environment"] = ToString(Environment);
    json["requestTimeout"] = RequestTimeout;
    JSONArrayPtr symbols(std::make_shared<JSONArray>());
    for (const auto& name : CustomSymbols) symbols->Add(JSONNodePtr(name));
    json["customSymbols"] = JSONNodePtr(symbols);
    json["localIP"] = LocalIP;
    return json;
}

std::string WorkspaceSettings::GetEnvironmentSymbol() const {
    switch (Environment) {
        case ENVIRONMENT::PRODUCTION:
            return "Dorv_PRODUCTION";
        case ENVIRONMENT::LOCAL:
            return "Dorv_LOCAL";
    }
    // Reached only by a value outside the enum's cases; the empty result makes SetDependentSymbol
    // clear the key.
    return {};
}

std::string WorkspaceSettings::GetUrl(std::optional<ENVIRONMENT> environment) const {
    // An explicit argument wins over the asset's own setting and does not change it.
    switch (environment.value_or(Environment)) {
        case ENVIRONMENT::LOCAL:
            return "http://" + LocalIP + ":3000";
        case ENVIRONMENT::PRODUCTION:
            return "https://" + AdminApiHost;
    }
    throw Platform::InvalidOperationException(
        "You have to specify your environment in the Pelnor Admin Editor Settings Window.");
}

void WorkspaceSettings::Save(const JSONObjectPtr& json) {
    // Must come first, so that the environment symbol below is that of the new environment.
    if (json != nullptr) Init(json);
    SymbolsManager& manager = SymbolsManager::Get();
    manager.SetDependentSymbol("ENVIRONMENT", GetEnvironmentSymbol());
    // Done before the custom symbols, so an object such as {"Dorv_AMPLITUDE": true} can still
    // switch one of these back on.
    manager.RemoveIndependentSymbols({"Dorv_AMPLITUDE", "Dorv_KINESIS"});
    if (json == nullptr) return;
    JSONNodePtr symbols = json["customSymbols"];
    if (JSONNode::IsNullLike(symbols.get()) || !symbols->IsObject() || symbols->IsArray()) return;
    JSONObjectPtr chosen = symbols.AsObject();
    // Runs before the list is cleared, as the old names are known only from it. With a list of A
    // and B and an object {B: true, C: false}, A goes off here; then the list becomes B and C,
    // with B on and C off.
    for (const auto& name : CustomSymbols)
        if (!chosen->Has(name)) manager.AffectIndependentSymbol(name, false);
    CustomSymbols.clear();
    for (const auto& [name, value] : *chosen) {
        // A name is listed even when its value is false, so a later Save can still find it.
        CustomSymbols.push_back(name);
        manager.AffectIndependentSymbol(name, JSONNode::ToBool(value));
    }
}

}  // namespace Pelnor::Services::Cirrane

using Pelnor::Services::Cirrane::WorkspaceSettings;

REFLECT_ENUM(WorkspaceSettings::ENVIRONMENT, "Pelnor.Services.Cirrane.WorkspaceSettings+ENVIRONMENT") {
    value("PRODUCTION", WorkspaceSettings::ENVIRONMENT::PRODUCTION);
    value("LOCAL", WorkspaceSettings::ENVIRONMENT::LOCAL);
}

REFLECT_TYPE(WorkspaceSettings, "Pelnor.Services.Cirrane.WorkspaceSettings", Engine::Asset) {
    field("Environment", &Self::Environment);
    field("LocalIP", &Self::LocalIP);
    field("RequestTimeout", &Self::RequestTimeout);
    field("CustomSymbols", &Self::CustomSymbols);
    field("AdminApiHost", &Self::AdminApiHost);
}
