// The publisher's token exchange: the signed service-account token (its key file read once, on a
// worker), traded at the token endpoint for the access token the posts carry. Main thread only.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "analytics/pubsub/PubSubWrapper.h"
#include "analytics/pubsub/PubSubWrapperState.h"
#include "engine/log/Debug.h"
#include "foundation/json/JSON.h"
#include "platform/core/Clock.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Pkcs12Key.h"
#include "services/http/HttpClientManager.h"

namespace Pelnor::Cloud::Sdk::Google {

using Pelnor::HTTPClient::Manager::HttpClientManager;
using Response = HttpClientManager::Response;
using namespace Libs::JSON;
using detail::AppendString;
using detail::ErrorText;
using detail::NowSeconds;

namespace {

// Reads and opens the key file on a worker. A named type rather than a lambda made inside the
// coroutine: the compiler mishandles such captures.
struct KeyRead {
    std::shared_ptr<Platform::Pkcs12Key> key;
    std::string unreadable;  // why the file could not be read; empty when it was
};
struct KeyReader {
    std::string file;
    std::string password;
    KeyRead operator()() const {
        std::ifstream in(file, std::ios::binary);
        if (!in) return {nullptr, std::strerror(errno)};
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return {nullptr, "the read failed"};
        return {std::make_shared<Platform::Pkcs12Key>(Platform::Pkcs12Key::Load(bytes, password)), {}};
    }
};

}  // namespace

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
        // A relative path is taken from the working folder, as on the command line.
        const std::string file = PubSubSettings::KeyFilePath(s->settings().KeyFile());
        std::string password = s->settings().KeyFilePassword();
        // Only a missing or unreadable file counts as "no key"; a wrong password fails the
        // exchange with the key's own error.
        // Temporaries stay out of the co_await expressions: the compiler destroys them twice.
        auto reading = Platform::Task<>::Run(KeyReader{file, std::move(password)});
        KeyRead loaded = co_await reading;
        if (!*alive || !(s = Live())) co_return std::string();
        if (!loaded.key) {
            Engine::Debug::LogError("PubSubWrapper: the key file " + file +
                                    " cannot be read: " + loaded.unreadable);
            s->_unaccessiblePrivateKeyError =
                "Couldn't find the private key for the Telvantix PubSubWrapper, events won't be sent.";
            Engine::Debug::LogError(s->_unaccessiblePrivateKeyError);
            s->_tokenExpiracy = 0;
            co_return std::string();
        }
        s->certificate = std::move(loaded.key);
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
            auto request = HttpClientManager::Instance().PostAsync(s->settings().tokenEndpoint, form, nullptr,
                                                                   s->settings().requestTimeoutMs);
            Response response = co_await request;
            if (!*alive || !(s = Live())) co_return false;
            std::string token;
            if (response.IsSuccessStatusCode())
                if (auto answer = AccessTokenResponse::FromJSON(response.Content().ReadAsString()))
                    token = std::move(answer->access_token);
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

}  // namespace Pelnor::Cloud::Sdk::Google

std::optional<AccessTokenResponse> AccessTokenResponse::FromJSON(std::string_view text) {
    using namespace Pelnor::Libs::JSON;
    JSONNodePtr root = JSONNode::Parse(text);
    if (!root || !root->IsObject()) return std::nullopt;
    return AccessTokenResponse{JSONNode::ToText(root["access_token"].Resolve())};
}
