// Routines: step functions the host resumes once a frame (or when what they wait for is due).
//
//   Engine::Routine Blink(Image* image) {
//       for (;;) {
//           image->SetEnabled(!image->enabled());
//           co_yield Engine::WaitForSeconds{0.5f};   // scaled game time
//       }
//   }
//   auto handle = behaviour->StartRoutine(Blink(image));
//
// A routine runs synchronously up to its first yield inside StartRoutine. Yields: nullptr or
// NextFrame{} (next frame), WaitForSeconds (scaled time; never ends at time scale 0),
// WaitForSecondsRealtime, WaitForEndOfFrame, WaitForFixedUpdate, WaitUntil / WaitWhile (checked
// once a frame), another Routine (run nested, started at once) or a RoutineHandle (wait until that
// routine ends). An exception inside a routine is logged and ends that routine only.
// Main thread only.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

class Behaviour;
class RoutineRunner;

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine;
struct RoutineState;

class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }
    explicit operator bool() const { return static_cast<bool>(state); }
    bool operator==(const RoutineHandle& o) const { return state == o.state; }

private:
    friend class RoutineRunner;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
    std::shared_ptr<RoutineState> state;
};

namespace detail {
struct WaitNext {};
struct WaitScaled {
    double until;
};
struct WaitRealtime {
    double until;
};
struct WaitEnd {};
struct WaitFixed {};
struct WaitPredicate {
    std::function<bool()> predicate;
    bool whileTrue;
};
struct WaitHandle {
    RoutineHandle handle;
};
struct WaitNested {};
using Wait = std::variant<WaitNext, WaitScaled, WaitRealtime, WaitEnd, WaitFixed, WaitPredicate, WaitHandle,
                          WaitNested>;
double ScaledNow();
double RealtimeNow();
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::Wait wait;
        std::coroutine_handle<promise_type> nested;  // a child to run, handed over at a nested yield
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) {
            wait = detail::WaitNext{};
            return {};
        }
        std::suspend_always yield_value(NextFrame) {
            wait = detail::WaitNext{};
            return {};
        }
        std::suspend_always yield_value(WaitForSeconds w) {
            wait = detail::WaitScaled{detail::ScaledNow() + static_cast<double>(w.seconds)};
            return {};
        }
        std::suspend_always yield_value(WaitForSecondsRealtime w) {
            wait = detail::WaitRealtime{detail::RealtimeNow() + static_cast<double>(w.seconds)};
            return {};
        }
        std::suspend_always yield_value(WaitForEndOfFrame) {
            wait = detail::WaitEnd{};
            return {};
        }
        std::suspend_always yield_value(WaitForFixedUpdate) {
            wait = detail::WaitFixed{};
            return {};
        }
        std::suspend_always yield_value(WaitUntil w) {
            wait = detail::WaitPredicate{std::move(w.predicate), false};
            return {};
        }
        std::suspend_always yield_value(WaitWhile w) {
            wait = detail::WaitPredicate{std::move(w.predicate), true};
            return {};
        }
        std::suspend_always yield_value(RoutineHandle h) {
            wait = detail::WaitHandle{std::move(h)};
            return {};
        }
        std::suspend_always yield_value(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(handle); }

private:
    friend class RoutineRunner;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> release() { return std::exchange(handle, {}); }
    std::coroutine_handle<promise_type> handle;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine&& child) {
    nested = child.release();
    wait = detail::WaitNested{};
    return {};
}

struct RoutineState {
    std::vector<std::coroutine_handle<Routine::promise_type>> stack;  // innermost last; owned
    const Behaviour* owner = nullptr;
    bool running = false;  // its code is on the stack right now
    bool stopped = false;
    bool done = false;
    ~RoutineState();
};

// Schedules the routines of one host.
class RoutineRunner {
public:
    enum class Phase { Frame, EndOfFrame, FixedUpdate };

    RoutineHandle Start(Routine routine, const Behaviour* owner);
    void Stop(const RoutineHandle& handle);
    void StopAllOwnedBy(const Behaviour* owner);
    void StopAll();
    // Resumes what is due in this phase.
    void Run(Phase phase);
    size_t ActiveCount() const { return active.size(); }

private:
    // Runs the routine until it waits or ends; false when it has ended.
    bool Step(RoutineState& state);
    static bool Due(const detail::Wait& wait, Phase phase);
    std::vector<std::shared_ptr<RoutineState>> active;
};

}  // namespace Engine
