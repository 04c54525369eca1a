#include "analytics/providers/FbWraper.h"

#include <stdexcept>
#include <utility>

#include "analytics/providers/FBDelegate.h"
#include "engine/core/HostLocal.h"
#include "engine/core/Time.h"
#include "foundation/json/JSONObject.h"
#include "foundation/logging/KernixLog.h"
#include "platform/sdks/SocialSdk.h"

namespace Pelnor::Tools::Facebook {

using Pelnor::Services::UI::ZenthicConsole::KernixLog;

void FbWraper::Init() {
    Instance();
}

FbWraper& FbWraper::Instance() {
    return Engine::HostLocal<FbWraper>::Get();
}

bool FbWraper::IsInitialized() {
    auto* wrapper = Engine::HostLocal<FbWraper>::Find();
    return wrapper && wrapper->isInitialized;
}

Platform::Event<bool>& FbWraper::OnInitialized() {
    return Instance().onInitialized;
}

FbWraper::FbWraper() {
    // Callbacks reach the wrapper through the host's slot, so one arriving after the host is
    // gone finds nothing.
    Platform::Sdks::SocialSdk().Init(
        [] {
            if (auto* wrapper = Engine::HostLocal<FbWraper>::Find()) wrapper->InitCallback();
        },
        &FbWraper::OnHideGame);
}

void FbWraper::InitCallback() {
    isInitialized = true;
    auto& sdk = Platform::Sdks::SocialSdk();
    onInitialized.Invoke(sdk.IsInitialized());
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        KernixLog::Log("Failed to Initialize the Facebook SDK");
}

void FbWraper::OnHideGame(bool isGameShown) {
    Engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

Platform::Promise<Pelnor::Libs::JSON::JSONObjectPtr> FbWraper::LogIn() {
    logInPromise = Platform::Promise<Pelnor::Libs::JSON::JSONObjectPtr>();
    auto promise = logInPromise;
    Platform::Sdks::SocialSdk().LogInWithReadPermissions(
        {"public_profile", "email", "user_friends", "user_birthday", "user_location", "user_gender"},
        [promise](const Platform::Sdks::SocialLoginResult& result) {
            if (!result.loggedIn) {
                promise.Reject(std::runtime_error("User cancelled login"));
                return;
            }
            FBDelegate profile("me?fields=id, first_name, last_name, gender, email, birthday, location");
            const std::string token = result.accessToken;
            profile.ResultPromise()
                .Then([promise, token](const Pelnor::Libs::JSON::JSONObjectPtr& me) {
                    me["access_token"] = token;
                    promise.Resolve(me);
                })
                .Catch([promise](std::exception_ptr error) { promise.Reject(std::move(error)); });
            profile.StartCall();
        });
    return logInPromise;
}

void FbWraper::Logout() {
    Platform::Sdks::SocialSdk().LogOut();
}

}  // namespace Pelnor::Tools::Facebook
