// One object of a type per host: made on first use and adopted by the current host, so it is
// destroyed with that host and the next host makes its own. Main thread only.
//
//   auto& runner = Engine::HostLocal<TweenRunner>::Get();     // made when missing
//   if (auto* r = Engine::HostLocal<TweenRunner>::Find()) ... // null when not made yet
#pragma once
#include <memory>

#include "engine/core/Host.h"
#include "engine/core/Object.h"

namespace Engine {

template <class T>
class HostLocal {
public:
    static T* Find() { return Slot().get(); }
    static T& Get() {
        if (T* existing = Find()) return *existing;
        auto* made = static_cast<T*>(Host::Current().Adopt(std::make_unique<T>()));
        Slot() = Ref<T>(made);
        return *made;
    }

private:
    static Ref<T>& Slot() {
        static Ref<T> slot;
        return slot;
    }
};

}  // namespace Engine
