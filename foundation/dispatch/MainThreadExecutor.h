// The one way any thread hands work to the main thread: actions for the next per-frame,
// late-frame or fixed-step pass, callbacks for focus changes, and routines and step sequences
// started on a persistent host object ("MainThreadExecuter") that is made on demand.
//
//   MainThreadExecutor::ExecuteInFrame([=] { label->SetText(result); });   // from a worker
//   MainThreadExecutor::ExecuteOnEachFocusChange([](bool focus) { ... });
//
// Queuing is safe from any thread; passes, ExecuteRoutine's start, StartSequence and
// StopAllRoutine run on the main thread. The host object is only ever made on the main thread:
// work queued from another thread before it exists waits in its queue, and the host is made at
// the next main-thread frame (or main-thread use). Queues outlive hosts; the host object belongs
// to the engine host, and a new engine host makes its own.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Pelnor::Services::DevTools {
class Sequence;
}

namespace Pelnor::Tools::Runtime {

class MainThreadExecutor : public Engine::Behaviour {
public:
    using Action = std::function<void()>;
    using FocusCallback = std::function<void(bool)>;

    // Makes the host object when none exists and the game is running (main thread; from any other
    // thread the request is handed to the main thread). A hidden host is not shown or saved.
    static void initMainThread(bool visible);

    // Run at the next pass of their kind, in the order queued. A null action throws
    // ArgumentNullException("action"), except for the fixed step, which ignores it.
    static void ExecuteInFrame(Action action);
    static void ExecuteInLateFrame(Action action);
    static void ExecuteInFixedStep(Action action);
    // Once, at the next focus change (true when focus is gained).
    static void ExecuteOnFocusChange(FocusCallback callback);
    // At every later focus change, for the life of the process (after the one-shot callbacks).
    static void ExecuteOnEachFocusChange(FocusCallback callback);

    // Starts the routine on the host at the next per-frame pass; dropped while the game is not
    // running.
    static void ExecuteRoutine(Engine::Routine routine);
    // Runs a step sequence on the host, making a hidden host when none exists. Main thread.
    static void StartSequence(Services::DevTools::Sequence& sequence, int32_t numberOfRepeat,
                              float initialDelay, float repeateRate);
    // Stops every routine on the host (started here, by sequences or by anyone else).
    static void StopAllRoutine();

    // The dispatcher component in use, or null. Main thread.
    static MainThreadExecutor* instance();

    // Tests only: drops the queued work (which outlives hosts), as at process start.
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    // The lock of one queue. It is held only to append one item or to swap the list out, a few
    // nanoseconds, so waiters spin briefly instead of sleeping in the kernel, then yield.
    class QueueLock {
    public:
        void lock() noexcept;
        void unlock() noexcept { locked.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> locked{false};
    };

    template <class F>
    struct alignas(64) Queue {
        QueueLock lock;
        std::vector<F> items;
    };

    static void SetInstance(MainThreadExecutor* value);
    static void EnsureHost(bool visible);
    template <class F>
    static void Enqueue(Queue<F>& queue, std::atomic<bool>& emptyFlag, F item);
    void RunPass(Queue<Action>& queue, std::atomic<bool>& emptyFlag, std::vector<Action>& batch);

    // Each empty flag is a shortcut read by the pass without the lock; it is written under the lock.
    static Queue<Action> actionQueuesFrameFunc;
    static std::atomic<bool> noActionQueueToExecuteFrameFunc;
    static Queue<Action> actionQueuesLateFrameFunc;
    static std::atomic<bool> noActionQueueToExecuteLateFrameFunc;
    static Queue<Action> actionQueuesFixedStepFunc;
    static std::atomic<bool> noActionQueueToExecuteFixedStepFunc;
    static Queue<FocusCallback> actionQueuesAppFocusFunc;
    static Queue<FocusCallback> actionQueuesOnEachAppFocusFunc;
    static std::atomic<bool> noActionQueueToExecuteAppFocusFunc;  // both focus lists

    // The batch taken from a queue for the running pass; kept to reuse its storage.
    std::vector<Action> actionCopiedQueueFrameFunc;
    std::vector<Action> actionCopiedQueueLateFrameFunc;
    std::vector<Action> actionCopiedQueueFixedStepFunc;
    std::vector<FocusCallback> actionCopiedQueueAppFocusFunc;
};

}  // namespace Pelnor::Tools::Runtime
