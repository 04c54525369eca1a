// Where and as whom the cloud publisher posts: the settings asset "Analytics/PubSubSettings".
// Every address ships empty and the key file is unset, so a build publishes nothing until a user
// configures it. The key file and its password are secrets: their real values come from
// Platform::Secrets (asset "PubSubSettings"), never from a file under resources/. Main thread.
#pragma once
#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"

namespace Pelnor::Cloud::Sdk::Google {

class PubSubSettings : public Engine::Asset {
public:
    static inline const std::string ResourcePath = "Analytics/PubSubSettings";
    static inline const std::string SecretsAsset = "PubSubSettings";

    std::string serviceAccountEmail;  // the "iss" claim
    // The PKCS#12 key file: absolute, or relative to the streaming assets. Secret.
    std::string keyFile;
    std::string keyFilePassword;  // secret
    std::string pubSubEndpoint;   // scheme and host of the publish service
    std::string tokenEndpoint;    // the full token URL; also the "aud" claim
    std::string tokenScope;
    // A token request or a post not answered in this time fails.
    int32_t requestTimeoutMs = 30000;
    // The first wait after a failed token exchange; doubled at each failure up to the maximum.
    int32_t retryDelayMs = 1000;
    int32_t maxRetryDelayMs = 60000;

    // The key file and its password with the secrets applied.
    std::string KeyFile() const;
    std::string KeyFilePassword() const;
    bool HasKey() const { return !KeyFile().empty(); }
};

}  // namespace Pelnor::Cloud::Sdk::Google
