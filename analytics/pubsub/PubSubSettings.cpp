#include "analytics/pubsub/PubSubSettings.h"

#include <filesystem>

#include "engine/log/Debug.h"
#include "platform/core/Secrets.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::Cloud::Sdk::Google {

std::string PubSubSettings::KeyFile() const {
    return Platform::Secrets::Get(SecretsAsset, "keyFile");
}

std::string PubSubSettings::KeyFilePassword() const {
    return Platform::Secrets::Get(SecretsAsset, "keyFilePassword");
}

std::string PubSubSettings::KeyFilePath(const std::string& keyFile) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(keyFile, error);
    return error ? keyFile : path.lexically_normal().string();
}

void PubSubSettings::WarnAboutSecretFields() const {
    for (const auto& [field, value] :
         {std::pair{"keyFile", &keyFile}, {"keyFilePassword", &keyFilePassword}}) {
        if (value->empty()) continue;
        Engine::Debug::LogWarning("PubSubSettings: the field '" + std::string(field) + "' of " +
                                  ResourcePath + " is a secret and is ignored; set it through " +
                                  Platform::Secrets::VariableName(SecretsAsset, field) +
                                  " or the secrets file (\"" + SecretsAsset + "\": {\"" + field +
                                  "\": ...}).");
    }
}

}  // namespace Pelnor::Cloud::Sdk::Google

using Pelnor::Cloud::Sdk::Google::PubSubSettings;

REFLECT_TYPE(PubSubSettings, "Pelnor.Cloud.Sdk.Google.PubSubSettings", Engine::Asset) {
    field("serviceAccountEmail", &Self::serviceAccountEmail);
    field("keyFile", &Self::keyFile);
    field("keyFilePassword", &Self::keyFilePassword);
    field("pubSubEndpoint", &Self::pubSubEndpoint);
    field("tokenEndpoint", &Self::tokenEndpoint);
    field("tokenScope", &Self::tokenScope);
    field("requestTimeoutMs", &Self::requestTimeoutMs);
    field("retryDelayMs", &Self::retryDelayMs);
    field("maxRetryDelayMs", &Self::maxRetryDelayMs);
}
