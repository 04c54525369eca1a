/*
 * The conversions read a record through the record layer and write its content through the
 * key-value layer under the same key. Each one reads before it writes, because in production a
 * record's store key is the plain key itself. A key without a usable record is logged and left as
 * it was.
 */
#include "services/cache/DataCache.h"

#include "foundation/logging/KernixLog.h"

namespace Pelnor::Services::DevTools::Cache {

using namespace Libs::JSON;
using Pelnor::Services::UI::ZenthicConsole::KernixLog;

void DataCache::DeleteDataCache() {
    // The predicate tells the key-value layer which store entries belong to the record layer and
    // must survive.
    DataCacheValues::DeleteDataCache(&DataCacheRecords::IsRecordEntry);
}

void DataCache::ResetForTests() {
    ResetValuesForTests();
    ResetRecordsForTests();
}

// ---- Conversions into the key-value layer ----------------------------------------------------

namespace {

// The record's "value", or none (logged) when the key holds no record with one.
std::optional<JSONNodePtr> RecordValue(std::string_view key) {
    // An expired record reads as null here too, so it is reported and not converted.
    JSONNodePtr value = DataCache::GetValue(key, nullptr, false, Cirrane::CurrentEnvironment());
    if (JSONNode::IsNullLike(value.get())) {
        KernixLog::LogWarning(KernixLog::LogSource::Kernix,
                              "DataCache: no record value to convert under \"" + std::string(key) + "\".");
        return std::nullopt;
    }
    return value;
}

}  // namespace

void DataCache::ConvertIntKey(std::string_view key) {
    if (auto value = RecordValue(key)) SetInt(key, (*value)->AsInt());
}

void DataCache::ConvertFloatKey(std::string_view key) {
    if (auto value = RecordValue(key)) SetFloat(key, (*value)->AsFloat());
}

void DataCache::ConvertLongKey(std::string_view key) {
    if (auto value = RecordValue(key)) SetLong(key, (*value)->AsLong());
}

void DataCache::ConvertStringKey(std::string_view key) {
    if (auto value = RecordValue(key)) SetString(key, (*value)->AsString());
}

void DataCache::ConvertBoolKey(std::string_view key) {
    if (auto value = RecordValue(key)) SetBool(key, (*value)->AsBool());
}

void DataCache::ConvertJSONKey(std::string_view key) {
    auto value = RecordValue(key);
    if (!value) return;
    // A list value [1,2] is stored as the text {"value":[1,2]}.
    SetString(key, "{\"value\":" + (*value)->ToString() + "}");
    // SetString went through the key-value layer with raw JSON text, so what the mirror holds for
    // this key is dropped after the write.
    ForgetMirrored(key);
}

void DataCache::ConvertListKey(std::string_view key) {
    ConvertJSONKey(key);
}
void DataCache::ConvertArrayKey(std::string_view key) {
    ConvertJSONKey(key);
}
void DataCache::ConvertSerializableTypeKey(std::string_view key) {
    ConvertJSONKey(key);
}

void DataCache::ConvertDictionaryKey(std::string_view key) {
    JSONObjectPtr object = GetJSONObject(key, false, Cirrane::CurrentEnvironment());
    if (object == nullptr) {
        KernixLog::LogWarning(KernixLog::LogSource::Kernix,
                              "DataCache: no record object to convert under \"" + std::string(key) + "\".");
        return;
    }
    JSONNodePtr inner = object["value"];
    // A map may sit under "value" or be the record's object itself; without an inner object, the
    // record's own members are the entries.
    if (!JSONNode::IsNullLike(inner.get()) && inner->IsObject()) object = inner.AsObject();
    std::string keys, values;
    for (const auto& [name, member] : *object) {
        if (!keys.empty()) {
            keys += ',';
            values += ',';
        }
        // Going through a node quotes and escapes the name, so a name holding a quote or comma
        // still gives valid JSON.
        keys += JSONNodePtr(name)->ToString();
        values += member->ToString();
    }
    // Names and values are parallel lists: {"a":1,"b":2} becomes
    // {"keys":["a","b"],"values":[1,2]}, and an empty object gives two empty lists.
    SetString(key, "{\"keys\":[" + keys + "],\"values\":[" + values + "]}");
    ForgetMirrored(key);
}

}  // namespace Pelnor::Services::DevTools::Cache
