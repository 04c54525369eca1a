// analytics/pubsub/PubSubWrapperState.h
// Internal to the publisher: the per-host state its token exchange (PubSubAccessToken.cpp) and its
// publishing (PubSubWrapper.cpp) share, and the few helpers both use. Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "analytics/pubsub/PubSubWrapper.h"
#include "platform/async/Task.h"
#include "platform/crypto/Pkcs12Key.h"

namespace Pelnor::Cloud::Sdk::Google {

struct PubSubWrapper::State {
    PubSubSettings* settingsAsset = nullptr;  // engine-owned, lives as long as the host
    PubSubSettings& settings() { return *settingsAsset; }
    bool made = false;  // Init has run
    std::string _unaccessiblePrivateKeyError;
    std::string _accessToken;
    int64_t _tokenExpiracy = 0;
    std::shared_ptr<Platform::Pkcs12Key> certificate;
    bool _isReady = false;
    bool _isInitializing = false;
    std::optional<Platform::Task<bool>> exchange;  // the running token exchange, shared by callers
    int32_t failures = 0;                          // token exchanges failed in a row
    int64_t nextAttemptMs = 0;                     // no new exchange from IsReady before this
    bool warnedOff = false;
    // Ids of the events acknowledged lately, oldest first: a batch sent again after a partial
    // failure skips them.
    std::unordered_set<std::string> acknowledged;
    std::deque<std::string> acknowledgedOrder;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~State() { *alive = false; }

    static constexpr size_t RememberedIds = 20000;
    void Remember(const std::string& id) {
        if (id.empty() || !acknowledged.insert(id).second) return;
        acknowledgedOrder.push_back(id);
        if (acknowledgedOrder.size() <= RememberedIds) return;
        acknowledged.erase(acknowledgedOrder.front());
        acknowledgedOrder.pop_front();
    }
};

namespace detail {
int64_t NowSeconds();
// Appends the text as a JSON string, quotes included.
void AppendString(std::string& out, std::string_view text);
// An exception for a log line: a platform exception with its type name, another by its message.
std::string ErrorText(std::exception_ptr error);
}  // namespace detail

}  // namespace Pelnor::Cloud::Sdk::Google
