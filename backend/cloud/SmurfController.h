// The SDK's client of the publisher-identity API: lists the identities (once, then from memory
// until a refresh), and gets, sets or chooses the identity of an application version. Every call
// is an admin request of a logged-in member, posted to the address of the settings asset
// SmurfSettings; with no address set a call logs one line, fails at once and sends nothing.
//
//   SmurfController::GetAll(false).Then([](const SmurfController::SmurfListPtr& smurves) { ... });
//   SmurfController::GetAppSmurf("my-app", PLATFORM::ANDROID).Then([](const SmurfPtr& smurf) { ... });
//
// Request failures are the request layer's rejections, passed on unchanged. A failed first
// listing may be tried again: the next call lists anew. State per host; main thread.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backend/cloud/Smurf.h"
#include "platform/async/Promise.h"
#include "services/requests/APIResponse.h"

namespace Pelnor::Services::Cirrane::Smurf {

class SmurfController {
public:
    using SmurfPtr = std::shared_ptr<Smurf>;
    using SmurfList = std::vector<SmurfPtr>;
    using SmurfListPtr = std::shared_ptr<SmurfList>;
    using ResponsePtr = std::shared_ptr<DevTools::Request::APIResponse>;

    static constexpr const char* LIST_ROUTE = "/pelnor/org-admin/smurves/get/all";
    static constexpr const char* GET_ROUTE = "/app-admin/app_version/get/smurf";
    static constexpr const char* SET_ROUTE = "/app-admin/app_version/set/smurf";
    static constexpr const char* CHOOSE_ROUTE = "/app-admin/app_version/choose/smurf";

    // The API's address from the settings without a trailing "/" ("" when not configured).
    static std::string BASE_URL();

    // The first listing has succeeded.
    static bool IsInitialized();
    // The identities last listed; an empty list at start.
    static SmurfListPtr Smurves();

    // Lists first when nothing was listed yet; after that, without force, the list in memory.
    static Platform::Promise<SmurfListPtr> GetAll(bool force);
    static Platform::Promise<SmurfListPtr> GetAll(const char*) = delete;  // a text would pass as a bool
    static Platform::Promise<SmurfListPtr> Refresh();
    // The identity of the application's version on the platform.
    static Platform::Promise<SmurfPtr> GetAppSmurf(const std::string& appSlug, PLATFORM platform);
    // Links the identity to the application's version on the platform; the answer as it comes.
    static Platform::Promise<ResponsePtr> Set(const std::string& smurfId, const std::string& appSlug,
                                              PLATFORM platform);
    // Lets the backend choose an identity for the application's version on the platform.
    static Platform::Promise<SmurfPtr> Choose(const std::string& appSlug, PLATFORM platform);

private:
    static Platform::Promise<void> Init();
    // Posts to the address as a member; rejects without sending when no API address is set.
    static Platform::Promise<ResponsePtr> Post(const std::string& address,
                                               const Libs::JSON::JSONObjectPtr& parameters);
    // BASE_URL + "/pelnor." + slug + route, the slug percent-encoded so it stays one path segment.
    static std::string AppAddress(const std::string& appSlug, const char* route);
};

}  // namespace Pelnor::Services::Cirrane::Smurf
