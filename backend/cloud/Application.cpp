#include "backend/cloud/Application.h"

#include <charconv>
#include <limits>
#include <vector>

#include "engine/core/Time.h"
#include "foundation/logging/KernixLog.h"

namespace Pelnor::Services::Cirrane {

using namespace Libs::JSON;
using Services::UI::ZenthicConsole::KernixLog;
using LogSource = KernixLog::LogSource;

namespace {

JSONObjectPtr OrEmpty(const JSONObjectPtr& json) {
    return json ? json : JSONObjectPtr(std::make_shared<JSONObject>());
}

bool Present(const JSONObjectPtr& json, const char* key) {
    return json->Has(key) && !JSONNode::IsNullLike(json[key].Resolve().get());
}

// Adds a text member unless it is empty (the object's drop rule for texts).
void AddText(const JSONObjectPtr& o, const char* key, const std::string& value) {
    if (!value.empty()) o->Add(key, JSONNodePtr(value));
}

}  // namespace

void ApplicationStoreConfig::Init(const JSONObjectPtr& given) {
    JSONObjectPtr json = OrEmpty(given);
    if (Present(json, "iosBundleId")) iOSBundleId = JSONNode::ToText(json["iosBundleId"]);
    if (Present(json, "androidBundleId")) AndroidBundleId = JSONNode::ToText(json["androidBundleId"]);
    AndroidKeyStoreName =
        Present(json, "androidKeystoreName") ? JSONNode::ToText(json["androidKeystoreName"]) : "";
    AndroidKeyStorePassword =
        Present(json, "androidKeystorePassword") ? JSONNode::ToText(json["androidKeystorePassword"]) : "";
}

JSONObjectPtr ApplicationStoreConfig::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    AddText(o, "iosBundleId", iOSBundleId);
    AddText(o, "androidBundleId", AndroidBundleId);
    AddText(o, "androidKeystoreName", AndroidKeyStoreName);
    AddText(o, "androidKeystorePassword", AndroidKeyStorePassword);
    return o;
}

Application::Application() : VersionNumber(Engine::Application::version()) {}

Application::Application(const JSONObjectPtr& json) : Application() {
    Init(json);
}

void Application::Init(const JSONObjectPtr& given) {
    JSONObjectPtr json = OrEmpty(given);
    Name = JSONNode::ToText(json["name"]);
    Slug = JSONNode::ToText(json["slug"]);
    IconURL = JSONNode::ToText(json["icon_url"]);
    OrgSlug = Present(json, "OrganizationSlug") ? JSONNode::ToText(json["OrganizationSlug"]) : "";
    if (Present(json, "versionNumber"))
        VersionNumber = JSONNode::ToText(json["versionNumber"]);
    else if (VersionNumber.empty())
        VersionNumber = "0.1.0";
    if (Present(json, "buildNumber")) BuildNumber = JSONNode::ToInt(json["buildNumber"]);
    isArchived = Present(json, "isArchived") && JSONNode::ToBool(json["isArchived"]);
    StoreConfig = std::make_shared<ApplicationStoreConfig>();
    if (json->Has("storeConfig")) StoreConfig->Init(json["storeConfig"].AsObject());
    ModulesConfig.Clear();
    JSONObjectPtr modules = json["modules"].AsObject();
    if (modules) {
        for (const std::string& key : modules->Keys()) {
            JSONNodePtr item = modules[key];
            ModulesConfig.Set(key, item != nullptr && item->IsObject() && !item->IsArray() ? item.AsObject()
                                                                                           : JSONObjectPtr());
        }
    }
}

JSONObjectPtr Application::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    AddText(o, "name", Name);
    AddText(o, "slug", Slug);
    AddText(o, "OrganizationSlug", OrgSlug);
    AddText(o, "versionNumber", VersionNumber);
    o->Add("buildNumber", JSONNodePtr(BuildNumber));
    AddText(o, "icon_url", IconURL);
    o->Add("isArchived", JSONNodePtr(isArchived));
    o->Add("storeConfig", JSONNodePtr(StoreConfig ? StoreConfig->ToJSON() : JSONObjectPtr()));
    JSONObjectPtr modules(std::make_shared<JSONObject>());
    const auto& keys = ModulesConfig.Keys();
    const auto& values = ModulesConfig.Values();
    for (size_t i = 0; i < keys.size(); ++i)
        if (values[i]) modules->Add(keys[i], JSONNodePtr(values[i]));
    o->Add("modules", JSONNodePtr(modules));
    return o;
}

int32_t Application::GetAndroidVersionCode() const {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = VersionNumber.find('.', start);
        parts.push_back(VersionNumber.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts.size() != 3) return 0;
    // Parts are read in 64 bits and bounded so that the sum below cannot overflow; any part that
    // large gives a code beyond 32 bits anyway.
    constexpr int64_t kPartBound = int64_t{1} << 40;
    int64_t numbers[3] = {};
    bool tooLarge = false;
    for (size_t i = 0; i < 3; ++i) {
        const std::string& part = parts[i];
        const char* first = part.data();
        const char* last = part.data() + part.size();
        if (!part.empty() && part[0] == '+') ++first;
        auto [end, error] = std::from_chars(first, last, numbers[i]);
        if (error == std::errc::result_out_of_range && end == last) {
            tooLarge = true;
            continue;
        }
        if (part.empty() || first == last || error != std::errc() || end != last) {
            KernixLog::LogError(LogSource::Kernix, "The version \"" + VersionNumber +
                                                       "\" has a part that is not a whole number: \"" + part +
                                                       "\"; its Android version code is 0.");
            return 0;
        }
        if (numbers[i] > kPartBound || numbers[i] < -kPartBound) tooLarge = true;
    }
    const int64_t code =
        tooLarge ? 0 : numbers[0] * 1000000 + numbers[1] * 10000 + numbers[2] * 100 + int64_t{BuildNumber};
    if (tooLarge || code > std::numeric_limits<int32_t>::max() ||
        code < std::numeric_limits<int32_t>::min()) {
        KernixLog::LogError(LogSource::Kernix, "The Android version code of version " + VersionNumber +
                                                   " build " + std::to_string(BuildNumber) +
                                                   " does not fit a 32-bit integer; it is 0.");
        return 0;
    }
    return static_cast<int32_t>(code);
}

}  // namespace Pelnor::Services::Cirrane
