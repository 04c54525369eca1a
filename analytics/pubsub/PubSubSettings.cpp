#include "analytics/pubsub/PubSubSettings.h"

#include "platform/core/Secrets.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::Cloud::Sdk::Google {

std::string PubSubSettings::KeyFile() const {
    return Platform::Secrets::Get(SecretsAsset, "keyFile", keyFile);
}

std::string PubSubSettings::KeyFilePassword() const {
    return Platform::Secrets::Get(SecretsAsset, "keyFilePassword", keyFilePassword);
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
