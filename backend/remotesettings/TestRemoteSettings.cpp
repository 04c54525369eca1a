/*
 * Turns editor buttons into calls on the remote settings service. Each action first asks Service()
 * for the pointer, which is cached together with a reference to the registry that owns it, and
 * skips its work on null. The two actions that start a task hand it to Await(), which logs a
 * failure; the others call the service directly and most print the result.
 */
#include "backend/remotesettings/TestRemoteSettings.h"

#include "backend/remotesettings/PelnorRemoteSettings.h"
#include "engine/log/Debug.h"
#include "foundation/extensions/ExposeAttributes.h"
#include "platform/reflection/Reflect.h"
#include "services/registry/ServicesManager.h"

namespace Pelnor::RemoteSettings {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using Pelnor::ServicesManager::ServicesManager;

namespace {

std::string TextForm(const JSONNodePtr& node) {
    return JSONNode::ToText(node);
}

// Adapts a task with a bool result to the Task<void> that Await() takes. The result is dropped,
// but an exception still passes through to Await().
Platform::Task<void> Discard(Platform::Task<bool> run) {
    co_await run;
}

}  // namespace

void TestRemoteSettings::Awake() {
    Engine::DontDestroyOnLoad(sceneObject());
}

// An early lookup that stays silent when it finds nothing; Service() repeats it on the first
// action and gives the warning then.
void TestRemoteSettings::Start() {
    ServicesManager* registry = ServicesManager::Instance();
    if (registry && registry->IsInstantiated()) {
        _registry = registry;
        _remoteSettings = registry->GetService<PelnorRemoteSettings>();
    }
}

PelnorRemoteSettings* TestRemoteSettings::Service(const char* action) {
    // The service lives in its registry: once that is gone, so is the pointer.
    if (!_registry) _remoteSettings = nullptr;
    // Null covers a service never found as well as one dropped just above. A pointer that is still
    // set is returned without another lookup.
    if (!_remoteSettings) {
        ServicesManager* registry = ServicesManager::Instance();
        if (registry && registry->IsInstantiated()) {
            // The registry is remembered even if it has no such service yet; the pointer then
            // stays null, so the next action looks again.
            _registry = registry;
            _remoteSettings = registry->GetService<PelnorRemoteSettings>();
        }
    }
    if (!_remoteSettings)
        Engine::Debug::LogWarning(
            std::string("Remote Settings: the remote settings service is not registered: ") + action +
            " does nothing");
    return _remoteSettings;
}

// Callers drop the returned task, so an error has to be logged here or nobody would see it. Both
// parameters are taken by value because they must outlive the caller's statement while the run is
// suspended, and being static it needs no panel that is still alive.
Platform::Task<void> TestRemoteSettings::Await(Platform::Task<void> run, std::string action) {
    try {
        co_await run;
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Remote Settings: " + action + " failed: " + Platform::DescribeException(e));
    }
}

void TestRemoteSettings::UpdateCache() {
    // Only an exception leaves a trace in the log; a run that returns false ends as quietly as one
    // that returns true.
    if (auto* service = Service("UpdateCache")) (void)Await(Discard(service->UpdateCache()), "UpdateCache");
}

void TestRemoteSettings::ForceAsFirstDl() {
    if (auto* service = Service("ForceAsFirstDl")) (void)Await(service->ForceNewDl(), "ForceAsFirstDl");
}

// From here down the service is called directly, outside Await(), so an exception from it leaves
// the action.
void TestRemoteSettings::ResetDelay() {
    if (auto* service = Service("ResetDelay")) service->UpdateDelayToFalse();
}

void TestRemoteSettings::ResetETag() {
    if (auto* service = Service("ResetETag")) service->ResetETag();
}

void TestRemoteSettings::ResetDataExist() {
    if (auto* service = Service("ResetDataExist")) service->ResetDataExist();
}

void TestRemoteSettings::ResetAllPrefs() {
    if (auto* service = Service("ResetAllPrefs")) service->ResetAll();
}

void TestRemoteSettings::GetUrl() {
    if (auto* service = Service("GetUrl")) Engine::Debug::Log("Remote Settings: url: " + service->GetUrl());
}

void TestRemoteSettings::GetVersionNumber() {
    if (auto* service = Service("GetVersionNumber"))
        Engine::Debug::Log("Remote Settings: version number: " + service->GetVersionNumber());
}

// Prints what LoadDelay() returns; the service's own GetDelay() is behind the GetDelayRemoteValue
// button.
void TestRemoteSettings::GetDelay() {
    if (auto* service = Service("GetDelay"))
        Engine::Debug::Log("Remote Settings: delay: " + std::to_string(service->LoadDelay()));
}

void TestRemoteSettings::GetDelayType() {
    if (auto* service = Service("GetDelayType"))
        Engine::Debug::Log("Remote Settings: delayType: " + ToString(service->LoadDelayType()));
}

void TestRemoteSettings::DataDl() {
    // The label in the log differs from the call: the text comes from GetDataDl().
    if (auto* service = Service("DataDl"))
        Engine::Debug::Log("Remote Settings: GetDataDownloaded(): " + TextForm(service->GetDataDl()));
}

void TestRemoteSettings::Data() {
    if (auto* service = Service("Data"))
        Engine::Debug::Log("Remote Settings: GetData(): " + TextForm(service->GetData()));
}

void TestRemoteSettings::GameData() {
    if (auto* service = Service("GameData"))
        Engine::Debug::Log("Remote Settings: GetGameData(): " + TextForm(service->GetGameData()));
}

void TestRemoteSettings::GetDelayRemoteValue() {
    // The result is made into a node first so that the node's ToString() can write it, whereas the
    // other JSON actions go through TextForm().
    if (auto* service = Service("GetDelayRemoteValue"))
        Engine::Debug::Log("Remote Settings: GetDelay(): " + JSONNodePtr(service->GetDelay())->ToString());
}

void TestRemoteSettings::LoadDataCache() {
    if (auto* service = Service("LoadDataCache"))
        Engine::Debug::Log("Remote Settings: LoadDataCache: " + TextForm(service->LoadDataCache()));
}

void TestRemoteSettings::LoadAsset() {
    if (auto* service = Service("LoadAsset")) {
        RemoteSettingsAsset* asset = service->LoadAsset();
        // Shows only the asset's data text, not dataDl. A null asset and an asset with empty data
        // both leave nothing after the label.
        Engine::Debug::Log("Remote Settings: LoadAsset: " + (asset ? asset->data : std::string()));
    }
}

void TestRemoteSettings::ResetDataCache() {
    if (auto* service = Service("ResetDataCache")) {
        service->SaveDataCache("");
        // Written once the save call has returned, so the line does not appear if that call
        // throws.
        Engine::Debug::Log("Remote Settings: Reset DataCache");
    }
}

}  // namespace Pelnor::RemoteSettings

namespace {
// Every action is a button in the editor's "RemoteSettings" group.
Pelnor::InGame::Editor::ExposeMethodAttribute Button() {
    // Builds a new marker for each registration, so all the buttons share one group name set in a
    // single place.
    Pelnor::InGame::Editor::ExposeMethodAttribute marker;
    marker.GroupName = "RemoteSettings";
    return marker;
}
}  // namespace

REFLECT_TYPE(Pelnor::RemoteSettings::TestRemoteSettings, "Pelnor.RemoteSettings.TestRemoteSettings",
             Engine::Behaviour) {
    attribute(Pelnor::InGame::Editor::ExposeClassAttribute{});
    // The string is the reflected name and the member pointer the action it runs. A new action
    // needs its own line here with Button(), since declaring the method in the class does not
    // register it.
    method("UpdateCache", &Self::UpdateCache).attribute(Button());
    method("ForceAsFirstDl", &Self::ForceAsFirstDl).attribute(Button());
    method("ResetDelay", &Self::ResetDelay).attribute(Button());
    method("ResetETag", &Self::ResetETag).attribute(Button());
    method("ResetDataExist", &Self::ResetDataExist).attribute(Button());
    method("ResetAllPrefs", &Self::ResetAllPrefs).attribute(Button());
    method("GetUrl", &Self::GetUrl).attribute(Button());
    method("GetVersionNumber", &Self::GetVersionNumber).attribute(Button());
    method("GetDelay", &Self::GetDelay).attribute(Button());
    method("GetDelayType", &Self::GetDelayType).attribute(Button());
    method("DataDl", &Self::DataDl).attribute(Button());
    method("Data", &Self::Data).attribute(Button());
    method("GameData", &Self::GameData).attribute(Button());
    method("GetDelayRemoteValue", &Self::GetDelayRemoteValue).attribute(Button());
    method("LoadDataCache", &Self::LoadDataCache).attribute(Button());
    method("LoadAsset", &Self::LoadAsset).attribute(Button());
    method("ResetDataCache", &Self::ResetDataCache).attribute(Button());
}
