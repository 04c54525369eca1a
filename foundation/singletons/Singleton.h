// A plain object of which one instance is made on first use and kept. An engine object lives in
// its host's object world, so its instance is kept per host (made again in the next host, destroyed
// with this one); any other type is kept for the process.
//
//   class Registry : public Pelnor::Tools::Class::Singleton<Registry> { ... };
//   Registry::Instance().Add(x);
//
// No lock: main thread, or one thread at a time.
#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"

namespace Pelnor::Tools::Class {

template <class T>
class Singleton {
public:
    static T& Instance() {
        std::unique_ptr<T>& held = Held();
        // Held only once made, so a constructor that asks HasInstance() sees none yet.
        if (!held) {
            auto made = std::make_unique<T>();
            held = std::move(made);
        }
        return *held;
    }
    // Whether the instance was made; asking makes nothing.
    static bool HasInstance() {
        if constexpr (PerHost()) {
            auto* slot = Engine::HostLocal<HostSlot>::Find();
            return slot && slot->instance;
        } else {
            return static_cast<bool>(_instance);
        }
    }

private:
    // Asked inside the bodies only: T is still incomplete where it derives from this base.
    static constexpr bool PerHost() { return std::is_base_of_v<Engine::Object, T>; }
    struct HostSlot {
        std::unique_ptr<T> instance;
    };
    static std::unique_ptr<T>& Held() {
        if constexpr (PerHost())
            return Engine::HostLocal<HostSlot>::Get().instance;
        else
            return _instance;
    }

    static inline std::unique_ptr<T> _instance;  // types that are no engine object
};

}  // namespace Pelnor::Tools::Class
