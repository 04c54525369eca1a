// State that lives as long as a host: one object of a type per host, made on first use in the
// current host and destroyed with it (after its scene objects), so the next host starts clean.
// A class with static functions keeps its state here instead of in static variables.
//
//   auto& runner = Engine::HostLocal<TweenRunner>::Get();     // made when missing
//   if (auto* r = Engine::HostLocal<TweenRunner>::Find()) ... // null when not made or no host
//
// Main thread only.
#pragma once
#include <utility>

#include "engine/core/Host.h"
#include "engine/core/Object.h"
#include "platform/core/Delegate.h"

namespace Engine {

template <class T>
class HostLocal {
public:
    static T* Find() {
        Host* host = Host::CurrentOrNull();
        return host ? static_cast<T*>(host->FindLocal(Index())) : nullptr;
    }
    // Throws when no host exists.
    static T& Get() {
        Host& host = Host::Current();
        if (void* existing = host.FindLocal(Index())) return *static_cast<T*>(existing);
        T* made = new T();
        host.AddLocal(Index(), made, [](void* p) { delete static_cast<T*>(p); });
        return *made;
    }

private:
    static size_t Index() {
        static const size_t index = Host::NewLocalIndex();
        return index;
    }
};

// An event declared as a static whose subscriptions belong to the current host, so a new host
// starts with none. `Tag` makes each declaration its own event.
//
//   struct ResetTag;
//   static Engine::HostEvent<ResetTag> OnReset;
template <class Tag, class... A>
class HostEvent {
public:
    using Handler = Platform::Delegate<void(A...)>;

    HostEvent& operator+=(Handler handler) {
        Event() += std::move(handler);
        return *this;
    }
    HostEvent& operator-=(const Handler& handler) {
        if (auto* e = Find()) *e -= handler;
        return *this;
    }
    template <class F>
    Handler Subscribe(F&& callable) {
        return Event().Subscribe(std::forward<F>(callable));
    }
    void Invoke(A... a) const {
        if (auto* e = Find()) e->Invoke(a...);
    }
    void Clear() {
        if (auto* e = Find()) e->Clear();
    }
    bool Empty() const {
        const auto* e = Find();
        return !e || e->Empty();
    }

private:
    struct Holder {
        Platform::Event<A...> event;
    };
    static Platform::Event<A...>* Find() {
        Holder* h = HostLocal<Holder>::Find();
        return h ? &h->event : nullptr;
    }
    static Platform::Event<A...>& Event() { return HostLocal<Holder>::Get().event; }
};

// A reference declared as a static whose value belongs to the current host: it reads null in a new
// host (or with none), so no object of an ended host is reached through it. It reads like a Ref.
// `Tag` makes two declarations of the same type two references.
//
//   static Engine::HostRef<UIController> Instance;
//   Instance = this;  ...  if (auto* ui = UIController::Instance.get()) ...
template <class T, class Tag = T>
class HostRef {
public:
    T* get() const {
        const Slot* slot = HostLocal<Slot>::Find();
        return slot ? slot->ref.get() : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* o) const { return get() == o; }
    operator Ref<T>() const { return Ref<T>(get()); }  // NOLINT: reads as the Ref it stands for

    // Throws when no host exists.
    HostRef& operator=(T* object) {
        HostLocal<Slot>::Get().ref = object;
        return *this;
    }
    void reset() {
        if (Slot* slot = HostLocal<Slot>::Find()) slot->ref.reset();
    }

private:
    struct Slot {
        Ref<T> ref;
    };
};

}  // namespace Engine
