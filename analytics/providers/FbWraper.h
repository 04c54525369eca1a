// The social network SDK's wrapper: one per run (per host), started by the social provider. Its
// init callback marks it initialised, tells OnInitialized and reports an app activation; while
// the SDK shows its own screens over the game, the time scale is 0. Main thread.
#pragma once
#include "engine/core/Object.h"
#include "foundation/json/JSONNode.h"
#include "platform/async/Promise.h"
#include "platform/core/Delegate.h"

namespace Pelnor::Tools::Facebook {

class FbWraper : public Engine::Object {
public:
    static void Init();
    static FbWraper& Instance();
    static bool IsInitialized();
    // Raised once with the SDK's initialised state.
    static Platform::Event<bool>& OnInitialized();

    // Logs in with the profile read permissions; resolves with the profile and "access_token".
    Platform::Promise<Pelnor::Libs::JSON::JSONObjectPtr> LogIn();
    void Logout();

    FbWraper();  // starts the SDK; use Instance()

private:
    void InitCallback();
    static void OnHideGame(bool isGameShown);

    bool isInitialized = false;
    Platform::Event<bool> onInitialized;
    Platform::Promise<Pelnor::Libs::JSON::JSONObjectPtr> logInPromise;
};

}  // namespace Pelnor::Tools::Facebook
