/*
 * A record is built from fresh data or from its stored JSON, and Init brings the stored forms of
 * "data" to one shape. IsValid then weighs lifetime against the current time stamp at each call,
 * so a record expires without being touched.
 */
#include "services/cache/CachedData.h"

#include "services/cache/DataCacheTime.h"

namespace Pelnor::Services::DevTools::Cache {

using namespace Libs::JSON;

CachedData::CachedData(const JSONObjectPtr& json) {
    Init(json);
}

CachedData::CachedData(JSONNodePtr data, int64_t lifetime, double date)
    : _lifetime(lifetime), _date(date), data(std::move(data)) {}

void CachedData::Init(const JSONObjectPtr& json) {
    if (json == nullptr) throw Platform::ArgumentNullException("json");
    // Null-safe reads: a missing member must not be inserted into the stored text's tree.
    data = json["data"];
    _lifetime = JSONNode::ToLong(json["lifetime"]);
    _date = JSONNode::ToDouble(json["date"]);
    fromCache = true;
    if (JSONNode::IsNullLike(data.get())) {
        data = nullptr;
        // With data null, IsValid is false whatever the lifetime.
        return;
    }
    if (data->IsObject()) {
        // An object {"a":1} becomes [{"a":1}], so readers deal with arrays only.
        JSONArrayPtr wrapped(std::make_shared<JSONArray>());
        wrapped->Add(data);
        data = wrapped;
    } else if (!data->IsArray()) {
        data = JSONNode::Parse(data->AsString());
    }
}

JSONObjectPtr CachedData::ToJSON() const {
    JSONObjectPtr json(std::make_shared<JSONObject>());
    json->Add("data", data);
    json->Add("lifetime", JSONNodePtr(_lifetime));
    json->Add("date", JSONNodePtr(_date));
    return json;
}

bool CachedData::IsValid() const {
    if (JSONNode::IsNullLike(data.get())) return false;
    if (_lifetime < 0) return true;
    // A record dated 5000 with lifetime 10000 is valid at 14999 and expired at 15000.
    return static_cast<double>(DataCacheTime::GetTimeStamp()) - _date < static_cast<double>(_lifetime);
}

bool CachedData::IsValid(JSONNodePtr& validData) const {
    const bool valid = IsValid();
    validData = valid ? data : nullptr;
    return valid;
}

JSONArrayPtr CachedData::GetJSONArray() const {
    if (data == nullptr || !data->IsArray()) return nullptr;
    // The result shares the record's tree: changing it changes the record.
    return std::static_pointer_cast<JSONArray>(static_cast<const std::shared_ptr<JSONNode>&>(data));
}

}  // namespace Pelnor::Services::DevTools::Cache
