/*
 * Collects work from any thread in spin-locked lists and runs it in the engine's callbacks on the
 * main thread. A queuing call first sees to it that a host exists or has been asked for, then
 * appends its item and clears that list's empty flag. The matching engine callback tests the flag,
 * swaps the whole list out under the lock and runs it with the lock released. Lists and flags are
 * process-wide statics, while the host reference lives in per-host state, so work can wait for a
 * host that is made later.
 */
#include "foundation/dispatch/MainThreadExecutor.h"

#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"
#include "foundation/dispatch/Sequence.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MainThread.h"

namespace Pelnor::Tools::Runtime {

MainThreadExecutor::Queue<MainThreadExecutor::Action> MainThreadExecutor::actionQueuesFrameFunc;
std::atomic<bool> MainThreadExecutor::noActionQueueToExecuteFrameFunc{true};
MainThreadExecutor::Queue<MainThreadExecutor::Action> MainThreadExecutor::actionQueuesLateFrameFunc;
std::atomic<bool> MainThreadExecutor::noActionQueueToExecuteLateFrameFunc{true};
MainThreadExecutor::Queue<MainThreadExecutor::Action> MainThreadExecutor::actionQueuesFixedStepFunc;
std::atomic<bool> MainThreadExecutor::noActionQueueToExecuteFixedStepFunc{true};
MainThreadExecutor::Queue<MainThreadExecutor::FocusCallback> MainThreadExecutor::actionQueuesAppFocusFunc;
MainThreadExecutor::Queue<MainThreadExecutor::FocusCallback>
    MainThreadExecutor::actionQueuesOnEachAppFocusFunc;
std::atomic<bool> MainThreadExecutor::noActionQueueToExecuteAppFocusFunc{true};

namespace {
// What other threads may read: whether a host object exists, and whether one was asked of the
// main thread. The request travels in the process-wide main-thread queue, so it is process-wide.
std::atomic<MainThreadExecutor*> liveInstance{nullptr};
std::atomic<bool> hostRequested{false};

// The host object of the current engine host (main thread only). It goes with that host.
struct HostState {
    Engine::Ref<MainThreadExecutor> instanceRef;
    // Set when initMainThread starts building a host and not reset when that host is disabled;
    // Awake is its only reader.
    bool alreadyInstantiate = false;
    // Other threads see only liveInstance, so it must be cleared here for them to ask for a new
    // host.
    ~HostState() { liveInstance.store(nullptr, std::memory_order_release); }
};

HostState* FindState() {
    return Engine::HostLocal<HostState>::Find();
}
}  // namespace

MainThreadExecutor* MainThreadExecutor::instance() {
    const HostState* state = FindState();
    return state ? state->instanceRef.get() : nullptr;
}

void MainThreadExecutor::SetInstance(MainThreadExecutor* value) {
    // Clearing uses Find so that it does not create state just to store null in it.
    if (HostState* state = value ? &Engine::HostLocal<HostState>::Get() : FindState())
        state->instanceRef = value;
    liveInstance.store(value, std::memory_order_release);
}

void MainThreadExecutor::initMainThread(bool visible) {
    if (!Platform::MainThread::IsMain()) {
        EnsureHost(visible);
        return;
    }
    if (instance() || !Engine::Application::isPlaying()) return;
    // Set before the component is added: instance() is still null until SetInstance, so an Awake
    // running inside AddComponent would otherwise start building a second host.
    Engine::HostLocal<HostState>::Get().alreadyInstantiate = true;
    Engine::SceneObject* host = Engine::SceneObject::Create("MainThreadExecuter");
    if (!visible) host->SetHideFlags(Engine::HideFlags::HideAndDontSave);
    Engine::DontDestroyOnLoad(host);
    SetInstance(&host->AddComponent<MainThreadExecutor>());
}

void MainThreadExecutor::EnsureHost(bool visible) {
    if (Platform::MainThread::IsMain()) {
        if (!instance()) initMainThread(visible);
        return;
    }
    // Engine objects may only be made on the main thread: ask it once, the queue keeps the work.
    if (liveInstance.load(std::memory_order_acquire)) return;
    // exchange returns the old value, so of ten workers arriving together only the one that saw
    // false posts the request.
    if (hostRequested.exchange(true, std::memory_order_acq_rel)) return;
    Platform::MainThread::Post([visible] {
        // Cleared before the attempt, because initMainThread makes nothing while the game is not
        // playing; a later call can then ask again.
        hostRequested.store(false, std::memory_order_release);
        if (!instance()) initMainThread(visible);
    });
}

namespace {
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
}  // namespace

void MainThreadExecutor::QueueLock::lock() noexcept {
    // Exponential back-off: under contention, fewer threads retry at once.
    int backoff = 1;
    // Rounds 0 to 9 pause 1, 2, 4 up to 512 times and rounds 10 to 15 pause 1024 times each; from
    // round 16 on the thread yields its time slice instead.
    for (int rounds = 0;; ++rounds) {
        // The plain load comes first so that waiters share the cache line while the lock is held;
        // only a lock that looks free is tried with the exchange, which needs the line
        // exclusively.
        if (!locked.load(std::memory_order_relaxed) && !locked.exchange(true, std::memory_order_acquire))
            return;
        if (rounds < 16) {
            for (int i = 0; i < backoff; ++i) CpuRelax();
            if (backoff < 1024) backoff <<= 1;
        } else {
            std::this_thread::yield();
        }
    }
}

template <class F>
void MainThreadExecutor::Enqueue(Queue<F>& queue, std::atomic<bool>& emptyFlag, F item) {
    // The item and the flag change under the lock the pass swaps under. Once it is released, a
    // filled list never has its flag saying empty, so no item is stranded.
    std::lock_guard l(queue.lock);
    queue.items.push_back(std::move(item));
    // Written only when it changes, so producers do not keep taking the pass's cache line.
    if (emptyFlag.load(std::memory_order_relaxed)) emptyFlag.store(false, std::memory_order_release);
}

void MainThreadExecutor::ExecuteInFrame(Action action) {
    EnsureHost(true);
    if (!action) throw Platform::ArgumentNullException("action");
    Enqueue(actionQueuesFrameFunc, noActionQueueToExecuteFrameFunc, std::move(action));
}

void MainThreadExecutor::ExecuteInLateFrame(Action action) {
    EnsureHost(true);
    if (!action) throw Platform::ArgumentNullException("action");
    Enqueue(actionQueuesLateFrameFunc, noActionQueueToExecuteLateFrameFunc, std::move(action));
}

void MainThreadExecutor::ExecuteInFixedStep(Action action) {
    EnsureHost(true);
    if (!action) return;
    Enqueue(actionQueuesFixedStepFunc, noActionQueueToExecuteFixedStepFunc, std::move(action));
}

void MainThreadExecutor::ExecuteOnFocusChange(FocusCallback callback) {
    EnsureHost(true);
    if (!callback) throw Platform::ArgumentNullException("action");
    // A callback that registers itself again while it runs lands in the list already swapped out,
    // so it waits for the next change. GameTimer relies on this to hear every change without
    // looping.
    Enqueue(actionQueuesAppFocusFunc, noActionQueueToExecuteAppFocusFunc, std::move(callback));
}

void MainThreadExecutor::ExecuteOnEachFocusChange(FocusCallback callback) {
    EnsureHost(true);
    if (!callback) throw Platform::ArgumentNullException("action");
    Enqueue(actionQueuesOnEachAppFocusFunc, noActionQueueToExecuteAppFocusFunc, std::move(callback));
}

void MainThreadExecutor::ExecuteRoutine(Engine::Routine routine) {
    EnsureHost(true);
    // On the main thread a missing host now means the game is not running.
    if (Platform::MainThread::IsMain() && !instance()) return;
    // std::function needs a copyable callable, so the routine is moved into a shared_ptr that
    // copies of the action can share.
    auto held = std::make_shared<Engine::Routine>(std::move(routine));
    Enqueue(actionQueuesFrameFunc, noActionQueueToExecuteFrameFunc, Action([held] {
                // The host is looked up again when the action runs, since an earlier action of the
                // same batch may have destroyed it; the routine is then dropped.
                if (auto* host = instance()) host->StartRoutine(std::move(*held));
            }));
}

void MainThreadExecutor::StartSequence(Services::DevTools::Sequence& sequence, int32_t numberOfRepeat,
                                       float initialDelay, float repeateRate) {
    // Nothing is queued here: RunOn starts the routine within this call. If the game is not
    // running there is still no host, and the sequence does not start.
    if (!instance()) initMainThread(false);
    if (auto* host = instance()) sequence.RunOn(host, initialDelay, repeateRate, numberOfRepeat);
}

void MainThreadExecutor::StopAllRoutine() {
    if (auto* host = instance()) host->StopAllRoutines();
}

void MainThreadExecutor::ResetForTests() {
    auto drop = [](auto& queue, std::atomic<bool>& flag) {
        std::lock_guard l(queue.lock);
        queue.items.clear();
        flag.store(true, std::memory_order_release);
    };
    drop(actionQueuesFrameFunc, noActionQueueToExecuteFrameFunc);
    drop(actionQueuesLateFrameFunc, noActionQueueToExecuteLateFrameFunc);
    drop(actionQueuesFixedStepFunc, noActionQueueToExecuteFixedStepFunc);
    drop(actionQueuesAppFocusFunc, noActionQueueToExecuteAppFocusFunc);
    drop(actionQueuesOnEachAppFocusFunc, noActionQueueToExecuteAppFocusFunc);
    hostRequested.store(false, std::memory_order_release);
}

void MainThreadExecutor::Awake() {
    const HostState* state = FindState();
    // A dispatcher placed in a stage finds the flag unset and has the persistent host built; it
    // does not become the host itself.
    if (!state || !state->alreadyInstantiate) initMainThread(true);
}

void MainThreadExecutor::OnDisable() {
    // A spare dispatcher being disabled must not unregister the one in use.
    if (instance() == this) {
        SetInstance(nullptr);
        hostRequested.store(false, std::memory_order_release);
    }
}

// Only the host in use runs passes: a second dispatcher placed in a stage would otherwise run the
// permanent focus callbacks twice and split a frame's batch.

void MainThreadExecutor::Update() {
    // The flag is tested first, so an idle frame costs one atomic load and no lock.
    if (noActionQueueToExecuteFrameFunc.load(std::memory_order_acquire) || instance() != this) return;
    RunPass(actionQueuesFrameFunc, noActionQueueToExecuteFrameFunc, actionCopiedQueueFrameFunc);
}

void MainThreadExecutor::LateUpdate() {
    if (noActionQueueToExecuteLateFrameFunc.load(std::memory_order_acquire) || instance() != this) return;
    RunPass(actionQueuesLateFrameFunc, noActionQueueToExecuteLateFrameFunc, actionCopiedQueueLateFrameFunc);
}

void MainThreadExecutor::FixedUpdate() {
    if (noActionQueueToExecuteFixedStepFunc.load(std::memory_order_acquire) || instance() != this) return;
    RunPass(actionQueuesFixedStepFunc, noActionQueueToExecuteFixedStepFunc, actionCopiedQueueFixedStepFunc);
}

namespace {
// One failing action is logged and ends only its own call: the rest of the batch holds other
// callers' work (store writes, re-registrations) that must not be lost.
template <class F, class... A>
void RunEach(std::vector<F>& batch, A... args) {
    for (auto& item : batch) {
        try {
            item(args...);
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
}
}  // namespace

// Runs what was queued before the swap. If action A queues B, B goes into the fresh list and runs
// at the next pass, so an action that queues itself again runs once per pass.
void MainThreadExecutor::RunPass(Queue<Action>& queue, std::atomic<bool>& emptyFlag,
                                 std::vector<Action>& batch) {
    // The batch is taken off the component while it runs: an action may destroy the host.
    const Engine::ObjectId life = objectId();
    std::vector<Action> running = std::move(batch);
    running.clear();
    {
        std::lock_guard l(queue.lock);
        // The queue receives the empty vector with its old capacity, so two buffers alternate and
        // steady traffic stops allocating.
        running.swap(queue.items);
        emptyFlag.store(true, std::memory_order_release);
    }
    // Runs with the lock released: the lock is not recursive, and an action that queues more work
    // would spin on it for ever.
    RunEach(running);
    running.clear();
    // `batch` is a member of this component, so it may be touched only if the component survived
    // its own actions; `life` was copied beforehand for that test.
    if (Engine::IsAlive(life)) batch = std::move(running);
}

void MainThreadExecutor::OnApplicationFocus(bool hasFocus) {
    if (noActionQueueToExecuteAppFocusFunc.load(std::memory_order_acquire) || instance() != this) return;
    const Engine::ObjectId life = objectId();
    std::vector<FocusCallback> running = std::move(actionCopiedQueueAppFocusFunc);
    running.clear();
    {
        // Both locks are needed because one flag covers both lists. No other code here holds the
        // two together, so their order cannot deadlock.
        std::lock_guard oneShot(actionQueuesAppFocusFunc.lock);
        std::lock_guard each(actionQueuesOnEachAppFocusFunc.lock);
        running.swap(actionQueuesAppFocusFunc.items);
        // Copied, not moved, since these callbacks stay registered. One added during the pass is
        // first called at the next change.
        running.insert(running.end(), actionQueuesOnEachAppFocusFunc.items.begin(),
                       actionQueuesOnEachAppFocusFunc.items.end());
        // With a permanent callback registered the flag stays false, and each later focus change
        // runs a pass.
        noActionQueueToExecuteAppFocusFunc.store(actionQueuesOnEachAppFocusFunc.items.empty(),
                                                 std::memory_order_release);
    }
    RunEach(running, hasFocus);
    running.clear();
    if (Engine::IsAlive(life)) actionCopiedQueueAppFocusFunc = std::move(running);
}

}  // namespace Pelnor::Tools::Runtime
