#include "foundation/logging/ConsoleTagEnablerObject.h"

namespace Pelnor::Services::UI::ZenthicConsole {

void ConsoleTagEnablerObject::CreateDictionary() {
    TagsEnabled.emplace();
    CustomTagsEnabled = true;
    for (int32_t i = 0; i < KernixLog::LogSourceCount; ++i) SetTag(static_cast<LogSource>(i), false);
}

ConsoleTagEnablerObject::TagEnabler* ConsoleTagEnablerObject::GetTag(LogSource source) {
    if (!TagsEnabled) return nullptr;
    for (auto& entry : *TagsEnabled)
        if (entry.source == source) return &entry;
    return nullptr;
}

void ConsoleTagEnablerObject::SetTag(LogSource source, bool enabled) {
    if (TagEnabler* entry = GetTag(source)) {
        entry->enabled = enabled;
        return;
    }
    if (!TagsEnabled) TagsEnabled.emplace();
    TagsEnabled->emplace_back(source, enabled);
}

void ConsoleTagEnablerObject::EnableTag(LogSource tag, bool enabled) {
    EnsureList();
    SetTag(tag, enabled);
}

bool ConsoleTagEnablerObject::IsTagEnabled(LogSource tag) {
    EnsureList();
    const TagEnabler* entry = GetTag(tag);
    return entry && entry->enabled;
}

bool ConsoleTagEnablerObject::AreCustomTagsEnabled() {
    EnsureList();
    return CustomTagsEnabled;
}

Kernix::Tools::Dictionaries::SerializableDictionary<KernixLog::LogSource, bool> ConsoleTagEnablerObject::GetTags() {
    EnsureList();
    Kernix::Tools::Dictionaries::SerializableDictionary<LogSource, bool> tags;
    for (const auto& entry : *TagsEnabled) tags.Set(entry.source, entry.enabled);
    return tags;
}

void ConsoleTagEnablerObject::SetAllTags(bool enabled) {
    for (int32_t i = 0; i < KernixLog::LogSourceCount; ++i) EnableTag(static_cast<LogSource>(i), enabled);
}

}  // namespace Pelnor::Services::UI::ZenthicConsole
