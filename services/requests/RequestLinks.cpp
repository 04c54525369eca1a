/*
 * Supplies the fallback answers that installed links override. With them a user request passes the
 * login and then fails at ServerUrl, unless a test address is set; an admin request is rejected as
 * not logged in unless noCredentials is set.
 */
#include "services/requests/RequestLinks.h"

#include "platform/core/Exceptions.h"

namespace Pelnor::Services::DevTools::Request {

Platform::Promise<std::shared_ptr<LoginResponse>> RequestLinks::Login(bool, bool) {
    return Platform::Promise<std::shared_ptr<LoginResponse>>::Resolved(LoginResponse::ValidResponse());
}

std::optional<RequestLinks::Application> RequestLinks::SelectedApplication() {
    return std::nullopt;
}

bool RequestLinks::IsSessionOpen(Environment) {
    return false;
}

RequestLinks::Session RequestLinks::MemberSession(ENVIRONMENT) {
    return {};
}

void RequestLinks::LogOut() {}

std::string RequestLinks::ServerUrl(Environment) {
    throw Platform::InvalidOperationException(
        "The backend's address is not known: no backend links are installed.");
}

int32_t RequestLinks::RequestTimeout() {
    return 5000;
}

// Empty text gives IdentityOrigin no origin, so no route matches it.
std::string RequestLinks::IdentityBaseUrl() {
    return {};
}

}  // namespace Pelnor::Services::DevTools::Request
