// The internal-user (staff) gate: every staff-only feature asks IsPelnorer before it shows or
// starts anything. Staff mode is a switch of the build: off in the shipped build, where the answer
// is no for every account, and on in a staff build (configured with -DDUEL_STAFF_BUILD=ON), where
// it is yes for every account. No setting, file, environment value or stored key changes it; tests
// set the answer with SetAnswerForTests, which lives only as long as the host. Also tells how the application
// was installed, and puts up a warning object after the first stage when its settings asset enforces the
// check.
//
//   if (!PelnorerChecker::IsPelnorer("")) return;   // not staff: stay hidden
//
// Main thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Behaviour.h"

namespace Pelnor::Services::ExternalServices::PelnorerChecker {

// The settings asset "IsPelnorer/IsPelnorerSettings".
class IsPelnorerAsset : public Engine::Asset {
public:
    bool EnforceAndroid = false;
    // Game-service player ids of the studio's staff accounts (configuration data; nothing reads
    // it to decide the answer).
    std::vector<std::string> PelnorerGameAccounts;
};

// The template "IsPelnorer/IsPelnorerAndroidWarning": what the warning object shows.
class IsPelnorerWarningTemplate : public Engine::Asset {
public:
    std::string Title;
    std::string Message;
};

// The warning object made from the template; kept across stage loads.
class IsPelnorerWarning : public Engine::Behaviour {
public:
    std::string Title;
    std::string Message;
};

class PelnorerChecker {
public:
    enum class InstallSource : int32_t { Editor = -1, Debug = 0, Test = 1, Store = 2, Unknown = 9999 };

    static inline const std::string AndroidEnforceStatusKey = "IsPelnorerEnforcedAndroid";
    static inline const std::string SettingsPath = "IsPelnorer/IsPelnorerSettings";
    static inline const std::string WarningTemplatePath = "IsPelnorer/IsPelnorerAndroidWarning";

    // Whether the current user is staff: no in the shipped build, yes in a staff build, whatever
    // the id.
    static bool IsPelnorer(const std::string& GameAccountId);
    // Tests: the answer IsPelnorer gives while the current host lives; none goes back to the build's.
    static void SetAnswerForTests(std::optional<bool> answer);
    static void SetAnswerForTests(const char*) = delete;  // a text would pass as "true"

    // Debug when the check is enforced, else the platform's install mode.
    static InstallSource GetInstallSource();
    static bool IsEnforcedOnAndroid();
    // The staff account list of the settings asset.
    static const std::vector<std::string>& PelnorerGameAccounts();

    // Start hook after the first stage: the warning object, when the check is enforced and the
    // template exists.
    static void OnGameStartStatic();

private:
    static InstallSource GetSourceFromPlatform();
    static IsPelnorerAsset& Settings();
};

std::string ToString(PelnorerChecker::InstallSource source);

// Shows its object only to staff: decides once, when the object is made.
class IsPelnorerToggler : public Engine::Behaviour {
protected:
    void Awake() override;
};

}  // namespace Pelnor::Services::ExternalServices::PelnorerChecker
