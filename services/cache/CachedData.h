// One record of the data cache: a JSON array, when it was stored and how long it stays valid.
// Stored as {"data":[...],"lifetime":<ms, negative for ever>,"date":<ms since 1970 UTC>}.
//
//   CachedData record(array, 10 * 1000, DataCacheTime::GetTimeStamp());
//   if (record.IsValid()) use(record.GetJSONArray());
//
// A record, like any node tree, is used by one thread at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json/JSON.h"
#include "foundation/json/JSONBasedClass.h"
#include "foundation/json/JSONExtensions.h"

namespace Pelnor::Services::DevTools::Cache {

class CachedData : public Libs::JSON::JSONBasedClass {
public:
    using JSONNodePtr = Libs::JSON::JSONNodePtr;
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;
    using JSONArrayPtr = Libs::JSON::JSONArrayPtr;

    CachedData() = default;
    explicit CachedData(const JSONObjectPtr& json);  // Init(json)
    CachedData(JSONNodePtr data, int64_t lifetime, double date);

    const JSONNodePtr& Data() const { return data; }
    void SetData(JSONNodePtr value) { data = std::move(value); }
    // True while the array still holds the raw JSON read from storage (not yet records).
    bool FromCache() const { return fromCache; }
    void SetFromCache(bool value) { fromCache = value; }

    int64_t _lifetime = 0;
    double _date = 0;

    using JSONBasedClass::Init;
    // "data" (an object is wrapped in an array, a text is parsed), "lifetime", "date"; missing
    // members leave a record that is never valid. Throws on a "data" text that does not parse.
    void Init(const JSONObjectPtr& json) override;
    JSONObjectPtr ToJSON() const override;

    // Data present and (no expiry, or less than the lifetime since the date).
    bool IsValid() const;
    bool IsValid(JSONNodePtr& validData) const;
    JSONArrayPtr GetJSONArray() const;

    // The items as records of T: converted (each record replacing its item) while FromCache,
    // else the items that already are T. Empty when Data is not an array.
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> ConvertToList();
    // Item 0 as a T (converted once, then written back in its place); null when there is none.
    template <class T>
    std::shared_ptr<T> Extract(const std::optional<std::string>& id = std::nullopt);

private:
    JSONNodePtr data;
    bool fromCache = false;
};

// ---- Templates -------------------------------------------------------------------------------

template <class T>
std::optional<std::vector<std::shared_ptr<T>>> CachedData::ConvertToList() {
    JSONArrayPtr array = GetJSONArray();
    if (array == nullptr) return std::nullopt;
    std::optional<std::vector<std::shared_ptr<T>>> list;
    if (fromCache)
        list = Tools::Extensions::JSONExtensions::ConvertIntoList<T>(array);
    else
        list = Tools::Extensions::JSONExtensions::SetIntoList<T>(array);
    fromCache = false;
    return list;
}

template <class T>
std::shared_ptr<T> CachedData::Extract(const std::optional<std::string>& id) {
    JSONArrayPtr array = GetJSONArray();
    if (array == nullptr || array->Count() == 0) return nullptr;
    JSONNodePtr item = array[0];
    std::shared_ptr<T> record;
    if (fromCache)
        record =
            Tools::Extensions::JSONExtensions::ConvertInto<T>(item.AsObject(), id.value_or(std::string()));
    else
        record =
            std::dynamic_pointer_cast<T>(static_cast<const std::shared_ptr<Libs::JSON::JSONNode>&>(item));
    if (record) array[0] = JSONNodePtr(std::static_pointer_cast<Libs::JSON::JSONNode>(record));
    return record;
}

}  // namespace Pelnor::Services::DevTools::Cache
