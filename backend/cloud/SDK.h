// The SDK's login facade: every backend request waits for Init before it is sent. In the shipped
// game no member logs in, so Init resolves at once with the valid login answer (after replaying
// the request pool when account creation is asked for).
//
//   Pelnor::SDK::Init(true, false, false).Then([](auto&) { ... });
//
// Main thread; the login promise is kept per host.
#pragma once
#include <memory>

#include "foundation/json/JSON.h"
#include "platform/async/Promise.h"
#include "services/requests/LoginResponse.h"

namespace Pelnor {

class SDK {
public:
    using LoginPromise = Platform::Promise<std::shared_ptr<Services::DevTools::Request::LoginResponse>>;

    // isSDKInit: a new promise resolved with the valid answer, nothing else. Otherwise, while the
    // login promise stands and has not failed: without account creation a new resolved promise,
    // with it the login promise itself. Else a new login (with the pool replay when account
    // creation is asked for).
    static LoginPromise Init(bool autoCreateAccount, bool isAdmin, bool isSDKInit);
    // Both logins, then the selected application read; true only when both logins succeeded.
    static Platform::Promise<bool> InitServices();
    // An empty form posted to the production admin API's address (whatever the workspace's
    // environment); resolves with whatever answer arrives.
    static Platform::Promise<Libs::JSON::JSONNodePtr> Ping();
    static void ClearCache() {}

    // The login promise handed out by Init (none before the first Init), and whether it failed.
    static std::shared_ptr<LoginPromise> InitPromise();
    static bool HasFailed();
};

}  // namespace Pelnor
