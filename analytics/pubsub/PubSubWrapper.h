// The event client's transport: one publisher per host that posts attribute-only messages to the
// "user_event" and "user_property" topics of the publish/subscribe REST service, as a service
// account. It signs an RS256 token with the account's PKCS#12 key (read once, on a worker),
// trades it at the token endpoint for an access token (renewed 300 s before its 55 minutes end)
// and sends that as the Bearer credential through the queued HTTP client.
//
//   PubSubWrapper::Init();
//   if (PubSubWrapper::IsReady()) {
//       bool acknowledged = co_await PubSubWrapper::SendEvents(batch, false, {});
//   }
//
// A send completes with true only when the service acknowledged every message (one message id
// each); on false the caller still holds the batch and sends it again. A failed token exchange
// waits longer before each retry; a 401 on a post renews the token and sends once more. With no
// key file configured publishing is off: Enabled() is false and nothing is sent.
// Main thread only (the key file is read on a worker).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/hub/AnalyticsParameters.h"
#include "analytics/pubsub/PubSubSettings.h"
#include "platform/async/Task.h"

namespace Platform {
class Pkcs12Key;
}

namespace Pelnor::Cloud::Sdk::Google {

// The attributes every event of a client carries while they stay the same (user, session, app),
// as texts, shared by the events made meanwhile. Sent after the event's own parameters: `head`,
// the event's date, `middle`, its two play times, then `tail`.
struct PubSubEventContext {
    using Texts = std::vector<std::pair<std::string, std::string>>;
    Texts head, middle, tail;
};

// One event as it travels: its name, its value and its parameters under the client's keys, then
// the shared block with the event's own date and play times (none: the parameters hold all).
struct PubSubEvent {
    std::string name;
    float value = 0;
    Services::ExternalServices::Analytics::AnalyticsParameters parameters;
    std::shared_ptr<const PubSubEventContext> context{};
    int64_t dateSeconds = 0;  // UTC seconds since 1970
    int32_t sessionPlayTime = 0;
    int32_t totalPlayTime = 0;

    // Every attribute but the name and the value, in the order sent.
    Services::ExternalServices::Analytics::AnalyticsParameters Attributes() const;
};

class PubSubWrapper {
public:
    using Parameters = Services::ExternalServices::Analytics::AnalyticsParameters;
    static constexpr int64_t TokenLifetimeSeconds = 3300;
    static constexpr int64_t RenewBeforeSeconds = 300;
    static constexpr const char* EventTopicPath = "/v1/projects/pelnor-api/topics/user_event:publish";
    static constexpr const char* PropertyTopicPath = "/v1/projects/pelnor-api/topics/user_property:publish";
    static constexpr const char* NotInitialised =
        "You must call PubSubWrapper.Init() before using its other static methods";

    // Makes the publisher once and starts its first token exchange; later calls do nothing.
    static void Init();
    // Whether a token is held. When neither held nor being fetched, starts an exchange once the
    // back-off of the last failure has passed.
    static bool IsReady();
    // Whether a key file is configured; without one nothing is ever sent.
    static bool Enabled();
    // Throws InvalidOperationException before Init.
    static PubSubWrapper& Instance();

    // One post with one message per event to the event topic. `flushing`: the application is
    // losing focus, so no diagnostic lines are written. `debugLogs` labels the lines (none: no lines).
    static Platform::Task<bool> SendEvents(const std::vector<PubSubEvent>& events, bool flushing,
                                           std::optional<std::string> debugLogs);
    // One post with one message holding every property, to the property topic.
    static Platform::Task<bool> SetUserProperty(const Parameters& properties,
                                                std::optional<std::string> debugLogs);

    // {"messages":[{"attributes":{"name":…,"value":…,…}},…]}: compact, every value a JSON string.
    static std::string EventsBody(const std::vector<PubSubEvent>& events);
    static std::string PropertyBody(const Parameters& properties);
    // The signed token for `iat` (seconds since 1970 UTC): header.claims.signature, base64url.
    static std::string MakeJwt(const Platform::Pkcs12Key& key, const PubSubSettings& settings, int64_t iat);
    static std::string Base64Url(std::string_view bytes);
    // "2024-06-01T09:30:00Z": the sortable UTC form of a second, invariant digits (the text of
    // the last second asked for is kept, as every event carries one). Any thread.
    static const std::string& UtcDateText(int64_t seconds);

    // The current access token's expiry in seconds since 1970 UTC (0: none yet).
    static int64_t TokenExpiry();
    // The settings in use (loaded at Init).
    static const PubSubSettings& Settings();

private:
    struct State;
    static State* Live();
    static Platform::Task<bool> GetAccessToken();
    static Platform::Task<bool> Exchange(std::shared_ptr<bool> alive);
    static Platform::Task<std::string> GetJwt(std::shared_ptr<bool> alive);
    static Platform::Task<bool> PreparePushMessage(std::string body, std::string topicPath,
                                                   std::optional<std::string> label, bool flushing,
                                                   size_t messages);
};

}  // namespace Pelnor::Cloud::Sdk::Google
