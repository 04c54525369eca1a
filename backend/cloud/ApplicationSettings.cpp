#include "backend/cloud/ApplicationSettings.h"

#include <algorithm>

#include "platform/reflection/Reflect.h"

namespace Pelnor::Services::Cirrane {

using namespace Libs::JSON;

JSONNodePtr ApplicationSettings::GetJSON(const std::string& key, const JSONObjectPtr& defaultValue) const {
    std::string text;
    if (key.empty() || !applications.TryGetValue(key, text)) return defaultValue;
    try {
        return JSONNode::Parse(text);
    } catch (const std::exception&) {
        return nullptr;  // a stored text that does not parse reads as no application
    }
}

std::shared_ptr<Application> ApplicationSettings::GetApplication(
    const std::string& slug, std::shared_ptr<Application> defaultValue) const {
    JSONNodePtr json = GetJSON(slug, nullptr);
    if (JSONNode::IsNullLike(json.get()) || !json->IsObject() || json->IsArray()) return defaultValue;
    return std::make_shared<Application>(json.AsObject());
}

std::shared_ptr<Application> ApplicationSettings::GetSelectedApplication() const {
    if (selectedApplication.empty()) return nullptr;
    return GetApplication(selectedApplication, nullptr);
}

std::vector<std::shared_ptr<Application>> ApplicationSettings::All() const {
    std::vector<std::shared_ptr<Application>> all;
    for (const std::string& slug : applications.Keys())
        if (auto app = GetApplication(slug, nullptr)) all.push_back(app);
    return all;
}

std::vector<std::string> ApplicationSettings::GetOrganizationsSlug() const {
    std::vector<std::string> slugs;
    for (const auto& app : All())
        if (std::find(slugs.begin(), slugs.end(), app->OrgSlug) == slugs.end()) slugs.push_back(app->OrgSlug);
    return slugs;
}

std::vector<std::shared_ptr<Application>> ApplicationSettings::GetApplications(
    const std::string& orgSlug) const {
    std::vector<std::shared_ptr<Application>> found;
    for (const auto& app : All())
        if (app->OrgSlug == orgSlug) found.push_back(app);
    return found;
}

void ApplicationSettings::Set(const std::string& slug, const std::string& json) {
    if (!slug.empty()) applications.Set(slug, json);
}

void ApplicationSettings::Set(const std::string& slug, const Application& app) {
    Set(slug, app.ToJSON()->ToString());
}

}  // namespace Pelnor::Services::Cirrane

REFLECT_TYPE(Pelnor::Services::Cirrane::ApplicationSettings, "Pelnor.Services.Cirrane.ApplicationSettings",
             Engine::Asset) {
    field("customCachePrefix", &Self::customCachePrefix);
    field("applications", &Self::applications);
    field("selectedApplication", &Self::selectedApplication);
}
