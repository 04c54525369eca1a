// A store of encrypted strings meant to be shared between the studio's applications through a
// file on external storage. Switched off in this build, so that no permission prompt is shown:
// SetString encrypts and drops the value, GetString finds nothing. Main thread.
//
//   SharedData::Init();                  // logs once why nothing is shared
//   SharedData::GetString("token");      // none
#pragma once
#include <optional>
#include <string>

#include "foundation/json/JSON.h"

namespace Pelnor::Services::ExternalServices {

class SharedData {
public:
    static inline const std::string prefix = "SharedData_";
    static inline const std::string AndroidFileName = "/Android/data/SharedData.plnr";
    static inline const std::string DisabledLine =
        "Shared data won't work since we want to avoid to display a popup to the users";

    // The first call (per host) logs DisabledLine; later calls do nothing.
    static void Init();
    static bool AlreadyInit();
    // Encrypts `value` (an encryption failure is logged and raised) and stores nothing.
    static void SetString(const std::string& key, const std::string& value);
    // The decrypted value, or none (always, here).
    static std::optional<std::string> GetString(const std::string& key);
    // Whether the user granted writing to external storage.
    static bool CanShareData();

private:
    static void SaveDataAndroid(const Libs::JSON::JSONNodePtr& data, const std::string& key);
    static Libs::JSON::JSONNodePtr GetDataAndroid(const std::string& key);
};

}  // namespace Pelnor::Services::ExternalServices
