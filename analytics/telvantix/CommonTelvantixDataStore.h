// The user record every event client shares: who the user is, where, since when and in which
// A/B group. Kept in the data cache under "CommonTelvantixDataStore"; written keys in the fixed
// order of ToJSON, empty texts left out.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/json/JSONBasedClass.h"

namespace Pelnor::Services::Analytics {

class CommonTelvantixDataStore : public Libs::JSON::JSONBasedClass {
public:
    std::string userId;
    std::string appSlug;
    std::string abTestName;   // empty: none
    std::string abGroupName;  // empty: none
    int32_t nb_sessions = 0;
    std::string idfa;
    std::string adid;
    std::string country;
    std::string countryCode;
    std::string continent;
    std::string region;
    std::string city;
    std::string gender;
    std::string lastSessionDate;
    std::string currentSessionDate;
    std::string installDate;
    std::string installVersion;
    std::string deviceModel;

    using JSONBasedClass::Init;
    // Missing texts read as empty and a missing count as 0; a null-like JSON leaves all empty.
    void Init(const Libs::JSON::JSONObjectPtr& json) override;
    Libs::JSON::JSONObjectPtr ToJSON() const override;
};

}  // namespace Pelnor::Services::Analytics
