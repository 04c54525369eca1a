// The staff panel of the remote settings: each action drives the registered service (a run, a
// forced download, resetting its stored entries) or prints one piece of its state to the engine
// log. The in-game editor lists the actions as buttons; nothing else calls them. A scene
// component kept across stage loads.
//
//   host.Spawn("RemoteSettingsPanel").AddComponent<TestRemoteSettings>();
//
// Without a registered service an action does nothing but log a warning; an error of an awaited
// run is logged, not thrown. Main thread.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "platform/async/Task.h"

namespace Pelnor::ServicesManager {
class ServicesManager;
}

namespace Pelnor::RemoteSettings {

class PelnorRemoteSettings;

class TestRemoteSettings : public Engine::Behaviour {
public:
    void UpdateCache();
    void ForceAsFirstDl();
    void ResetDelay();
    void ResetETag();
    void ResetDataExist();
    void ResetAllPrefs();
    void GetUrl();
    void GetVersionNumber();
    void GetDelay();
    void GetDelayType();
    void DataDl();
    void Data();
    void GameData();
    void GetDelayRemoteValue();
    void LoadDataCache();
    void LoadAsset();
    void ResetDataCache();

protected:
    void Awake() override;
    void Start() override;

private:
    // The registered service (looked up again when it was missing or its registry is gone);
    // null, with a warning naming the action, when there is none.
    PelnorRemoteSettings* Service(const char* action);
    static Platform::Task<void> Await(Platform::Task<void> run, std::string action);

    PelnorRemoteSettings* _remoteSettings = nullptr;
    Engine::Ref<Pelnor::ServicesManager::ServicesManager> _registry;
};

}  // namespace Pelnor::RemoteSettings
