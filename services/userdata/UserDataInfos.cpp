/*
 * Keeps a single UserDataInfos in host-local state and, on its construction, stores the running
 * application version in the data cache unless one is already there. Whether that key was missing
 * is what sets IsFirstSession.
 */
#include "services/userdata/UserDataInfos.h"

#include <memory>

#include "engine/core/HostLocal.h"
#include "engine/core/Time.h"
#include "services/cache/DataCache.h"

namespace Pelnor::Services::MetaGame::UserDataInfos {

using DevTools::Cache::DataCache;

struct UserDataInfos::State : Engine::Object {
    std::unique_ptr<UserDataInfos> instance;
};

UserDataInfos::UserDataInfos() {
    SaveFirstVersionPlayed();
}

UserDataInfos& UserDataInfos::Instance() {
    auto& state = Engine::HostLocal<State>::Get();
    if (!state.instance) state.instance.reset(new UserDataInfos());
    return *state.instance;
}

void UserDataInfos::ForgetRun() {
    Engine::HostLocal<State>::Get().instance.reset();
}

void UserDataInfos::SaveFirstVersionPlayed() {
    if (DataCache::HasDataKey(FIRST_VERSION_PLAYED)) return;
    // Once the version is cached, an instance made after ForgetRun finds the key and leaves its
    // flag false.
    IsFirstSession = true;
    DataCache::CacheValue(FIRST_VERSION_PLAYED, Libs::JSON::JSONNodePtr(Engine::Application::version()), -1,
                          DevTools::Cache::TIME_UNIT::Milliseconds, false);
}

}  // namespace Pelnor::Services::MetaGame::UserDataInfos
