// The SDK's entry point to applications: the selected one (read from the application settings,
// a new record at each call), selecting and caching, and the update post to the backend.
//
//   std::shared_ptr<Application> app = ApplicationController::GetSelectedApplication();
//
// Main thread; the last selected or updated application is kept per host.
#pragma once
#include <memory>
#include <string>

#include "backend/cloud/Application.h"
#include "foundation/json/JSON.h"
#include "platform/async/Promise.h"
#include "services/http/FormFile.h"

namespace Pelnor::Services::Cirrane {

class ApplicationController {
public:
    static inline const std::string CACHE_KEY = "APPLICATION_";  // not used by the SDK

    // The application last selected or updated through this class; none at start.
    static std::shared_ptr<Application> GetApplication();
    static void SetApplication(std::shared_ptr<Application> value);

    // Loads the application settings.
    static void Init(bool isAdmin);
    static std::shared_ptr<Application> GetSelectedApplication();
    static std::shared_ptr<Application> GetOne(const std::string& appSlug);
    // None for an unknown slug (nothing changes); else it becomes the selected application.
    static std::shared_ptr<Application> SelectApplication(const std::string& appSlug);
    static void CacheApp(const Application& app, bool selected, bool save);
    // Stores the compact text under the json's "slug" (nothing without one); `selected` makes
    // that slug the selected one.
    static void CacheApp(const Libs::JSON::JSONObjectPtr& app, bool selected, bool save);
    // Reads `data` into the selected application, caches it and posts it (without "iosAppId") to
    // "/app-admin/application/update" as a member; resolves with the updated application. Rejects
    // without sending anything when no application is selected.
    static Platform::Promise<std::shared_ptr<Application>> UpdateApplication(
        const Libs::JSON::JSONObjectPtr& data,
        const std::shared_ptr<DevTools::Request::FormFile>& file = nullptr);
    static void DeselectApplication();
    static void RemoveAllApplications();
};

}  // namespace Pelnor::Services::Cirrane
