// Provider names that callers of the hub name on their own.
#pragma once

namespace Pelnor::Services::ExternalServices::Analytics {

class ProvidersNaming {
public:
    // No such provider exists; the catalogue leaves it out of some events by this name.
    static constexpr const char* AMPLITUDE = "Amplitude";
    static constexpr const char* G_TELVANTIX = "GoogleTelvantix";
    static constexpr const char* EDITOR = "EditorProvider";
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
