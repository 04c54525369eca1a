#include "backend/cloud/MemberProfile.h"

#include "foundation/json/JSONExtensions.h"

namespace Pelnor::Services::Cirrane {

using namespace Libs::JSON;
namespace JSONExtensions = Tools::Extensions::JSONExtensions;

namespace {

template <class T>
std::vector<std::shared_ptr<T>> ListUnder(const JSONObjectPtr& json, const char* key) {
    if (!json->Has(key) || JSONNode::IsNullLike(json[key].Resolve().get()))
        json[key] = JSONNodePtr(std::make_shared<JSONArray>());
    return JSONExtensions::ConvertIntoList<T>(json[key].AsArray())
        .value_or(std::vector<std::shared_ptr<T>>{});
}

JSONObjectPtr OrEmpty(const JSONObjectPtr& json) {
    return json ? json : JSONObjectPtr(std::make_shared<JSONObject>());
}

}  // namespace

void Organization::Init(const JSONObjectPtr& given) {
    JSONObjectPtr json = OrEmpty(given);
    Name = JSONNode::ToText(json["name"]);
    Slug = JSONNode::ToText(json["slug"]);
    IconURL = JSONNode::ToText(json["icon_url"]);
    Applications = ListUnder<Application>(json, "Applications");
}

JSONObjectPtr Organization::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    if (!Name.empty()) o->Add("name", JSONNodePtr(Name));
    if (!Slug.empty()) o->Add("slug", JSONNodePtr(Slug));
    if (!IconURL.empty()) o->Add("icon_url", JSONNodePtr(IconURL));
    o->Add("Applications", JSONNodePtr(JSONExtensions::ConvertIntoJSONArray<Application>(Applications)));
    return o;
}

void MemberProfile::Init(const JSONObjectPtr& given) {
    Organizations = ListUnder<Organization>(OrEmpty(given), "Organizations");
}

JSONObjectPtr MemberProfile::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    o->Add("Organizations", JSONNodePtr(JSONExtensions::ConvertIntoJSONArray<Organization>(Organizations)));
    return o;
}

}  // namespace Pelnor::Services::Cirrane
