// Whether this is the player's first session, and the application version it was played with,
// recorded once ever under "FIRST_VERSION_PLAYED_BY_USER". Main thread; one instance per run.
//
//   if (UserDataInfos::Instance().IsFirstSession) ShowWelcome();
#pragma once
#include <string>

namespace Pelnor::Services::MetaGame::UserDataInfos {

class UserDataInfos {
public:
    static inline const std::string FIRST_VERSION_PLAYED = "FIRST_VERSION_PLAYED_BY_USER";

    bool IsFirstSession = false;

    // Made on first use, which records the first version when none is recorded yet.
    static UserDataInfos& Instance();
    void SaveFirstVersionPlayed();

private:
    friend struct UserDataInfosTestAccess;
    struct State;
    // Forgets the instance, as at the start of a run.
    static void ForgetRun();
    UserDataInfos();
};

}  // namespace Pelnor::Services::MetaGame::UserDataInfos
