// The event client's transport: one publisher per host that posts attribute-only messages to the
// "user_event" and "user_property" topics of the publish/subscribe REST service, as a service
// account. It signs an RS256 token with the account's PKCS#12 key (read once, on a worker),
// trades it at the token endpoint for an access token (renewed 300 s before its 55 minutes end)
// and sends that as the Bearer credential through the queued HTTP client.
//
//   PubSubWrapper::Init();
//   if (PubSubWrapper::IsReady()) {
//       bool done = co_await PubSubWrapper::SendEvents(batch, false, {});
//   }
//
// A publish goes in requests of at most 1,000 messages and 10 MB, one after the other. It
// completes with true once the service acknowledged every message (one message id each) or
// refused it for good; on false the caller still holds the batch and sends it again, and the
// events of an earlier request that were acknowledged meanwhile are not sent twice (by their
// "id"). An answer saying a request itself is wrong (400, 413) is not retried as it stands: the
// request is halved until the refused messages stand alone; each of those is logged and handed
// back in the result, the others go on. A request not answered within the settings' time-out is
// aborted. A failed token exchange waits longer before each retry; a 401 on a post renews the
// token and sends once more. With no key configured publishing is off: Enabled() is false and
// nothing is sent. Main thread only (the key file is read on a worker).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/hub/AnalyticsParameters.h"
#include "analytics/pubsub/PubSubSettings.h"
#include "platform/async/Task.h"

namespace Platform {
class Pkcs12Key;
}

// The token endpoint's answer: "access_token" is the one member read.
struct AccessTokenResponse {
    std::string access_token;
    // From the answer's text; none when it is not a JSON object (a broken text throws). An absent
    // member gives an empty token.
    static std::optional<AccessTokenResponse> FromJSON(std::string_view text);
};

namespace Pelnor::Cloud::Sdk::Google {

// One message on its way: its JSON text ({"attributes":{...}}), what it is in words for the log
// lines ("the event 'start game' (id ...)"), and its "id" when it has one.
struct PubSubMessage {
    std::string text;
    std::string what;
    std::string id;
};

// A message the service refused for good, with the service's answer.
struct PubSubRefusal {
    PubSubMessage message;
    std::string answer;
};

// What became of a publish: `sent` once every message was acknowledged or refused for good
// (then listed in `refused`); false when the rest must be sent again later. Filled as the
// publish goes, for a caller that wants more than the publish task's answer.
struct PubSubSendResult {
    bool sent = false;
    std::vector<PubSubRefusal> refused;
};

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
    // What the service takes in one publish request.
    static constexpr size_t MaxMessagesPerRequest = 1000;
    static constexpr size_t MaxRequestBytes = 10 * 1000 * 1000;

    // Makes the publisher once and starts its first token exchange; later calls do nothing.
    static void Init();
    // Whether a token is held. When neither held nor being fetched, starts an exchange once the
    // back-off of the last failure has passed.
    static bool IsReady();
    // Whether a key file is configured; without one nothing is ever sent.
    static bool Enabled();
    // Throws InvalidOperationException before Init.
    static PubSubWrapper& Instance();

    // One message per event to the event topic. `flushing`: the application is losing focus, so
    // no diagnostic lines are written. `debugLogs` labels the lines (none: no lines). `result`,
    // when given, is filled as the publish goes (the events refused for good).
    static Platform::Task<bool> SendEvents(const std::vector<PubSubEvent>& events, bool flushing,
                                           std::optional<std::string> debugLogs,
                                           std::shared_ptr<PubSubSendResult> result = {});
    // One message holding every property, to the property topic.
    static Platform::Task<bool> SetUserProperty(const Parameters& properties,
                                                std::optional<std::string> debugLogs);
    // Messages made by EventMessage or PropertyMessage, to the topic at `topicPath`, in order.
    static Platform::Task<bool> Publish(std::string topicPath, std::vector<PubSubMessage> messages,
                                        std::optional<std::string> debugLogs, bool flushing,
                                        std::shared_ptr<PubSubSendResult> result = {});

    // {"messages":[{"attributes":{"name":…,"value":…,…}},…]}: compact, every value a JSON string.
    static std::string EventsBody(const std::vector<PubSubEvent>& events);
    static std::string PropertyBody(const Parameters& properties);
    static PubSubMessage EventMessage(const PubSubEvent& event);
    static PubSubMessage PropertyMessage(const Parameters& properties);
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
    // Publish's requests, one after the other; fills `result`.
    static Platform::Task<bool> PublishRequests(std::string topicPath, std::vector<PubSubMessage> messages,
                                                std::optional<std::string> label, bool flushing,
                                                std::shared_ptr<PubSubSendResult> result);
    enum class Outcome { Acknowledged, Refused, Failed };
    struct Pushed {
        Outcome outcome = Outcome::Failed;
        std::string answer;  // the service's answer to a refused request
    };
    // The messages [first, last) of `messages` in one request: renews the token when it is due,
    // then pushes.
    static Platform::Task<Pushed> PreparePushMessage(
        std::shared_ptr<const std::vector<PubSubMessage>> messages, size_t first, size_t last,
        std::string url, bool flushing);
    // Posts one request body with the current token (renewed once on a 401).
    static Platform::Task<Pushed> PushMessage(std::string body, std::string url, bool flushing,
                                              size_t messages);
    // PreparePushMessage, halving a refused request until its refused messages stand alone.
    static Platform::Task<bool> PushRange(std::shared_ptr<const std::vector<PubSubMessage>> messages,
                                          size_t first, size_t last, std::string url, bool flushing,
                                          std::shared_ptr<PubSubSendResult> result);
};

}  // namespace Pelnor::Cloud::Sdk::Google
