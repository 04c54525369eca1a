// The SDK object in use for one interface: the desktop stand-in until one is set; setting null
// goes back to a fresh stand-in. Main thread.
#pragma once
#include <memory>

namespace Platform::Sdks {

template <class Interface, class Desktop>
class SdkSlot {
public:
    static Interface& Get() {
        auto& slot = Slot();
        if (!slot) slot = std::make_shared<Desktop>();
        return *slot;
    }
    static void Set(std::shared_ptr<Interface> sdk) { Slot() = std::move(sdk); }

private:
    static std::shared_ptr<Interface>& Slot() {
        static std::shared_ptr<Interface> slot;
        return slot;
    }
};

}  // namespace Platform::Sdks
