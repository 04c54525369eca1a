/*
 * Every request goes through Note, which echoes it and adds it to calls. Requests that expect an
 * answer get it at once, on the caller's stack, before the method returns. Callbacks may be empty
 * and are then skipped.
 */
#include "platform/sdks/SocialSdk.h"

#include "platform/core/Culture.h"
#include "platform/core/Format.h"
#include "platform/sdks/SdkLog.h"

namespace Platform::Sdks {

void DesktopSocialSdk::Note(std::string line) {
    // Logged before the move below, which empties line.
    Debug("social: " + line);
    calls.push_back(std::move(line));
}

void DesktopSocialSdk::Init(InitCallback onInit, HideCallback) {
    Note("init");
    // Set before the callback runs, so code in onInit already sees IsInitialized() as true.
    initialized = true;
    if (onInit) onInit();
}

void DesktopSocialSdk::ActivateApp() {
    Note("activate app");
}

void DesktopSocialSdk::LogAppEvent(const std::string& name, float value, const SocialParameters& parameters) {
    // Only the number of parameters is noted, not their names or values.
    Note("event " + name + " " + Format::Single(value, Culture::Invariant()) + " (" +
         std::to_string(parameters.Count()) + " parameters)");
}

void DesktopSocialSdk::LogPurchase(float amount, const std::string& currency, const SocialParameters&) {
    Note("purchase " + Format::Single(amount, Culture::Invariant()) + " " + currency);
}

void DesktopSocialSdk::LogInWithReadPermissions(const std::vector<std::string>&, LoginCallback done) {
    Note("log in");
    if (done) done(SocialLoginResult{false, {}, "no social network on this device"});
}

void DesktopSocialSdk::LogOut() {
    Note("log out");
}

void DesktopSocialSdk::GraphGet(const std::string& route,
                                const Platform::Dictionary<std::string, std::string>&, GraphCallback done) {
    Note("graph " + route);
    if (done) done(SocialGraphResult{false, "no social network on this device", false, {}});
}

}  // namespace Platform::Sdks
