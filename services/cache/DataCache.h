// The SDK's one door to on-device storage, over the engine's preference store. One static facade
// over two layers that share the store:
// - the key-value layer (services/cache/DataCacheValues.h): typed values under plain keys, their
//   key list and temporary variants; main thread only;
// - the record layer (services/cache/DataCacheRecords.h): JSON records with a lifetime under
//   environment-dependent keys; any thread.
// Here they meet: the time stamps both use, a reset that knows which entries are records, the
// conversions of records into plain values, and the test reset.
//
//   DataCache::SetBool("fighter_3_picked", true);
//   DataCache::CacheValue("best", 12, 1, TIME_UNIT::Days);
//   DataCache::Save();
#pragma once
#include <string_view>

#include "services/cache/DataCacheRecords.h"
#include "services/cache/DataCacheTime.h"
#include "services/cache/DataCacheValues.h"

namespace Pelnor::Services::DevTools::Cache {

class DataCache : public DataCacheTime, public DataCacheValues, public DataCacheRecords {
public:
    // Both layers read maps: DataCache::GetDictionary<K, V>(key) from the key-value layer,
    // DataCache::GetDictionary<T>(key) from the records.
    using DataCacheRecords::GetDictionary;
    using DataCacheValues::GetDictionary;

    // Deletes every listed key, the key list and the mirror, then flushes. Stored values the list
    // misses go too: every entry that is neither a record nor a logout list. Records are untouched.
    static void DeleteDataCache();

    // Migration aids: move a record's "value" into the key-value layer under the same key.
    static void ConvertIntKey(std::string_view key);
    static void ConvertFloatKey(std::string_view key);
    static void ConvertLongKey(std::string_view key);
    static void ConvertStringKey(std::string_view key);
    static void ConvertBoolKey(std::string_view key);
    static void ConvertDictionaryKey(std::string_view key);
    static void ConvertListKey(std::string_view key);
    static void ConvertArrayKey(std::string_view key);
    static void ConvertSerializableTypeKey(std::string_view key);

    // Tests only: the cache forgets what it holds in memory, as at a new start over the same store
    // file within the current host (a new host starts clean by itself).
    static void ResetForTests();

private:
    static void ConvertJSONKey(std::string_view key);
};

}  // namespace Pelnor::Services::DevTools::Cache
