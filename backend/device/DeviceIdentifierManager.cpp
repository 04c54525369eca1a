/*
 * Keeps one manager per host-local state, made on first use, and passes its set-up and its storage
 * question on to SharedData.
 */
#include "backend/device/DeviceIdentifierManager.h"

#include "backend/device/SharedData.h"
#include "engine/core/HostLocal.h"

namespace Pelnor::Services::ExternalServices {

namespace {
struct DeviceIdentifierState : Engine::Object {
    std::unique_ptr<DeviceIdentifierManager> instance;
};
}  // namespace

DeviceIdentifierManager& DeviceIdentifierManager::Instance() {
    auto& state = Engine::HostLocal<DeviceIdentifierState>::Get();
    if (!state.instance) {
        state.instance.reset(new DeviceIdentifierManager());
        // Runs only when the object has just been made, so later calls do not repeat the set-up.
        state.instance->Init();
    }
    return *state.instance;
}

void DeviceIdentifierManager::Init() {
    SharedData::Init();
}

bool DeviceIdentifierManager::CanUseLocalStorage() const {
    return SharedData::CanShareData();
}

}  // namespace Pelnor::Services::ExternalServices
