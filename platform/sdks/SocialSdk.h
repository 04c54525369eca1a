// The social network SDK of the phone, as the social provider and its wrapper call it: start-up
// with an init and a hide-game callback, app activation, app events and purchases, log-in with
// read permissions, and Graph requests. A desktop has no such SDK: DesktopSocialSdk records the
// calls, writes them as debug lines, completes its start-up at once, refuses log-ins (the user is
// never logged in) and answers every Graph request with an error. Tests set a recording fake.
// Main thread.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Dictionary.h"
#include "platform/core/Value.h"
#include "platform/sdks/SdkSlot.h"

namespace Platform::Sdks {

using SocialParameters = Platform::Dictionary<std::string, Platform::Value>;

struct SocialLoginResult {
    bool loggedIn = false;
    std::string accessToken;
    std::string error;
};

struct SocialGraphResult {
    bool cancelled = false;
    std::string error;
    bool hasResult = false;  // the answer holds a result dictionary
    std::string rawResult;
};

class ISocialSdk {
public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;
    using LoginCallback = std::function<void(const SocialLoginResult&)>;
    using GraphCallback = std::function<void(const SocialGraphResult&)>;

    virtual ~ISocialSdk() = default;
    virtual void Init(InitCallback onInit, HideCallback onHideGame) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, float value, const SocialParameters& parameters) = 0;
    virtual void LogPurchase(float amount, const std::string& currency,
                             const SocialParameters& parameters) = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginCallback done) = 0;
    virtual void LogOut() = 0;
    virtual void GraphGet(const std::string& route,
                          const Platform::Dictionary<std::string, std::string>& parameters,
                          GraphCallback done) = 0;
};

class DesktopSocialSdk : public ISocialSdk {
public:
    void Init(InitCallback onInit, HideCallback onHideGame) override;
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, float value, const SocialParameters& parameters) override;
    void LogPurchase(float amount, const std::string& currency, const SocialParameters& parameters) override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback done) override;
    void LogOut() override;
    void GraphGet(const std::string& route, const Platform::Dictionary<std::string, std::string>& parameters,
                  GraphCallback done) override;

    // What was asked, one line per call ("event start game 1", "purchase 4.99 USD", ...).
    std::vector<std::string> calls;

private:
    void Note(std::string line);
    bool initialized = false;
};

// The SDK in use (tests: SocialSdkSlot::Set(fake)).
using SocialSdkSlot = SdkSlot<ISocialSdk, DesktopSocialSdk>;
inline ISocialSdk& SocialSdk() {
    return SocialSdkSlot::Get();
}

}  // namespace Platform::Sdks
