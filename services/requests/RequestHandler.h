// The client of the studio's backend. A caller names a route and its parameters; the handler
// waits for the SDK login, takes the server address, the time-out and the selected application's
// slugs, adds the fields every request carries, posts the form and settles with the answer
// envelope or the first error of the answer.
//
//   RequestHandler::Post("/custom_user_data/get", params)            // the game's user
//       .Then([](const std::shared_ptr<APIResponse>& answer) { ... answer->Data() ... })
//       .Catch([](const PelnorError& e) { ... e.Code() ... });
//   RequestHandler::PostAsAdmin("/admin/member/get", std::nullopt, params);   // a logged-in member
//
// The caller's parameters are never changed: the fields are added to a copy. A member's token
// goes only to the backend's own address and to the publisher-identity API's (SmurfSettings
// BaseUrl), which must be https unless it is on this machine: a token request to a plain http
// identity address elsewhere is refused with an InvalidOperationException. Requests (and Init) may be started
// from any thread: a start on another thread is handed to the main thread's next frame, with a copy of the
// parameters taken at the call. Answers are handled, and promises settled, on the main thread.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/json/JSON.h"
#include "platform/async/Promise.h"
#include "platform/core/Dictionary.h"
#include "services/cache/Environment.h"
#include "services/http/FormFile.h"
#include "services/requests/APIResponse.h"

namespace Pelnor::Services::DevTools::Request {

class RequestHandler {
public:
    using ENVIRONMENT = Cirrane::ENVIRONMENT;
    using Environment = std::optional<ENVIRONMENT>;
    using Settings = Platform::Dictionary<std::string, std::string>;
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;
    using ResponsePromise = Platform::Promise<std::shared_ptr<APIResponse>>;

    // "ProdServerURL", "RequestTimeout" and, with a selected application, "AppSlug" and
    // "VersionNumber" (useAppSlug) and "OrgSlug" (either slug asked for). Waits for the SDK login.
    static Platform::Promise<Settings> Init(bool autoCreateAccount = false,
                                            const std::optional<std::string>& serverUrl = std::nullopt,
                                            bool isAdmin = false, bool useOrgSlug = true,
                                            bool useAppSlug = true, Environment environment = std::nullopt);

    // At the user level (device "android"). The SDK login creates an account first when
    // needSDKInitialized holds and the route is not a "public" one.
    static ResponsePromise Post(const std::string& route, const JSONObjectPtr& parameters = nullptr,
                                bool needSDKInitialized = true,
                                const std::shared_ptr<FormFile>& file = nullptr);
    // At the member level (device "editor", the session's device id and token). Without an open
    // session (and noCredentials false) the member is logged out and the promise rejects at once
    // with NOT_LOGGED_IN; nothing is sent.
    static ResponsePromise PostAsAdmin(const std::string& route,
                                       const std::optional<std::string>& serverUrl = std::nullopt,
                                       const JSONObjectPtr& parameters = nullptr, bool useOrgSlug = true,
                                       bool useAppSlug = true, bool noCredentials = false,
                                       const std::shared_ptr<FormFile>& file = nullptr,
                                       Environment environment = std::nullopt);

    // Resolves with the envelope when it is a success; else rejects with its first error (a
    // WRONG_TOKEN answer to an admin request logs the member out). An answer that is not an
    // object, or a failure without errors, rejects with a plain error naming the address.
    static void ResolvePromise(const std::string& url, const Libs::JSON::JSONNodePtr& obj,
                               const ResponsePromise& promise, bool isAdmin = false);

    // An absolute route ("http://", "https://") as it is; else server + "/" + slug part + route,
    // the slug part being "org.app", "org", "app" or "api".
    static std::string GetURL(const std::string& route, const std::string& prodServerURL,
                              const std::optional<std::string>& orgSlug,
                              const std::optional<std::string>& appSlug);

    // The user fields after the caller's ("app_version" when given, "language", "device").
    static JSONObjectPtr AddParameters(const JSONObjectPtr& parameters,
                                       const std::optional<std::string>& versionNumber);
    // The admin fields ("device", "deviceId", and "token" while the session is open). No
    // environment: production.
    static JSONObjectPtr AddAdminParameters(const JSONObjectPtr& parameters,
                                            Environment environment = std::nullopt);

    // The backend's address from the workspace settings (no environment: the asset's own). An
    // unset local address or production host is an InvalidOperationException naming the setting.
    static std::string GetServerURL(Environment environment);

    // Tests: the address used in place of the workspace's, until reset (none) or the host goes.
    static void SetServerURLForTests(std::optional<std::string> url);

private:
    static void Settle(const std::string& url, const Libs::JSON::JSONNodePtr& obj,
                       const ResponsePromise& promise, bool logOutOnWrongToken);
};

}  // namespace Pelnor::Services::DevTools::Request
