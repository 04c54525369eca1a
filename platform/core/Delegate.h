// Delegates with identity, and events over them.
// A delegate compares equal to another when both bind the same member function of the same
// object, the same free function, or the same key; a lambda has an identity of its own that its
// copies share. Events hold each identity once and invoke a snapshot, so handlers may subscribe or
// unsubscribe while an event runs. Events are not locked: use one from one thread at a time.
//
//   Platform::Event<int> changed;
//   changed += Platform::Delegate<void(int)>(this, &Panel::OnChanged);   // held once
//   auto token = changed.Subscribe([](int v) { ... });                   // lambda: keep the token
//   changed -= token;
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

namespace detail {
struct DelegateIdentity {
    enum class Kind : uint8_t { None, Member, Free, Keyed, Unique };
    Kind kind = Kind::None;
    const void* target = nullptr;
    std::array<unsigned char, 16> function{};
    uint64_t unique = 0;
    bool operator==(const DelegateIdentity&) const = default;
};
uint64_t NextDelegateId();
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;

    template <class T>
    Delegate(T* object, R (T::*member)(A...))
        : fn([object, member](A... a) -> R { return (object->*member)(std::forward<A>(a)...); }) {
        BindMember(object, member);
    }

    template <class T>
    Delegate(const T* object, R (T::*member)(A...) const)
        : fn([object, member](A... a) -> R { return (object->*member)(std::forward<A>(a)...); }) {
        BindMember(object, member);
    }

    Delegate(R (*function)(A...)) : fn(function) {  // NOLINT: implicit like C# method groups
        if (!function) return;
        id.kind = detail::DelegateIdentity::Kind::Free;
        static_assert(sizeof(function) <= sizeof(id.function));
        std::memcpy(id.function.data(), &function, sizeof(function));
    }

    // Any other callable (a lambda): a fresh identity, shared by copies of this delegate.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_pointer_v<std::decay_t<F>> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F&& callable) : fn(std::forward<F>(callable)) {  // NOLINT
        id.kind = detail::DelegateIdentity::Kind::Unique;
        id.unique = detail::NextDelegateId();
    }

    // A callable that takes the identity of `key`: two keyed delegates with one key are equal.
    template <class F>
    static Delegate Keyed(const void* key, F&& callable) {
        Delegate d;
        d.fn = std::function<R(A...)>(std::forward<F>(callable));
        d.id.kind = detail::DelegateIdentity::Kind::Keyed;
        d.id.target = key;
        return d;
    }

    R operator()(A... a) const { return fn(std::forward<A>(a)...); }
    explicit operator bool() const { return static_cast<bool>(fn); }
    bool operator==(const Delegate& other) const {
        return id.kind != detail::DelegateIdentity::Kind::None && id == other.id;
    }
    // The object a member delegate is bound to (or the key of a keyed one), else null.
    const void* Target() const { return id.target; }

private:
    template <class M>
    void BindMember(const void* object, M member) {
        static_assert(sizeof(M) <= sizeof(id.function), "member pointer too large");
        id.kind = detail::DelegateIdentity::Kind::Member;
        id.target = object;
        std::memcpy(id.function.data(), &member, sizeof(M));
    }

    std::function<R(A...)> fn;
    detail::DelegateIdentity id;
};

template <class... A>
class Event {
public:
    using Handler = Delegate<void(A...)>;

    // Adds the handler unless one with its identity is already held.
    Event& operator+=(Handler handler) {
        if (!handler || Contains(handler)) return *this;
        auto next = std::make_shared<std::vector<Handler>>(handlers ? *handlers : std::vector<Handler>{});
        next->push_back(std::move(handler));
        handlers = std::move(next);
        return *this;
    }

    Event& operator-=(const Handler& handler) {
        if (!handlers) return *this;
        auto next = std::make_shared<std::vector<Handler>>();
        next->reserve(handlers->size());
        bool removed = false;
        for (const auto& h : *handlers) {
            if (!removed && h == handler) {
                removed = true;
                continue;
            }
            next->push_back(h);
        }
        if (removed) handlers = next->empty() ? nullptr : std::move(next);
        return *this;
    }

    // Subscribes a lambda and returns the delegate to unsubscribe it with.
    template <class F>
    Handler Subscribe(F&& callable) {
        Handler h(std::forward<F>(callable));
        *this += h;
        return h;
    }

    template <class F>
    Handler Subscribe(const void* key, F&& callable) {
        Handler h = Handler::Keyed(key, std::forward<F>(callable));
        *this += h;
        return h;
    }

    void Unsubscribe(const Handler& handler) { *this -= handler; }

    bool Contains(const Handler& handler) const {
        if (!handlers) return false;
        for (const auto& h : *handlers)
            if (h == handler) return true;
        return false;
    }

    // Calls every handler held when the call starts; a throwing handler ends the call.
    void Invoke(A... a) const {
        auto snapshot = handlers;
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(a...);
    }
    void operator()(A... a) const { Invoke(a...); }

    void Clear() { handlers.reset(); }
    bool Empty() const { return !handlers || handlers->empty(); }
    size_t Count() const { return handlers ? handlers->size() : 0; }

private:
    std::shared_ptr<const std::vector<Handler>> handlers;
};

}  // namespace Platform
