// Delegates with identity, and events over them.
// A delegate compares equal to another when both bind the same member function of the same
// object, the same free function, or the same key; a lambda has an identity of its own that its
// copies share. Binding a free or a member function allocates nothing (the delegate is an operation
// table, a target and the function's own bytes); a lambda is kept once on the heap and shared by
// the delegate's copies. Events hold each identity once and invoke a snapshot, so handlers may
// subscribe or unsubscribe while an event runs; subscribing and removing are atomic
// (copy-on-write with a compare-and-swap), so any thread may do them while another invokes.
//
//   Platform::Event<int> changed;
//   changed += Platform::Delegate<void(int)>(this, &Panel::OnChanged);   // held once
//   auto token = changed.Subscribe([](int v) { ... });                   // lambda: keep the token
//   changed -= token;
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

namespace detail {
// A lambda bound by a delegate: counted, so the delegate's copies share it and its identity.
struct CallableBlock {
    std::atomic<uint32_t> refs{1};
    void (*destroy)(CallableBlock*) = nullptr;
};

template <class F>
struct CallableOf final : CallableBlock {
    explicit CallableOf(F&& f) : callable(std::move(f)) {
        destroy = [](CallableBlock* self) { delete static_cast<CallableOf*>(self); };
    }
    explicit CallableOf(const F& f) : callable(f) {
        destroy = [](CallableBlock* self) { delete static_cast<CallableOf*>(self); };
    }
    F callable;
};
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;

    template <class T>
    Delegate(T* object, R (T::*member)(A...)) {
        BindMember<T>(object, member);
    }

    template <class T>
    Delegate(const T* object, R (T::*member)(A...) const) {
        BindMember<const T>(object, member);
    }

    Delegate(R (*function)(A...)) {  // NOLINT: implicit like C# method groups
        if (!function) return;
        ops = &freeOps;
        static_assert(sizeof(function) <= sizeof(bits));
        std::memcpy(bits, &function, sizeof(function));
    }

    // Any other callable (a lambda): a fresh identity, shared by copies of this delegate.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_pointer_v<std::decay_t<F>> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, A...>>>
    Delegate(F&& callable) {  // NOLINT: implicit like C# lambdas converting to a delegate type
        BindCallable(std::forward<F>(callable));
        ops = &uniqueOps<std::decay_t<F>>;
    }

    // A callable that takes the identity of `key`: two keyed delegates with one key are equal.
    template <class F>
    static Delegate Keyed(const void* key, F&& callable) {
        Delegate d;
        d.BindCallable(std::forward<F>(callable));
        d.ops = &keyedOps<std::decay_t<F>>;
        d.target = key;
        return d;
    }

    Delegate(const Delegate& other) noexcept : ops(other.ops), target(other.target) {
        std::memcpy(bits, other.bits, sizeof(bits));
        if (auto* block = Block()) block->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Delegate(Delegate&& other) noexcept : ops(other.ops), target(other.target) {
        std::memcpy(bits, other.bits, sizeof(bits));
        other.ops = nullptr;
        other.target = nullptr;
    }
    Delegate& operator=(Delegate other) noexcept {
        std::swap(ops, other.ops);
        std::swap(target, other.target);
        unsigned char held[sizeof(bits)];
        std::memcpy(held, bits, sizeof(bits));
        std::memcpy(bits, other.bits, sizeof(bits));
        std::memcpy(other.bits, held, sizeof(bits));
        return *this;
    }
    ~Delegate() {
        auto* block = Block();
        if (block && block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) block->destroy(block);
    }

    // Calling an empty delegate throws, as calling a null delegate does.
    R operator()(A... a) const {
        if (!ops) throw std::bad_function_call();
        return ops->invoke(*this, std::forward<A>(a)...);
    }
    explicit operator bool() const { return ops != nullptr; }
    bool operator==(const Delegate& other) const {
        if (!ops || !other.ops || ops->kind != other.ops->kind || target != other.target) return false;
        return ops->kind == Kind::Keyed || std::memcmp(bits, other.bits, sizeof(bits)) == 0;
    }
    // The object a member delegate is bound to (or the key of a keyed one), else null.
    const void* Target() const { return ops && ops->kind != Kind::Unique ? target : nullptr; }

private:
    enum class Kind : uint8_t { Member, Free, Keyed, Unique };
    struct Ops {
        Kind kind;
        R (*invoke)(const Delegate&, A&&...);
    };

    template <class T, class M>
    static R InvokeMember(const Delegate& d, A&&... a) {
        M member;
        std::memcpy(&member, d.bits, sizeof(M));
        return (static_cast<T*>(const_cast<void*>(d.target))->*member)(std::forward<A>(a)...);
    }
    static R InvokeFree(const Delegate& d, A&&... a) {
        R (*function)(A...);
        std::memcpy(&function, d.bits, sizeof(function));
        return function(std::forward<A>(a)...);
    }
    template <class F>
    static R InvokeCallable(const Delegate& d, A&&... a) {
        return static_cast<detail::CallableOf<F>*>(d.Block())->callable(std::forward<A>(a)...);
    }

    template <class T, class M>
    static constexpr Ops memberOps{Kind::Member, &InvokeMember<T, M>};
    static constexpr Ops freeOps{Kind::Free, &InvokeFree};
    template <class F>
    static constexpr Ops uniqueOps{Kind::Unique, &InvokeCallable<F>};
    template <class F>
    static constexpr Ops keyedOps{Kind::Keyed, &InvokeCallable<F>};

    template <class T, class M>
    void BindMember(T* object, M member) {
        static_assert(sizeof(M) <= sizeof(bits), "member pointer too large");
        ops = &memberOps<T, M>;
        target = object;
        std::memcpy(bits, &member, sizeof(M));
    }

    template <class F>
    void BindCallable(F&& callable) {
        detail::CallableBlock* block = new detail::CallableOf<std::decay_t<F>>(std::forward<F>(callable));
        std::memcpy(bits, &block, sizeof(block));  // NOLINT(bugprone-sizeof-expression): the pointer itself
    }

    // The shared lambda of a unique or keyed delegate, else null.
    detail::CallableBlock* Block() const {
        if (!ops || (ops->kind != Kind::Unique && ops->kind != Kind::Keyed)) return nullptr;
        detail::CallableBlock* block;
        std::memcpy(&block, bits, sizeof(block));  // NOLINT(bugprone-sizeof-expression): the pointer itself
        return block;
    }

    const Ops* ops = nullptr;
    const void* target = nullptr;  // the bound object, or the key
    // The member or free function pointer, or the shared lambda.
    alignas(void*) unsigned char bits[2 * sizeof(void*)]{};
};

template <class... A>
class Event {
public:
    using Handler = Delegate<void(A...)>;

    Event() = default;
    Event(const Event& other) : handlers(other.handlers.load(std::memory_order_acquire)) {}
    Event& operator=(const Event& other) {
        if (this != &other)
            handlers.store(other.handlers.load(std::memory_order_acquire), std::memory_order_release);
        return *this;
    }

    // Adds the handler unless one with its identity is already held.
    Event& operator+=(Handler handler) {
        if (!handler) return *this;
        Update([&](const List* current) -> std::optional<std::shared_ptr<const List>> {
            if (current && Find(*current, handler)) return std::nullopt;
            auto next = std::make_shared<List>();
            next->reserve((current ? current->size() : 0) + 1);
            if (current) next->assign(current->begin(), current->end());
            next->push_back(handler);
            return next;
        });
        return *this;
    }

    Event& operator-=(const Handler& handler) {
        Update([&](const List* current) -> std::optional<std::shared_ptr<const List>> {
            const Handler* found = current ? Find(*current, handler) : nullptr;
            if (!found) return std::nullopt;
            if (current->size() == 1) return std::shared_ptr<const List>();
            auto next = std::make_shared<List>();
            next->reserve(current->size() - 1);
            for (const auto& h : *current)
                if (&h != found) next->push_back(h);
            return next;
        });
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
        auto snapshot = handlers.load(std::memory_order_acquire);
        return snapshot && Find(*snapshot, handler);
    }

    // Calls every handler held when the call starts; a throwing handler ends the call.
    void Invoke(A... a) const {
        auto snapshot = handlers.load(std::memory_order_acquire);
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(a...);
    }
    void operator()(A... a) const { Invoke(a...); }

    void Clear() { handlers.store(nullptr, std::memory_order_release); }
    bool Empty() const { return Count() == 0; }
    size_t Count() const {
        auto snapshot = handlers.load(std::memory_order_acquire);
        return snapshot ? snapshot->size() : 0;
    }

private:
    using List = std::vector<Handler>;

    static const Handler* Find(const List& list, const Handler& handler) {
        for (const auto& h : list)
            if (h == handler) return &h;
        return nullptr;
    }

    // Replaces the list with what `next` makes of it, retrying when another thread changed it
    // in between; `next` answers nothing to leave the list as it is.
    template <class Next>
    void Update(Next&& next) {
        auto current = handlers.load(std::memory_order_acquire);
        for (;;) {
            std::optional<std::shared_ptr<const List>> replacement = next(current.get());
            if (!replacement) return;
            if (handlers.compare_exchange_weak(current, std::move(*replacement), std::memory_order_acq_rel,
                                               std::memory_order_acquire))
                return;
        }
    }

    std::atomic<std::shared_ptr<const List>> handlers;
};

}  // namespace Platform
