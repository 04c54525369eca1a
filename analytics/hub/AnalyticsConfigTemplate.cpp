/*
 * Registers the settings kinds with reflection, each under its full dotted name, which lets
 * AnalyticsProviderConfig compare entries by type and create a kind from its descriptor alone.
 * Every concrete kind names AnalyticsConfigTemplate as its base, so the four shared fields are
 * listed once, and a kind with an empty body adds none of its own.
 */
#include "analytics/hub/AnalyticsConfigTemplate.h"

#include "platform/reflection/Reflect.h"

// Adjacent string literals join, so the first concrete kind is registered as
// "Pelnor.Services.ExternalServices.Analytics.AdjustAnalyticsConfig".
#define ANALYTICS_NS "Pelnor.Services.ExternalServices.Analytics."
using namespace Pelnor::Services::ExternalServices::Analytics;

// The quoted field names are separate text: renaming a member in the header does not rename the
// field registered here.
REFLECT_TYPE(AnalyticsConfigTemplate, ANALYTICS_NS "AnalyticsConfigTemplate", Engine::Asset) {
    field("name", &Self::name);
    field("linkToMenu", &Self::linkToMenu);
    field("useForGamePlay", &Self::useForGamePlay);
    field("useForUA", &Self::useForUA);
}
REFLECT_TYPE(AdjustAnalyticsConfig, ANALYTICS_NS "AdjustAnalyticsConfig", AnalyticsConfigTemplate) {
    field("ForProduction", &Self::ForProduction);
    field("AdjustAppTokenIOS", &Self::AdjustAppTokenIOS);
    field("AdjustIAPEventTokenIOS", &Self::AdjustIAPEventTokenIOS);
    field("AdjustAppTokenAndroid", &Self::AdjustAppTokenAndroid);
    field("AdjustIAPEventTokenAndroid", &Self::AdjustIAPEventTokenAndroid);
}
REFLECT_TYPE(FacebookAnalyticsConfig, ANALYTICS_NS "FacebookAnalyticsConfig", AnalyticsConfigTemplate) {}
REFLECT_TYPE(GameAnalyticsConfig, ANALYTICS_NS "GameAnalyticsConfig", AnalyticsConfigTemplate) {}
REFLECT_TYPE(GoogleTelvantixConfig, ANALYTICS_NS "GoogleTelvantixConfig", AnalyticsConfigTemplate) {
    field("debugLogEvents", &Self::debugLogEvents);
}
REFLECT_TYPE(FirebaseAnalyticsConfig, ANALYTICS_NS "FirebaseAnalyticsConfig", AnalyticsConfigTemplate) {}
REFLECT_TYPE(TenjinAnalyticsConfig, ANALYTICS_NS "TenjinAnalyticsConfig", AnalyticsConfigTemplate) {}
REFLECT_TYPE(WebGLAnalyticsConfig, ANALYTICS_NS "WebGLAnalyticsConfig", AnalyticsConfigTemplate) {}
REFLECT_TYPE(EditorAnalyticsProviderConfiguration, ANALYTICS_NS "EditorAnalyticsProviderConfiguration",
             AnalyticsConfigTemplate) {}
