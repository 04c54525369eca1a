// The backend's side of the request layer's links: the SDK login, the selected application, the
// member sessions, the workspace settings' address and time-out and the publisher-identity
// address. Installed when the program starts (the libraries are linked whole), so the request
// layer below reaches the backend without naming it.
#include "backend/cloud/ApplicationController.h"
#include "backend/cloud/MemberController.h"
#include "backend/cloud/SDK.h"
#include "backend/cloud/SmurfSettings.h"
#include "backend/cloud/WorkspaceSettings.h"
#include "platform/core/Exceptions.h"
#include "services/requests/RequestLinks.h"

namespace Pelnor::Services::Cirrane {

namespace {

using DevTools::Request::LoginResponse;
using DevTools::Request::RequestLinks;

class CloudRequestLinks : public RequestLinks {
public:
    Platform::Promise<std::shared_ptr<LoginResponse>> Login(bool autoCreateAccount, bool isAdmin) override {
        return SDK::Init(autoCreateAccount, isAdmin, false);
    }

    std::optional<Application> SelectedApplication() override {
        std::shared_ptr<Cirrane::Application> app = ApplicationController::GetSelectedApplication();
        if (!app) return std::nullopt;
        return Application{app->Slug, app->VersionNumber, app->OrgSlug};
    }

    bool IsSessionOpen(Environment environment) override {
        return MemberController::IsSessionOpen(environment);
    }

    Session MemberSession(ENVIRONMENT environment) override {
        const auto& session = MemberController::Session(environment);
        return {session.DeviceId(), session.Token()};
    }

    void LogOut() override { MemberController::LogOut(); }

    std::string ServerUrl(Environment environment) override {
        WorkspaceSettings& workspace = WorkspaceSettings::Get();
        const ENVIRONMENT env = environment.value_or(workspace.Environment);
        if (env == ENVIRONMENT::LOCAL && workspace.LocalIP.empty())
            throw Platform::InvalidOperationException(
                "The local server's address (LocalIP) is not set in the workspace settings.");
        if (env == ENVIRONMENT::PRODUCTION && workspace.AdminApiHost.empty())
            throw Platform::InvalidOperationException(
                "The production backend's host (AdminApiHost) is not set in the workspace settings.");
        return workspace.GetUrl(env);
    }

    int32_t RequestTimeout() override { return WorkspaceSettings::Get().RequestTimeout; }

    std::string IdentityBaseUrl() override { return Smurf::SmurfSettings::Instance()->BaseUrl; }
};

[[maybe_unused]] const bool installed = [] {
    RequestLinks::Install(std::make_shared<CloudRequestLinks>());
    return true;
}();

}  // namespace

}  // namespace Pelnor::Services::Cirrane
