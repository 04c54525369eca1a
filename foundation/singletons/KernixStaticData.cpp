#include "foundation/singletons/KernixStaticData.h"

#include "platform/reflection/Reflect.h"

namespace Pelnor::Tools::KernixData {

std::string KernixStaticData::Get(const std::string& key, const std::string& defaultValue) const {
    std::string value;
    if (key.empty() || !data.TryGetValue(key, value)) return defaultValue;
    return value;
}

void KernixStaticData::Set(const std::string& key, const std::string& value) {
    if (key.empty()) return;
    data.Set(key, value);
}

bool KernixStaticData::hasKey(const std::string& key) const { return data.ContainsKey(key); }

void KernixStaticData::Remove(const std::string& key) { data.Remove(key); }

}  // namespace Pelnor::Tools::KernixData

REFLECT_TYPE(Pelnor::Tools::KernixData::KernixStaticData, "Pelnor.Tools.KernixData.KernixStaticData", Engine::Asset) {
    field("data", &Self::data);
}
