/*
 * Holds the log switches in a vector searched front to back, and registers the class and the
 * logger's enums for reflection. EnableTag, IsTagEnabled, AreCustomTagsEnabled and GetTags first
 * build the full list when it is absent, while GetTag and SetTag take the list as they find it.
 * Pointers from GetTag lead into the vector, so appending an entry or rebuilding the list can
 * leave them dangling.
 */
#include "foundation/logging/ConsoleTagEnablerObject.h"

#include "platform/reflection/Reflect.h"

namespace Pelnor::Services::UI::ZenthicConsole {

void ConsoleTagEnablerObject::CreateDictionary() {
    // Drops any earlier list, so each SetTag below finds no entry and appends one, in enum order.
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
    // On a fresh asset this starts a list of one entry, which EnsureList then leaves as it is;
    // sources without an entry read as off.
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
    // Building the list also sets CustomTagsEnabled to true, so a false value counts only once a
    // list exists.
    EnsureList();
    return CustomTagsEnabled;
}

Kernix::Tools::Dictionaries::SerializableDictionary<KernixLog::LogSource, bool>
ConsoleTagEnablerObject::GetTags() {
    EnsureList();
    Kernix::Tools::Dictionaries::SerializableDictionary<LogSource, bool> tags;
    for (const auto& entry : *TagsEnabled) tags.Set(entry.source, entry.enabled);
    return tags;
}

void ConsoleTagEnablerObject::SetAllTags(bool enabled) {
    for (int32_t i = 0; i < KernixLog::LogSourceCount; ++i) EnableTag(static_cast<LogSource>(i), enabled);
}

}  // namespace Pelnor::Services::UI::ZenthicConsole

using Pelnor::Services::UI::ZenthicConsole::ConsoleTagEnablerObject;
using Pelnor::Services::UI::ZenthicConsole::KernixLog;

REFLECT_ENUM(KernixLog::LogSource, "Pelnor.Services.UI.ZenthicConsole.KernixLog+LogSource") {
    // Relies on the values running from 0 to LogSourceCount - 1 without gaps; 13, the last, is
    // registered as "Web".
    for (int32_t i = 0; i < KernixLog::LogSourceCount; ++i) {
        auto source = static_cast<KernixLog::LogSource>(i);
        value(ToString(source), source);
    }
}

REFLECT_ENUM(KernixLog::LogType, "Pelnor.Services.UI.ZenthicConsole.KernixLog+LogType") {
    for (auto type : {KernixLog::LogType::Log, KernixLog::LogType::Warning, KernixLog::LogType::Error})
        value(ToString(type), type);
}

REFLECT_STRUCT(ConsoleTagEnablerObject::TagEnabler,
               "Pelnor.Services.UI.ZenthicConsole.ConsoleTagEnablerObject+TagEnabler") {
    field("source", &Self::source);
    field("enabled", &Self::enabled);
}

REFLECT_TYPE(ConsoleTagEnablerObject, "Pelnor.Services.UI.ZenthicConsole.ConsoleTagEnablerObject",
             Engine::Asset) {
    field("TagsEnabled", &Self::TagsEnabled);
    field("CustomTagsEnabled", &Self::CustomTagsEnabled);
}
