// The SDK's text-to-text store built into the application (data files, translations and image
// records, keyed by path or id), read from the settings asset "KernixStaticData". Set and Remove
// change the copy in memory only, for the rest of the run. Main thread.
//
//   {"data": {"keys": ["Texts/title"], "values": ["Duel"]}}    // resources/KernixStaticData.json
//   KernixStaticData::Instance()->Get("Texts/title", "");       // "Duel"
#pragma once
#include <string>

#include "foundation/json/JSONNode.h"
#include "foundation/singletons/AssetSingleton.h"
#include "foundation/singletons/Dictionaries.h"

namespace Pelnor::Tools::KernixData {

class KernixStaticData : public AssetSingleton<KernixStaticData> {
public:
    Kernix::Tools::Dictionaries::StringStringDictionary data;  // asset data

    // The stored text, or `defaultValue` for an empty key or one not stored.
    std::string Get(const std::string& key, const std::string& defaultValue) const;
    // The stored text parsed as JSON, or `defaultValue` for an empty key or one not stored. A stored
    // text that is empty, malformed or holds no object or array also answers `defaultValue`, with
    // a warning naming the key: callers get a neutral value, never a parse error.
    Pelnor::Libs::JSON::JSONNodePtr GetJSON(const std::string& key,
                                            const Pelnor::Libs::JSON::JSONNodePtr& defaultValue) const;
    // Ignored for an empty key; else stores or replaces the pair (a value passed as a temporary
    // moves in, so a large text is held once).
    void Set(const std::string& key, std::string value);
    bool hasKey(const std::string& key) const;
    void Remove(const std::string& key);

    void OnInit() override {}
};

}  // namespace Pelnor::Tools::KernixData
