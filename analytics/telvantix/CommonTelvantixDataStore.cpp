#include "analytics/telvantix/CommonTelvantixDataStore.h"

#include <utility>
#include <vector>

namespace Pelnor::Services::Analytics {

using namespace Libs::JSON;

namespace {

using TextField = std::string CommonTelvantixDataStore::*;
// The text fields with their keys, in the order ToJSON writes them (the count goes second).
const std::vector<std::pair<const char*, TextField>>& TextFields() {
    using S = CommonTelvantixDataStore;
    static const std::vector<std::pair<const char*, TextField>> fields = {
        {"user_id", &S::userId},
        {"app_slug", &S::appSlug},
        {"ab_test_name", &S::abTestName},
        {"ab_group_name", &S::abGroupName},
        {"idfa", &S::idfa},
        {"adid", &S::adid},
        {"country", &S::country},
        {"country_code", &S::countryCode},
        {"continent", &S::continent},
        {"region", &S::region},
        {"city", &S::city},
        {"gender", &S::gender},
        {"last_session_date", &S::lastSessionDate},
        {"current_session_date", &S::currentSessionDate},
        {"install_date", &S::installDate},
        {"install_version", &S::installVersion},
        {"device_model", &S::deviceModel},
    };
    return fields;
}

}  // namespace

void CommonTelvantixDataStore::Init(const JSONObjectPtr& json) {
    const bool empty = !json || JSONNode::IsNullLike(json.get());
    for (const auto& [key, field] : TextFields())
        this->*field = empty || !json->Has(key) ? std::string() : JSONNode::ToText(json[key].Resolve());
    nb_sessions = empty || !json->Has("nb_sessions") ? 0 : JSONNode::ToInt(json["nb_sessions"].Resolve());
}

JSONObjectPtr CommonTelvantixDataStore::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    bool first = true;
    for (const auto& [key, field] : TextFields()) {
        o->Add(key, JSONNodePtr(this->*field));
        if (first) o->Add("nb_sessions", JSONNodePtr(nb_sessions));
        first = false;
    }
    return o;
}

}  // namespace Pelnor::Services::Analytics
