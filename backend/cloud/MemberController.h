// Members of the studio's staff: one session per backend environment, the member login, logging
// out, and the member's profile with the applications it lists.
//
//   MemberController::Login(mail, password).Then(...);        // opens the production session
//   if (MemberController::IsSessionOpen()) RequestHandler::PostAsAdmin(...);
//
// Main thread; the sessions are kept per host, so every run starts logged out.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "backend/cloud/MemberProfile.h"
#include "backend/cloud/MemberSession.h"
#include "backend/cloud/WorkspaceSettings.h"
#include "platform/async/Promise.h"
#include "platform/core/Dictionary.h"
#include "services/requests/APIResponse.h"

namespace Pelnor::Services::Cirrane {

class MemberController {
public:
    using ENVIRONMENT = WorkspaceSettings::ENVIRONMENT;
    using Sessions = Platform::Dictionary<ENVIRONMENT, std::shared_ptr<MemberSession>>;

    // PRODUCTION and LOCAL, each with its own session.
    static Sessions& SESSIONS();
    static MemberSession& Session(ENVIRONMENT environment);

    // No environment: production.
    static bool IsSessionOpen(std::optional<ENVIRONMENT> environment = std::nullopt);
    // Opens the production session from the login answer's data ("token", "deviceId"). While
    // that session is open nothing is sent and the answer holds the open session.
    static Platform::Promise<std::shared_ptr<DevTools::Request::APIResponse>> Login(
        const std::string& mail, const std::string& password);
    // Closes the production session (the local one stays).
    static void LogOut();
    // The profile under the member answer's "profile", with organizations and applications.
    static Platform::Promise<std::shared_ptr<MemberProfile>> GetProfile();
    // GetProfile, then every application that is not archived is cached (not selected).
    static Platform::Promise<std::shared_ptr<MemberProfile>> GetProfileAndAddInCache();
};

}  // namespace Pelnor::Services::Cirrane
