// The tag settings asset of the logger ("Console/ConsoleTagEnablerObject"): one on/off switch per
// log source for information lines, and one for custom text tags. A freshly made asset has no
// switch list; it is built on first use with every source off and custom tags on. The setters
// serve editing tools; nothing saves the asset on the device. Main thread only. In the file:
//   {"TagsEnabled": [{"source": "Web", "enabled": true}], "CustomTagsEnabled": true}
#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "foundation/logging/KernixLog.h"
#include "foundation/singletons/SerializableDictionary.h"

namespace Pelnor::Services::UI::ZenthicConsole {

class ConsoleTagEnablerObject : public Engine::Asset {
public:
    using LogSource = KernixLog::LogSource;

    struct TagEnabler {
        LogSource source = LogSource::ABTesting;
        bool enabled = false;
        TagEnabler() = default;
        TagEnabler(LogSource source, bool enabled) : source(source), enabled(enabled) {}
    };

    std::optional<std::vector<TagEnabler>> TagsEnabled;  // absent in a fresh asset
    bool CustomTagsEnabled = true;

    void EnableTag(LogSource tag, bool enabled);
    void SetTag(LogSource source, bool enabled);
    // The first entry for `source`, or null.
    TagEnabler* GetTag(LogSource source);
    bool IsTagEnabled(LogSource tag);
    bool AreCustomTagsEnabled();
    // Every entry in list order; a later entry for one source overrides an earlier one.
    Kernix::Tools::Dictionaries::SerializableDictionary<LogSource, bool> GetTags();
    // Every source on or off; the custom-tag switch is left as it is.
    void SetAllTags(bool enabled);
    // A new list with every source off, and custom tags on.
    void CreateDictionary();

    // Switches take a bool only.
    template <class B>
    void EnableTag(LogSource, B) = delete;
    template <class B>
    void SetTag(LogSource, B) = delete;
    template <class B>
    void SetAllTags(B) = delete;

private:
    void EnsureList() {
        if (!TagsEnabled) CreateDictionary();
    }
};

}  // namespace Pelnor::Services::UI::ZenthicConsole
