// What the request layer reads from the backend folder above it, behind one seam: the SDK login
// every request waits for, the selected application's slugs, the member session of an
// environment, the backend's address and time-out from the workspace settings, and the
// publisher-identity API's address. The backend installs its links when the program starts, so
// every program that holds the backend uses them; tests may replace them. Without any links (a
// program without the backend) the request layer sees no backend: the login resolves at once
// with the valid answer, no application is selected, no member session is open, there is no
// server address (an InvalidOperationException) and the time-out is 5000 ms. Main thread.
//
//   RequestLinks::Current().Login(false, false).Then(...);
//   if (RequestLinks::Current().IsSessionOpen(std::nullopt)) ...
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/singletons/LinksSlot.h"
#include "platform/async/Promise.h"
#include "services/cache/Environment.h"
#include "services/requests/LoginResponse.h"

namespace Pelnor::Services::DevTools::Request {

class RequestLinks : public Pelnor::Tools::Class::LinksSlot<RequestLinks> {
public:
    using ENVIRONMENT = Cirrane::ENVIRONMENT;
    using Environment = std::optional<ENVIRONMENT>;

    // The slugs and version of the selected application.
    struct Application {
        std::string Slug;
        std::string VersionNumber;
        std::string OrgSlug;
    };
    // A member session as the admin requests carry it: the token is absent while logged out.
    struct Session {
        std::string DeviceId;
        std::optional<std::string> Token;
    };

    virtual ~RequestLinks() = default;
    // The SDK login the requests wait for.
    virtual Platform::Promise<std::shared_ptr<LoginResponse>> Login(bool autoCreateAccount, bool isAdmin);
    // None when no application is selected.
    virtual std::optional<Application> SelectedApplication();
    // No environment: production.
    virtual bool IsSessionOpen(Environment environment);
    virtual Session MemberSession(ENVIRONMENT environment);
    // Closes the production member session.
    virtual void LogOut();
    // The backend's address for `environment` (none: the workspace's own); a missing setting is
    // an InvalidOperationException naming it.
    virtual std::string ServerUrl(Environment environment);
    virtual int32_t RequestTimeout();
    // The publisher-identity API's base address, "" while unset.
    virtual std::string IdentityBaseUrl();
};

}  // namespace Pelnor::Services::DevTools::Request
