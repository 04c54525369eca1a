#include "backend/cloud/Smurf.h"

#include <charconv>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Pelnor::Services::Cirrane {

std::string ToString(PLATFORM platform) {
    switch (platform) {
        case PLATFORM::NONE:
            return "NONE";
        case PLATFORM::IOS:
            return "IOS";
        case PLATFORM::ANDROID:
            return "ANDROID";
        case PLATFORM::BOTH:
            return "BOTH";
    }
    return std::to_string(static_cast<int32_t>(platform));
}

std::string ToWireName(PLATFORM platform) {
    return ::Platform::Format::ToLowerAscii(ToString(platform));
}

}  // namespace Pelnor::Services::Cirrane

namespace Services::Cirrane::BuildTeam::Model {

std::string ToString(PROJECT_TYPE type) {
    switch (type) {
        case PROJECT_TYPE::ENGINE:
            return "ENGINE";
        case PROJECT_TYPE::CONSTRUCT:
            return "CONSTRUCT";
    }
    return std::to_string(static_cast<int32_t>(type));
}

std::string ToWireName(PROJECT_TYPE type) {
    return ::Platform::Format::ToLowerAscii(ToString(type));
}

}  // namespace Services::Cirrane::BuildTeam::Model

namespace Pelnor::Services::Cirrane::Smurf {

using namespace Libs::JSON;
using ::Services::Cirrane::BuildTeam::Model::PROJECT_TYPE;

std::string ToString(STATUS status) {
    switch (status) {
        case STATUS::DRAFT:
            return "DRAFT";
        case STATUS::PENDING:
            return "PENDING";
        case STATUS::READY:
            return "READY";
        case STATUS::KILLED:
            return "KILLED";
    }
    return std::to_string(static_cast<int32_t>(status));
}

namespace {

// The member of an enum a member's text names as a decimal whole number (blanks around it and a
// sign allowed); `fallback` when the member is missing or false-like. A number that names no
// member is refused too: the record could not be written back by name.
template <class E>
E ReadNumbered(const JSONObjectPtr& json, const char* key, E fallback, int32_t first, int32_t last) {
    JSONNodePtr node = json[key];
    if (!JSONNode::ToBool(node)) return fallback;
    const std::string text = JSONNode::ToText(node);
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw ::Platform::FormatException("The identity's \"" + std::string(key) +
                                          "\" is not a whole number: \"" + text + "\".");
    if (value < first || value > last)
        throw ::Platform::FormatException("The identity's \"" + std::string(key) + "\" " +
                                          std::to_string(value) + " is not a known value.");
    return static_cast<E>(value);
}

void AddText(const JSONObjectPtr& o, const char* key, const std::string& value) {
    o->Add(key, JSONNodePtr(value));  // the object's drop rule leaves an empty text out
}

}  // namespace

Smurf::Smurf(const JSONObjectPtr& json) {
    Init(json);
}

void Smurf::Init(const JSONObjectPtr& given) {
    JSONObjectPtr json = given ? given : JSONObjectPtr(std::make_shared<JSONObject>());
    Id = JSONNode::ToText(json["smurf_id"]);
    OrgSlug = JSONNode::ToText(json["org_slug"]);
    Slug = JSONNode::ToText(json["slug"]);
    Name = JSONNode::ToText(json["name"]);
    IdCardUrl = JSONNode::ToText(json["id_card_url"]);
    Status = ReadNumbered(json, "status", STATUS::DRAFT, 1, 4);
    Platform = ReadNumbered(json, "platform", PLATFORM::NONE, 0, 3);
    Address = JSONNode::ToText(json["address"]);
    Mail = JSONNode::ToText(json["mail"]);
    Password = JSONNode::ToText(json["password"]);
    WebsiteUrl = JSONNode::ToText(json["website_url"]);
    ContactUrl = JSONNode::ToText(json["contact_url"]);
    PrivacyUrl = JSONNode::ToText(json["privacy_url"]);
    GitBranch = JSONNode::ToText(json["git_branch"]);
    PhoneNumber = JSONNode::ToText(json["phone_number"]);
    SplashScreenUrl = JSONNode::ToText(json["splash_screen_url"]);
    AppleDeveloperId = JSONNode::ToText(json["apple_developer_id"]);
    AppStoreConnectId = JSONNode::ToText(json["app_store_connect_id"]);
    ForceDisplay = JSONNode::ToBool(json["force_display"]);
    ProjectType = json["project_type"] == "engine" ? PROJECT_TYPE::ENGINE : PROJECT_TYPE::CONSTRUCT;
}

JSONObjectPtr Smurf::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    AddText(o, "smurf_id", Id);
    AddText(o, "org_slug", OrgSlug);
    AddText(o, "slug", Slug);
    AddText(o, "name", Name);
    AddText(o, "id_card_url", IdCardUrl);
    AddText(o, "status", Cirrane::Smurf::ToString(Status));
    AddText(o, "platform", Cirrane::ToString(Platform));
    AddText(o, "address", Address);
    AddText(o, "mail", Mail);
    AddText(o, "password", Password);
    AddText(o, "website_url", WebsiteUrl);
    AddText(o, "contact_url", ContactUrl);
    AddText(o, "privacy_url", PrivacyUrl);
    AddText(o, "git_Branch", GitBranch);
    AddText(o, "phone_number", PhoneNumber);
    AddText(o, "splash_screen_url", SplashScreenUrl);
    AddText(o, "apple_developer_id", AppleDeveloperId);
    AddText(o, "app_store_connect_id", AppStoreConnectId);
    o->Add("force_display", JSONNodePtr(ForceDisplay));
    AddText(o, "project_type", ToWireName(ProjectType));
    return o;
}

}  // namespace Pelnor::Services::Cirrane::Smurf

namespace Services::Cirrane::Smurf::Model {

using namespace Pelnor::Libs::JSON;

GetAllSmurvesData::GetAllSmurvesData(const JSONObjectPtr& json) {
    Init(json);
}

void GetAllSmurvesData::Init(const JSONObjectPtr& given) {
    JSONObjectPtr json = given ? given : JSONObjectPtr(std::make_shared<JSONObject>());
    Token = JSONNode::ToText(json["token"]);
    Smurves.clear();
    JSONNodePtr list = json["smurves"];
    if (JSONNode::IsNullLike(list.get())) return;
    for (JSONNodePtr child : list.Children())
        Smurves.push_back(std::make_shared<Pelnor::Services::Cirrane::Smurf::Smurf>(child.AsObject()));
}

JSONObjectPtr GetAllSmurvesData::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    o["token"] = Token;
    JSONArrayPtr list(std::make_shared<JSONArray>());
    for (const SmurfPtr& smurf : Smurves) list->Add(JSONNodePtr(smurf->ToJSON()));
    o["smurves"] = JSONNodePtr(list);
    return o;
}

}  // namespace Services::Cirrane::Smurf::Model
