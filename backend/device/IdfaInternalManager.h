// The bridge to the platform's advertising-identifier service, a scene singleton: a development
// base with fixed answers (IdfaEditorBridge), the phone bridge that asks the platform and keeps
// the identifier in the data cache (IdfaAndroidBridge), and the concrete singleton the scene
// makes (IdfaInternalManager).
//
//   IdfaInternalManager::Instance()->AskUserConsent([](USER_CONSENT c) { ... });
//
// The callback runs once, on the main thread: with the platform's answer, or with NotDetermined
// when the platform refuses the request or stays silent for AnswerTimeoutSeconds. A time-out is
// no answer and stores nothing; the platform's answer is stored whenever it comes, while the
// bridge lives. Main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/singletons/SceneSingleton.h"

namespace Pelnor::IDFA {

// The ad-tracking answer; the member names are the texts sent to analytics.
enum class USER_CONSENT : int32_t {
    NotSubmitted = -1,
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3
};
std::string ToString(USER_CONSENT consent);

using ConsentCallback = std::function<void(USER_CONSENT)>;

class IdfaInternalManager;

class IdfaEditorBridge : public SceneSingleton<IdfaInternalManager> {
public:
    virtual void InitNative() {}
    // Logs that the developer said yes, then answers GetUserConsent().
    virtual void AskUserConsent(ConsentCallback callback);
    virtual std::string GetIdfa() { return "EDITOR-IDFA"; }
    virtual USER_CONSENT GetUserConsent() { return USER_CONSENT::NotSubmitted; }

protected:
    IdfaEditorBridge() = default;
};

class IdfaAndroidBridge : public IdfaEditorBridge {
public:
    // The data-cache key of the advertising identifier itself.
    static inline const std::string CONSENT_CACHE_KEY = "CONSENT_CACHE_KEY";
    // How long the platform may take to answer before the request counts as failed.
    static constexpr float AnswerTimeoutSeconds = 5.0f;

    void AskUserConsent(ConsentCallback callback) override;
    // From memory, else from the data cache; "" when nothing is known. Never asks the platform.
    std::string GetIdfa() override;
    // Asks the platform: `answer` gets its answer (a refusal is one, with an error) whenever it
    // comes, and `onTimeout` runs once when none has come within AnswerTimeoutSeconds.
    void RequestAnswer(ConsentCallback answer, std::function<void()> onTimeout);

protected:
    IdfaAndroidBridge() = default;

private:
    // Stores the identifier and turns the answer into a consent.
    static void HandleAnswer(const std::string& id, bool trackingEnabled, const std::string& error,
                             const ConsentCallback& callback);
};

class IdfaInternalManager : public IdfaAndroidBridge {
public:
    IdfaInternalManager() = default;
    void AskUserConsentIfNeeded(ConsentCallback callback) { AskUserConsent(std::move(callback)); }
};

}  // namespace Pelnor::IDFA
