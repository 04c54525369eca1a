// Where and as whom the cloud publisher posts: the settings asset "Analytics/PubSubSettings".
// Every address ships empty, so a build publishes nothing until a user configures it. The key file
// and its password are secrets: they come only from Platform::Secrets (asset "PubSubSettings",
// fields "keyFile" and "keyFilePassword"); the same fields written into the asset are ignored,
// with a warning naming the field. Main thread.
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
    // Read only to be warned about: the secrets give the real values.
    std::string keyFile;
    std::string keyFilePassword;
    std::string pubSubEndpoint;  // scheme and host of the publish service, no path
    std::string tokenEndpoint;   // the full token URL; also the "aud" claim
    std::string tokenScope;
    // A token request or a post not answered in this time is aborted.
    int32_t requestTimeoutMs = 30000;
    // The first wait after a failed token exchange; doubled at each failure up to the maximum.
    int32_t retryDelayMs = 1000;
    int32_t maxRetryDelayMs = 60000;

    // The key file (absolute, or relative to the working folder) and its password, from the
    // secrets alone.
    std::string KeyFile() const;
    std::string KeyFilePassword() const;
    bool HasKey() const { return !KeyFile().empty(); }
    // The key file's path as it is opened: a relative one joined to the working folder.
    static std::string KeyFilePath(const std::string& keyFile);
    // One warning per secret field the asset sets, naming the field and never its value.
    void WarnAboutSecretFields() const;
};

}  // namespace Pelnor::Cloud::Sdk::Google
