#include "foundation/singletons/KernixStaticData.h"

#include <exception>
#include <utility>

#include "foundation/logging/KernixLog.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::Tools::KernixData {

std::string KernixStaticData::Get(const std::string& key, const std::string& defaultValue) const {
    std::string value;
    if (key.empty() || !data.TryGetValue(key, value)) return defaultValue;
    return value;
}

Pelnor::Libs::JSON::JSONNodePtr KernixStaticData::GetJSON(
    const std::string& key, const Pelnor::Libs::JSON::JSONNodePtr& defaultValue) const {
    using Services::UI::ZenthicConsole::KernixLog;
    std::string text;
    if (key.empty() || !data.TryGetValue(key, text)) return defaultValue;
    try {
        if (auto node = Pelnor::Libs::JSON::JSONNode::Parse(text)) return node;
        KernixLog::LogWarning(KernixLog::LogSource::Kernix, "KernixStaticData: the value of '" + key +
                                                                "' holds no JSON; the default is used");
    } catch (const std::exception& e) {
        KernixLog::LogWarning(KernixLog::LogSource::Kernix, "KernixStaticData: the value of '" + key +
                                                                "' is not valid JSON (" + e.what() +
                                                                "); the default is used");
    }
    return defaultValue;
}

void KernixStaticData::Set(const std::string& key, std::string value) {
    if (key.empty()) return;
    data.Set(key, std::move(value));
}

bool KernixStaticData::hasKey(const std::string& key) const {
    return data.ContainsKey(key);
}

void KernixStaticData::Remove(const std::string& key) {
    data.Remove(key);
}

}  // namespace Pelnor::Tools::KernixData

REFLECT_TYPE(Pelnor::Tools::KernixData::KernixStaticData, "Pelnor.Tools.KernixData.KernixStaticData",
             Engine::Asset) {
    field("data", &Self::data);
}
