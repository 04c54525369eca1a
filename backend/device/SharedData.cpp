/*
 * Keeps the calls of an encrypted shared store in place while the two storage functions at the end
 * do nothing: SaveDataAndroid discards its arguments and GetDataAndroid reads no file. SetString
 * and GetString still run their encryption and lookup steps around them, and Init only logs, once
 * per host.
 */
#include "backend/device/SharedData.h"

#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"
#include "foundation/crypto/PelnorEncryption.h"
#include "foundation/json/JSONString.h"
#include "platform/device/Device.h"

namespace Pelnor::Services::ExternalServices {

namespace {
struct SharedDataState : Engine::Object {
    bool alreadyInit = false;
};
}  // namespace

void SharedData::Init() {
    auto& state = Engine::HostLocal<SharedDataState>::Get();
    if (state.alreadyInit) return;
    state.alreadyInit = true;
    Engine::Debug::Log(DisabledLine);
}

bool SharedData::AlreadyInit() {
    // A host without the state counts as not initialised; asking does not create it.
    auto* state = Engine::HostLocal<SharedDataState>::Find();
    return state && state->alreadyInit;
}

void SharedData::SetString(const std::string& key, const std::string& value) {
    const std::string sealed = Kernix::Tools::Encryption::PelnorEncryption::Encrypt(std::string_view(value));
    SaveDataAndroid(Libs::JSON::JSONNodePtr(std::make_shared<Libs::JSON::JSONString>(sealed)), key);
}

std::optional<std::string> SharedData::GetString(const std::string& key) {
    const std::string stored = Libs::JSON::JSONNode::ToText(GetDataAndroid(key));
    // An empty text means that nothing is stored, and it is turned into none before Decrypt could
    // be given it.
    if (stored.empty()) return std::nullopt;
    return Kernix::Tools::Encryption::PelnorEncryption::Decrypt(std::string_view(stored));
}

bool SharedData::CanShareData() {
    return Platform::Device::Permissions::HasUserAuthorizedPermission(
        "android.permission.WRITE_EXTERNAL_STORAGE");
}

void SharedData::SaveDataAndroid(const Libs::JSON::JSONNodePtr& /*data*/, const std::string& /*key*/) {}

Libs::JSON::JSONNodePtr SharedData::GetDataAndroid(const std::string& /*key*/) {
    return Libs::JSON::JSONNodePtr(std::make_shared<Libs::JSON::JSONString>(""));
}

}  // namespace Pelnor::Services::ExternalServices
