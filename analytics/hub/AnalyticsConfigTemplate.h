// One provider's entry in the analytics settings, and the settings kinds with the defaults their
// constructors set. An entry's name ties it to the provider of that name; its flags put the name
// in the gameplay and user-acquisition provider lists. Set in the settings asset; never written
// on the device. Main thread.
#pragma once
#include <string>

#include "engine/assets/Asset.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class AnalyticsConfigTemplate : public Engine::Asset {
public:
    const std::string& Name() const { return name; }
    const std::string& LinkToMenu() const { return linkToMenu; }
    bool UseForGamePlay() const { return useForGamePlay; }
    bool UseForUA() const { return useForUA; }

    std::string name;
    std::string linkToMenu;  // an editor menu of that SDK; no use at run time
    bool useForGamePlay = false;
    bool useForUA = false;

protected:
    AnalyticsConfigTemplate() = default;
    AnalyticsConfigTemplate(std::string entryName, bool gamePlay, bool ua, std::string menu = {})
        : name(std::move(entryName)), linkToMenu(std::move(menu)), useForGamePlay(gamePlay), useForUA(ua) {}
};

class AdjustAnalyticsConfig : public AnalyticsConfigTemplate {
public:
    AdjustAnalyticsConfig() : AnalyticsConfigTemplate("Adjust", false, false) {}
    bool ForProduction = false;  // sandbox when false
    std::string AdjustAppTokenIOS;
    std::string AdjustIAPEventTokenIOS;
    std::string AdjustAppTokenAndroid;
    std::string AdjustIAPEventTokenAndroid;
};

class FacebookAnalyticsConfig : public AnalyticsConfigTemplate {
public:
    FacebookAnalyticsConfig() : AnalyticsConfigTemplate("Facebook", true, false, "Facebook/Edit Settings") {}
};

class GameAnalyticsConfig : public AnalyticsConfigTemplate {
public:
    GameAnalyticsConfig()
        : AnalyticsConfigTemplate("GameAnalytics", true, false, "Window/GameAnalytics/Select Settings") {}
};

class GoogleTelvantixConfig : public AnalyticsConfigTemplate {
public:
    GoogleTelvantixConfig() : AnalyticsConfigTemplate("GoogleTelvantix", true, true) {}
    bool debugLogEvents = false;  // the client's diagnostic lines
};

class FirebaseAnalyticsConfig : public AnalyticsConfigTemplate {
public:
    FirebaseAnalyticsConfig() : AnalyticsConfigTemplate("Firebase", false, false) {}
};

class TenjinAnalyticsConfig : public AnalyticsConfigTemplate {
public:
    TenjinAnalyticsConfig() : AnalyticsConfigTemplate("Tenjin", false, false) {}
};

class WebGLAnalyticsConfig : public AnalyticsConfigTemplate {
public:
    WebGLAnalyticsConfig() : AnalyticsConfigTemplate("WebGL", false, false) {}
};

class EditorAnalyticsProviderConfiguration : public AnalyticsConfigTemplate {
public:
    EditorAnalyticsProviderConfiguration() : AnalyticsConfigTemplate("EditorProvider", false, false) {}
    void SetUA(bool value) { useForUA = value; }
    void SetGamePlay(bool value) { useForGamePlay = value; }
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
