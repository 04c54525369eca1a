// The known applications as compact JSON texts by slug, and the slug of the selected one. A
// settings asset (resources "ApplicationSettings"), set in the editor; at run time only the
// in-memory copy changes. Every read makes a new record, so no reader changes another's copy.
// Main thread.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backend/cloud/Application.h"
#include "foundation/json/JSON.h"
#include "foundation/singletons/AssetSingleton.h"
#include "foundation/singletons/Dictionaries.h"

namespace Pelnor::Services::Cirrane {

class ApplicationSettings : public Tools::KernixData::AssetSingleton<ApplicationSettings> {
public:
    std::string customCachePrefix;  // not read by the SDK
    Kernix::Tools::Dictionaries::StringStringDictionary applications;
    std::string selectedApplication;  // empty: none selected

    // The stored text of `key` parsed; `defaultValue` for an empty or unknown key.
    Libs::JSON::JSONNodePtr GetJSON(const std::string& key,
                                    const Libs::JSON::JSONObjectPtr& defaultValue) const;
    // A new record, or `defaultValue` when the entry is missing or not an application object.
    std::shared_ptr<Application> GetApplication(const std::string& slug,
                                                std::shared_ptr<Application> defaultValue) const;
    std::shared_ptr<Application> GetSelectedApplication() const;
    // Each organization slug once, in map order.
    std::vector<std::string> GetOrganizationsSlug() const;
    std::vector<std::shared_ptr<Application>> GetApplications(const std::string& orgSlug) const;

    // An empty slug does nothing.
    void Set(const std::string& slug, const std::string& json);
    void Set(const std::string& slug, const Application& app);
    bool hasKey(const std::string& slug) const { return applications.ContainsKey(slug); }
    void Remove(const std::string& slug) { applications.Remove(slug); }
    void RemoveAllApplications() { applications.Clear(); }

    void OnInit() override {}

private:
    // Every stored entry that reads as an application object, in map order.
    std::vector<std::shared_ptr<Application>> All() const;
};

}  // namespace Pelnor::Services::Cirrane
