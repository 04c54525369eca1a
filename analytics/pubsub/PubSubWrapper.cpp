#include "analytics/pubsub/PubSubWrapper.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <unordered_set>
#include <utility>

#include "analytics/pubsub/PubSubWrapperState.h"
#include "engine/assets/Resources.h"
#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"
#include "foundation/json/JSON.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "services/http/HttpClientManager.h"

namespace Pelnor::Cloud::Sdk::Google {

using Pelnor::HTTPClient::Manager::HttpClientManager;
using Response = HttpClientManager::Response;
using namespace Libs::JSON;

namespace detail {

int64_t NowSeconds() {
    return Platform::Clock::UtcNowMs() / 1000;
}

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    JSONNode::AppendEscaped(out, text);
    out += '"';
}

std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const Platform::Exception& e) {
        return std::string(e.TypeName()) + ": " + e.what();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace detail

using detail::AppendString;
using detail::ErrorText;
using detail::NowSeconds;

namespace {

// Sent texts are invariant: a comma culture would hand the pipeline "0,5".
void AppendValueText(std::string& out, const Platform::Value& value) {
    using Platform::Reflection::TypeCode;
    if (value.IsNull()) {
        out += "\"\"";
        return;
    }
    switch (value.Code()) {
        case TypeCode::Int32:
        case TypeCode::Int64: {
            char digits[24];
            const int64_t n = std::get<int64_t>(value.Data());
            auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
            out += '"';
            out.append(digits, end);
            out += '"';
            return;
        }
        case TypeCode::String:
            AppendString(out, std::get<std::string>(value.Data()));
            return;
        default:
            AppendString(out, Services::ExternalServices::Analytics::ParameterText(value));
    }
}

void AppendAttributes(std::string& out, const PubSubWrapper::Parameters& parameters, bool first) {
    for (const auto& [key, value] : parameters) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        out += ':';
        AppendValueText(out, value);
    }
}

void AppendTexts(std::string& out, const PubSubEventContext::Texts& texts) {
    for (const auto& [key, text] : texts) {
        out += ',';
        AppendString(out, key);
        out += ':';
        AppendString(out, text);
    }
}

void AppendNumber(std::string& out, const char* key, int32_t n) {
    out += ",\"";
    out += key;
    out += "\":\"";
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    out += '"';
}

// The shared block with the event's own values, in the order sent.
void AppendContext(std::string& out, const PubSubEvent& e) {
    if (!e.context) return;
    AppendTexts(out, e.context->head);
    out += ",\"date\":";
    AppendString(out, PubSubWrapper::UtcDateText(e.dateSeconds));
    AppendTexts(out, e.context->middle);
    AppendNumber(out, "session_play_time", e.sessionPlayTime);
    AppendNumber(out, "total_play_time", e.totalPlayTime);
    AppendTexts(out, e.context->tail);
}

// The answer acknowledges the post when it lists one message id per message sent.
bool Acknowledged(const Response& response, size_t messages) {
    if (!response.IsSuccessStatusCode()) return false;
    try {
        JSONNodePtr root = JSONNode::Parse(response.Content().ReadAsString());
        if (!root || !root->IsObject()) return false;
        JSONNodePtr ids = root["messageIds"].Resolve();
        return ids && ids->IsArray() && static_cast<size_t>(ids->Count()) == messages;
    } catch (const std::exception&) {
        return false;
    }
}

// Statuses by which the service says the request itself is wrong: sent again as it stands, it
// would be refused again.
bool RequestIsWrong(int status) {
    return status == 400 || status == 413;
}

// The start of an answer, for a log line.
std::string Excerpt(std::string text) {
    constexpr size_t most = 300;
    if (text.size() > most) text = text.substr(0, most) + "...";
    return text;
}

}  // namespace

PubSubWrapper::Parameters PubSubEvent::Attributes() const {
    PubSubWrapper::Parameters all = parameters;
    if (!context) return all;
    auto texts = [&](const PubSubEventContext::Texts& list) {
        for (const auto& [key, text] : list) all[key] = Platform::Value::From(text);
    };
    texts(context->head);
    all["date"] = Platform::Value::From(PubSubWrapper::UtcDateText(dateSeconds));
    texts(context->middle);
    all["session_play_time"] = Platform::Value::From(sessionPlayTime);
    all["total_play_time"] = Platform::Value::From(totalPlayTime);
    texts(context->tail);
    return all;
}

PubSubWrapper::State* PubSubWrapper::Live() {
    State* s = Engine::HostLocal<State>::Find();
    return s && s->made ? s : nullptr;
}

void PubSubWrapper::Init() {
    State& s = Engine::HostLocal<State>::Get();
    if (s.made) return;
    s.made = true;
    s.settingsAsset = Engine::Resources::Load<PubSubSettings>(PubSubSettings::ResourcePath);
    if (!s.settingsAsset) s.settingsAsset = Engine::Resources::CreateInstance<PubSubSettings>();
    s.settings().WarnAboutSecretFields();
    if (!s.settings().HasKey()) {
        s.warnedOff = true;
        Engine::Debug::LogWarning(
            "PubSubWrapper: no key file is configured, Telvantix events are not published.");
        return;
    }
    s._isInitializing = true;
    GetAccessToken();
}

bool PubSubWrapper::Enabled() {
    State* s = Live();
    return s && s->settings().HasKey();
}

bool PubSubWrapper::IsReady() {
    State* s = Live();
    if (!s || !s->settings().HasKey()) return false;
    if (!s->_isInitializing && !s->_isReady && Platform::Clock::UtcNowMs() >= s->nextAttemptMs) {
        s->_isInitializing = true;
        GetAccessToken();
    }
    return s->_isReady;
}

PubSubWrapper& PubSubWrapper::Instance() {
    if (!Live()) throw Platform::InvalidOperationException(NotInitialised);
    static PubSubWrapper instance;  // stateless: the state is the host's
    return instance;
}

int64_t PubSubWrapper::TokenExpiry() {
    State* s = Live();
    return s ? s->_tokenExpiracy : 0;
}

const PubSubSettings& PubSubWrapper::Settings() {
    Instance();
    return Live()->settings();
}

const std::string& PubSubWrapper::UtcDateText(int64_t seconds) {
    thread_local int64_t second = INT64_MIN;
    thread_local std::string text;
    if (seconds != second) {
        second = seconds;
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm utc{};
        gmtime_r(&t, &utc);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
        text = buffer;
    }
    return text;
}

namespace {

void AppendEventAttributes(std::string& out, const PubSubEvent& e) {
    out += "{\"attributes\":{\"name\":";
    AppendString(out, e.name);
    out += ",\"value\":\"";
    out += Platform::Format::Single(e.value, Platform::Culture::Invariant());
    out += '"';
    AppendAttributes(out, e.parameters, false);
    AppendContext(out, e);
    out += "}}";
}

constexpr std::string_view BodyStart = "{\"messages\":[";
constexpr std::string_view BodyEnd = "]}";

}  // namespace

std::string PubSubWrapper::EventsBody(const std::vector<PubSubEvent>& events) {
    std::string body;
    body.reserve(64 + events.size() * 640);
    body += BodyStart;
    for (size_t i = 0; i < events.size(); ++i) {
        if (i) body += ',';
        AppendEventAttributes(body, events[i]);
    }
    body += BodyEnd;
    return body;
}

std::string PubSubWrapper::PropertyBody(const Parameters& properties) {
    std::string body(BodyStart);
    body += PropertyMessage(properties).text;
    body += BodyEnd;
    return body;
}

PubSubMessage PubSubWrapper::EventMessage(const PubSubEvent& event) {
    PubSubMessage message;
    message.text.reserve(640);
    AppendEventAttributes(message.text, event);
    if (const Platform::Value* id = event.parameters.Find("id"))
        message.id = Services::ExternalServices::Analytics::ParameterText(*id);
    message.what = "the event '" + event.name + "'" + (message.id.empty() ? "" : " (id " + message.id + ")");
    return message;
}

PubSubMessage PubSubWrapper::PropertyMessage(const Parameters& properties) {
    PubSubMessage message;
    message.text = "{\"attributes\":{";
    AppendAttributes(message.text, properties, true);
    message.text += "}}";
    message.what = "the user-property record";
    return message;
}

Platform::Task<bool> PubSubWrapper::SendEvents(const std::vector<PubSubEvent>& events, bool flushing,
                                               std::optional<std::string> debugLogs,
                                               std::shared_ptr<PubSubSendResult> result) {
    Instance();
    State* s = Live();
    std::vector<PubSubMessage> messages;
    messages.reserve(events.size());
    for (const PubSubEvent& e : events) {
        PubSubMessage message = EventMessage(e);
        // Acknowledged already, by a request of this batch that went before a failure.
        if (!message.id.empty() && s->acknowledged.count(message.id)) continue;
        messages.push_back(std::move(message));
    }
    return Publish(EventTopicPath, std::move(messages), std::move(debugLogs), flushing, std::move(result));
}

Platform::Task<bool> PubSubWrapper::SetUserProperty(const Parameters& properties,
                                                    std::optional<std::string> debugLogs) {
    Instance();
    return Publish(PropertyTopicPath, {PropertyMessage(properties)}, std::move(debugLogs), false);
}

Platform::Task<bool> PubSubWrapper::Publish(std::string topicPath, std::vector<PubSubMessage> messages,
                                            std::optional<std::string> label, bool flushing,
                                            std::shared_ptr<PubSubSendResult> result) {
    Instance();
    if (!result) result = std::make_shared<PubSubSendResult>();
    if (!Live()->settings().HasKey()) return Platform::Task<>::FromResult(false);
    return PublishRequests(std::move(topicPath), std::move(messages), std::move(label), flushing,
                           std::move(result));
}

Platform::Task<bool> PubSubWrapper::PublishRequests(std::string topicPath,
                                                    std::vector<PubSubMessage> messages,
                                                    std::optional<std::string> label, bool flushing,
                                                    std::shared_ptr<PubSubSendResult> result) {
    State* s = Live();
    auto alive = s->alive;
    const std::string url = s->settings().pubSubEndpoint + topicPath;
    const bool logs = !flushing && label && !label->empty() && !messages.empty();
    if (logs) Engine::Debug::Log("PubSubWrapper: Sending " + *label);
    auto all = std::make_shared<const std::vector<PubSubMessage>>(std::move(messages));
    // Requests within the service's limits, each sent once the one before it is done.
    bool done = true;
    for (size_t first = 0; done && first < all->size();) {
        size_t last = first, bytes = BodyStart.size() + BodyEnd.size();
        while (last < all->size() && last - first < MaxMessagesPerRequest) {
            const size_t more = (*all)[last].text.size() + (last > first ? 1 : 0);
            if (last > first && bytes + more > MaxRequestBytes) break;
            bytes += more;
            ++last;
        }
        auto pushing = PushRange(all, first, last, url, flushing, result);
        done = co_await pushing && *alive;
        first = last;
    }
    result->sent = done;
    if (done && logs) Engine::Debug::Log("PubSubWrapper: Message containing " + *label + " was sent");
    co_return done;
}

Platform::Task<bool> PubSubWrapper::PushRange(std::shared_ptr<const std::vector<PubSubMessage>> messages,
                                              size_t first, size_t last, std::string url, bool flushing,
                                              std::shared_ptr<PubSubSendResult> result) {
    State* s = Live();
    if (!s) co_return false;
    auto alive = s->alive;
    const PubSubMessage& front = (*messages)[first];
    const size_t alone = BodyStart.size() + front.text.size() + BodyEnd.size();
    Pushed pushed;
    if (last - first == 1 && alone > MaxRequestBytes) {
        // No request can carry it.
        pushed.outcome = Outcome::Refused;
        pushed.answer = "the message alone is " + std::to_string(alone) + " bytes, above the " +
                        std::to_string(MaxRequestBytes) + " a request may carry";
    } else {
        auto preparing = PreparePushMessage(messages, first, last, url, flushing);
        pushed = co_await preparing;
        if (!*alive || !(s = Live())) co_return false;
    }
    switch (pushed.outcome) {
        case Outcome::Acknowledged:
            for (size_t i = first; i < last; ++i) s->Remember((*messages)[i].id);
            co_return true;
        case Outcome::Failed:
            co_return false;
        case Outcome::Refused:
            break;
    }
    if (last - first > 1) {
        // Halved, so that the messages the service takes still go.
        const size_t middle = first + (last - first) / 2;
        auto left = PushRange(messages, first, middle, url, flushing, result);
        if (!co_await left) co_return false;
        auto right = PushRange(messages, middle, last, url, flushing, result);
        co_return co_await right;
    }
    Engine::Debug::LogError("PushMessage failed : the service refused " + front.what + ": " + pushed.answer +
                            "; it is not sent again, the other messages go on.");
    s->Remember(front.id);
    result->refused.push_back({front, pushed.answer});
    co_return true;
}

Platform::Task<PubSubWrapper::Pushed> PubSubWrapper::PreparePushMessage(
    std::shared_ptr<const std::vector<PubSubMessage>> messages, size_t first, size_t last, std::string url,
    bool flushing) {
    State* s = Live();
    if (!s) co_return Pushed{};
    auto alive = s->alive;
    if (!s->_unaccessiblePrivateKeyError.empty()) {
        // The caller keeps the batch: it goes once a key can be read.
        Engine::Debug::LogError(s->_unaccessiblePrivateKeyError);
        s->_unaccessiblePrivateKeyError.clear();
        co_return Pushed{};
    }
    if (NowSeconds() + RenewBeforeSeconds >= s->_tokenExpiracy || s->_accessToken.empty()) {
        auto renewing = GetAccessToken();
        if (!co_await renewing) co_return Pushed{};
        if (!*alive || !Live()) co_return Pushed{};
    }
    std::string body(BodyStart);
    for (size_t i = first; i < last; ++i) {
        if (i > first) body += ',';
        body += (*messages)[i].text;
    }
    body += BodyEnd;
    auto pushing = PushMessage(std::move(body), std::move(url), flushing, last - first);
    co_return co_await pushing;
}

Platform::Task<PubSubWrapper::Pushed> PubSubWrapper::PushMessage(std::string body, std::string url, bool,
                                                                 size_t messages) {
    State* s = Live();
    if (!s) co_return Pushed{};
    auto alive = s->alive;
    bool renewed = false;
    for (;;) {
        auto headers = HttpClientManager::RequestHeaders();
        headers.SetAuthorization("Bearer", s->_accessToken);
        std::string failure;
        try {
            // Past the time-out the request is aborted, so it never goes out behind a retry.
            auto request = HttpClientManager::Instance().PostJsonAsync(url, body, &headers,
                                                                       s->settings().requestTimeoutMs);
            Response response = co_await request;
            if (!*alive || !(s = Live())) co_return Pushed{};
            const int status = response.StatusCode();
            if (status == 401 && !renewed) {
                // The token was refused: renew it and send once more.
                renewed = true;
                s->_isReady = false;
                auto renewing = GetAccessToken();
                if (!co_await renewing) co_return Pushed{};
                if (!*alive || !(s = Live())) co_return Pushed{};
                continue;
            }
            if (Acknowledged(response, messages)) co_return Pushed{Outcome::Acknowledged, {}};
            const std::string answer =
                std::to_string(status) + " " + Excerpt(response.Content().ReadAsString());
            if (RequestIsWrong(status)) co_return Pushed{Outcome::Refused, answer};
            failure = "the service answered " + answer + " without acknowledging " +
                      std::to_string(messages) + " messages";
            if (status == 401) s->_isReady = false;
        } catch (...) {
            failure = ErrorText(std::current_exception());
            if (!*alive || !(s = Live())) co_return Pushed{};
            s->_isReady = false;
            s->_isInitializing = false;
        }
        Engine::Debug::LogError("PushMessage failed : " + failure);
        co_return Pushed{};
    }
}

}  // namespace Pelnor::Cloud::Sdk::Google
