#include "analytics/pubsub/PubSubWrapper.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/Resources.h"
#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"
#include "foundation/json/JSON.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Pkcs12Key.h"
#include "services/http/HttpClientManager.h"

namespace Pelnor::Cloud::Sdk::Google {

using Pelnor::HTTPClient::Manager::HttpClientManager;
using Response = HttpClientManager::Response;
using namespace Libs::JSON;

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
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~State() { *alive = false; }
};

namespace {

int64_t NowSeconds() {
    return Platform::Clock::UtcNowMs() / 1000;
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    AppendEscaped(out, text);
    out += '"';
}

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

// The queued client bounds each send; this bounds the wait too, so a request stuck behind others
// in the queue cannot keep its caller waiting for ever.
Platform::Task<Response> Bounded(Platform::Task<Response> request, int64_t timeoutMs) {
    Platform::CancellationTokenSource cancel;
    auto delay = Platform::Task<>::Delay(std::max<int64_t>(timeoutMs, 1), cancel.Token());
    auto any = Platform::Task<>::WhenAny(request, delay);
    auto first = co_await any;
    if (first == Platform::Task<>(delay)) throw Platform::TimeoutException("The request timed out.");
    cancel.Cancel();
    co_return co_await request;
}

std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::Exception& e) {
        return std::string(e.TypeName()) + ": " + e.what();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Reads and opens the key file on a worker. A named type rather than a lambda made inside the
// coroutine: the compiler mishandles such captures.
struct KeyReader {
    std::string file;
    std::string password;
    std::shared_ptr<Platform::Pkcs12Key> operator()() const {
        std::ifstream in(file, std::ios::binary);
        if (!in) return nullptr;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return nullptr;
        return std::make_shared<Platform::Pkcs12Key>(Platform::Pkcs12Key::Load(bytes, password));
    }
};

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

std::string PubSubWrapper::Base64Url(std::string_view bytes) {
    std::string text = Platform::Base64::Encode(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

std::string PubSubWrapper::MakeJwt(const Platform::Pkcs12Key& key, const PubSubSettings& settings,
                                   int64_t iat) {
    std::string claims = "{\"iss\":";
    AppendString(claims, settings.serviceAccountEmail);
    claims += ",\"scope\":";
    AppendString(claims, settings.tokenScope);
    claims += ",\"aud\":";
    AppendString(claims, settings.tokenEndpoint);
    claims +=
        ",\"iat\":" + std::to_string(iat) + ",\"exp\":" + std::to_string(iat + TokenLifetimeSeconds) + "}";
    std::string token = Base64Url(R"({"typ":"JWT","alg":"RS256"})") + "." + Base64Url(claims);
    std::vector<uint8_t> signature = key.SignSha256(std::string_view(token));
    return token + "." +
           Base64Url(std::string_view(reinterpret_cast<const char*>(signature.data()), signature.size()));
}

Platform::Task<std::string> PubSubWrapper::GetJwt(std::shared_ptr<bool> alive) {
    State* s = Live();
    if (!s) co_return std::string();
    if (!s->certificate) {
        std::filesystem::path file = s->settings().KeyFile();
        if (file.is_relative()) file = Engine::Resources::StreamingAssetsPath() / file;
        std::string password = s->settings().KeyFilePassword();
        // Only a missing or unreadable file counts as "no key"; a wrong password fails the
        // exchange with the key's own error.
        // Temporaries stay out of the co_await expressions: the compiler destroys them twice.
        auto reading = Platform::Task<>::Run(KeyReader{file.string(), std::move(password)});
        auto loaded = co_await reading;
        if (!*alive || !(s = Live())) co_return std::string();
        if (!loaded) {
            s->_unaccessiblePrivateKeyError =
                "Couldn't find the private key for the Telvantix PubSubWrapper, events won't be sent.";
            Engine::Debug::LogError(s->_unaccessiblePrivateKeyError);
            s->_tokenExpiracy = 0;
            co_return std::string();
        }
        s->certificate = std::move(loaded);
    }
    const int64_t iat = NowSeconds();
    s->_tokenExpiracy = iat + TokenLifetimeSeconds;
    co_return MakeJwt(*s->certificate, s->settings(), iat);
}

Platform::Task<bool> PubSubWrapper::GetAccessToken() {
    State* s = Live();
    if (!s) co_return false;
    auto alive = s->alive;
    if (!s->exchange || s->exchange->IsCompleted()) {
        s->_isInitializing = true;
        s->exchange = Exchange(alive);
    }
    auto running = *s->exchange;
    co_return co_await running;
}

Platform::Task<bool> PubSubWrapper::Exchange(std::shared_ptr<bool> alive) {
    bool ok = false;
    std::string failure;
    try {
        std::string jwt = co_await GetJwt(alive);
        if (!*alive) co_return false;
        if (!jwt.empty()) {
            State* s = Live();
            Platform::FormUrlEncodedContent form(
                {{"grant_type", "urn:ietf:params:oauth:grant-type:jwt-bearer"}, {"assertion", jwt}});
            auto request = Bounded(HttpClientManager::Instance().PostAsync(s->settings().tokenEndpoint, form),
                                   s->settings().requestTimeoutMs);
            Response response = co_await request;
            if (!*alive || !(s = Live())) co_return false;
            std::string token;
            if (response.IsSuccessStatusCode()) {
                JSONNodePtr root = JSONNode::Parse(response.Content().ReadAsString());
                if (root && root->IsObject()) token = JSONNode::ToText(root["access_token"].Resolve());
            }
            if (token.empty())
                failure = "the token endpoint answered " + std::to_string(response.StatusCode()) +
                          " without an access token";
            else {
                s->_accessToken = std::move(token);
                ok = true;
            }
        }
    } catch (...) {
        failure = ErrorText(std::current_exception());
    }
    if (!*alive) co_return false;
    State* s = Live();
    if (!s) co_return false;
    if (!failure.empty()) Engine::Debug::LogError("GetAccessToken failed : " + failure);
    s->_isReady = ok;
    s->_isInitializing = false;
    if (ok) {
        s->failures = 0;
        s->nextAttemptMs = 0;
    } else {
        s->_accessToken.clear();
        const int shift = std::min(s->failures, 16);
        ++s->failures;
        const int64_t wait =
            std::min<int64_t>(int64_t{s->settings().retryDelayMs} << shift, s->settings().maxRetryDelayMs);
        s->nextAttemptMs = Platform::Clock::UtcNowMs() + wait;
    }
    co_return ok;
}

std::string PubSubWrapper::EventsBody(const std::vector<PubSubEvent>& events) {
    std::string body;
    body.reserve(64 + events.size() * 640);
    body += "{\"messages\":[";
    for (size_t i = 0; i < events.size(); ++i) {
        const PubSubEvent& e = events[i];
        if (i) body += ',';
        body += "{\"attributes\":{\"name\":";
        AppendString(body, e.name);
        body += ",\"value\":\"";
        body += Platform::Format::Single(e.value, Platform::Culture::Invariant());
        body += '"';
        AppendAttributes(body, e.parameters, false);
        AppendContext(body, e);
        body += "}}";
    }
    body += "]}";
    return body;
}

std::string PubSubWrapper::PropertyBody(const Parameters& properties) {
    std::string body = "{\"messages\":[{\"attributes\":{";
    AppendAttributes(body, properties, true);
    body += "}}]}";
    return body;
}

Platform::Task<bool> PubSubWrapper::SendEvents(const std::vector<PubSubEvent>& events, bool flushing,
                                               std::optional<std::string> debugLogs) {
    Instance();
    if (events.empty()) return Platform::Task<>::FromResult(true);
    return PreparePushMessage(EventsBody(events), EventTopicPath, std::move(debugLogs), flushing,
                              events.size());
}

Platform::Task<bool> PubSubWrapper::SetUserProperty(const Parameters& properties,
                                                    std::optional<std::string> debugLogs) {
    Instance();
    return PreparePushMessage(PropertyBody(properties), PropertyTopicPath, std::move(debugLogs), false, 1);
}

Platform::Task<bool> PubSubWrapper::PreparePushMessage(std::string body, std::string topicPath,
                                                       std::optional<std::string> label, bool flushing,
                                                       size_t messages) {
    State* s = Live();
    if (!s || !s->settings().HasKey()) co_return false;
    auto alive = s->alive;
    if (!s->_unaccessiblePrivateKeyError.empty()) {
        // The caller keeps the batch: it goes once a key can be read.
        Engine::Debug::LogError(s->_unaccessiblePrivateKeyError);
        s->_unaccessiblePrivateKeyError.clear();
        co_return false;
    }
    if (NowSeconds() + RenewBeforeSeconds >= s->_tokenExpiracy || s->_accessToken.empty()) {
        if (!co_await GetAccessToken()) co_return false;
        if (!*alive || !(s = Live())) co_return false;
    }
    const std::string url = s->settings().pubSubEndpoint + topicPath;
    const bool logs = !flushing && label && !label->empty();
    if (logs) Engine::Debug::Log("PubSubWrapper: Sending " + *label);
    bool renewed = false;
    for (;;) {
        auto headers = HttpClientManager::RequestHeaders();
        headers.SetAuthorization("Bearer", s->_accessToken);
        std::string failure;
        try {
            auto request = Bounded(HttpClientManager::Instance().PostJsonAsync(url, body, &headers),
                                   s->settings().requestTimeoutMs);
            Response response = co_await request;
            if (!*alive || !(s = Live())) co_return false;
            if (response.StatusCode() == 401 && !renewed) {
                // The token was refused: renew it and send once more.
                renewed = true;
                s->_isReady = false;
                if (!co_await GetAccessToken()) co_return false;
                if (!*alive || !(s = Live())) co_return false;
                continue;
            }
            if (Acknowledged(response, messages)) {
                if (logs) Engine::Debug::Log("PubSubWrapper: Message containing " + *label + " was sent");
                co_return true;
            }
            failure = "the service answered " + std::to_string(response.StatusCode()) +
                      " without acknowledging " + std::to_string(messages) + " messages";
            if (response.StatusCode() == 401) s->_isReady = false;
        } catch (...) {
            failure = ErrorText(std::current_exception());
            if (!*alive || !(s = Live())) co_return false;
            s->_isReady = false;
            s->_isInitializing = false;
        }
        Engine::Debug::LogError("PushMessage failed : " + failure);
        co_return false;
    }
}

}  // namespace Pelnor::Cloud::Sdk::Google
