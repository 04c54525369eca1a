/*
 * Builds the one engine host, advances its clock and runs the systems of each frame in a fixed
 * order. RunFrames, Advance and RunRealtime only choose the deltas; Frame turns each into time and
 * passes control between the object world, the routines and the phase hooks. The constructor sets
 * currentHost before it runs the registered hooks and the destructor clears it last, so code
 * called from either can look the host up.
 */
#include "engine/core/Host.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "platform/core/MainThread.h"
#include "platform/device/Device.h"

namespace Engine {

namespace {
Host* currentHost = nullptr;

// A function-local static is built on first use, so a static initialiser in another source file
// can register a hook whatever the initialisation order.
std::vector<std::function<void(Host&)>>& HostHooks() {
    static std::vector<std::function<void(Host&)>> hooks;
    return hooks;
}
}  // namespace

void RegisterHostHook(std::function<void(Host&)> hook) {
    HostHooks().push_back(std::move(hook));
}

Host::Host() : Host(Options{}) {}

// Members are built in declaration order, so stages gets the address of objects before objects is
// constructed; its constructor may keep the pointer but not use it.
Host::Host(Options opts) : options(opts), stages(&objects), objects(routines, stages, timeState.time) {
    if (currentHost) throw std::logic_error("Only one engine host may exist at a time");
    currentHost = this;
    Platform::MainThread::SetCurrentAsMain();
    Platform::MainThread::SetErrorHook([](const std::exception_ptr& e) { Debug::LogException(e); });
    Platform::Device::SetLogSink([](const std::string& line) { Debug::Log(line); });
    Screen::SetSize(options.screenWidth, options.screenHeight);
    Screen::SetDpi(options.dpi);
    Random::InitState(options.randomSeed ? options.randomSeed
                                         : static_cast<uint32_t>(
                                               std::chrono::steady_clock::now().time_since_epoch().count()));
    for (auto& hook : HostHooks()) hook(*this);
}

// Host locals outlive the scene objects, so an OnDestroy can still reach them.
Host::~Host() {
    routines.StopAll();
    objects.Teardown();
    stages.Teardown();
    DestroyLocals();
    Platform::MainThread::SetErrorHook({});
    Platform::Device::SetLogSink({});
    currentHost = nullptr;
}

Host& Host::Current() {
    if (!currentHost) throw std::logic_error("No engine host exists");
    return *currentHost;
}

Host* Host::CurrentOrNull() {
    return currentHost;
}

size_t Host::NewLocalIndex() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Host::AddLocal(size_t index, void* value, void (*destroy)(void*)) {
    if (locals.size() <= index) locals.resize(index + 1, nullptr);
    locals[index] = value;
    localsMade.push_back({index, value, destroy});
}

void Host::DestroyLocals() {
    // One at a time from the newest: a destructor may still read an older one (or make another).
    while (!localsMade.empty()) {
        Local last = localsMade.back();
        localsMade.pop_back();
        // The slot reads null before the destructor runs, so a lookup from inside it does not find
        // the object being destroyed. One made anew there joins localsMade and is destroyed by
        // this same loop.
        locals[last.index] = nullptr;
        last.destroy(last.value);
    }
    locals.clear();
}

void Host::Boot(int32_t firstStage) {
    stages.Boot(firstStage);
}

SceneObject& Host::Spawn(std::string name, Transform* parent) {
    return *objects.CreateObject(std::move(name), parent, false, false);
}

// Frame loop

int32_t Host::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    int32_t id = nextHookId++;
    phaseHooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Host::RemovePhaseHook(int32_t id) {
    phaseHooks.erase(
        std::remove_if(phaseHooks.begin(), phaseHooks.end(), [id](const PhaseHook& h) { return h.id == id; }),
        phaseHooks.end());
}

void Host::RunPhase(FramePhase phase) {
    // Indexing and re-reading the size let a hook add others, which may reallocate the vector; one
    // added for this phase still runs in this pass.
    for (size_t i = 0; i < phaseHooks.size(); ++i) {
        if (phaseHooks[i].phase != phase) continue;
        auto hook = phaseHooks[i].hook;  // a hook may remove itself
        try {
            hook();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void Host::Frame(double deltaSeconds) {
    struct Framing {
        bool& flag;
        explicit Framing(bool& f) : flag(f) { flag = true; }
        ~Framing() { flag = false; }
    } framingNow(framing);
    // Only realtime gets the full delta: after a 0.5 s stall unscaledTime gains about 0.333 and
    // realtime gains 0.5.
    double unscaled = std::clamp(deltaSeconds, 0.0, 1.0 / 3.0);
    timeState.frameCount++;
    timeState.unscaledDeltaTime = unscaled;
    timeState.unscaledTime += unscaled;
    timeState.realtime += deltaSeconds;
    timeState.deltaTime = unscaled * timeState.timeScale;
    timeState.time += timeState.deltaTime;

    stages.ProcessStageOps();
    RunPhase(FramePhase::Input);
    objects.RunStarts();

    timeState.fixedAccumulator += timeState.deltaTime;
    // With frames of 1/60 s and a step of 0.02 s, six frames add 0.1 s and give five steps. The
    // 1e-9 absorbs rounding, so the fifth step does not slip to the seventh frame.
    for (int steps = 0; timeState.fixedAccumulator + 1e-9 >= timeState.fixedDeltaTime && steps < 8; ++steps) {
        timeState.fixedAccumulator -= timeState.fixedDeltaTime;
        timeState.fixedTime += timeState.fixedDeltaTime;
        objects.CallFixedUpdate();
        routines.Run(RoutineRunner::Phase::FixedUpdate);
    }
    // After a frame of 0.333 s, eight steps use 0.16 s and about 0.173 s is left. Dropping it
    // keeps one slow frame from causing catch-up steps in the next ones.
    if (timeState.fixedAccumulator > timeState.fixedDeltaTime) timeState.fixedAccumulator = 0;

    objects.CallUpdate();
    Platform::MainThread::Drain();
    routines.Run(RoutineRunner::Phase::Frame);
    RunPhase(FramePhase::PostUpdate);
    objects.CallLateUpdate();
    RunPhase(FramePhase::LateFrame);
    routines.Run(RoutineRunner::Phase::EndOfFrame);
    RunPhase(FramePhase::EndOfFrame);
    LogCallbacks::FlushToMainThread();
    objects.EndFrame();
    RunPhase(FramePhase::AfterFrame);
}

void Host::RunFrames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) Frame(options.frameTime);
}

void Host::Advance(double seconds) {
    const double step = options.frameTime;
    double left = seconds;
    while (left > 1e-9) {
        // Advance(0.04) with a step of 1/60 s runs two full frames and one of about 0.0067 s. The
        // tolerances keep rounding from adding a near-empty frame.
        double dt = left + 1e-9 >= step ? step : left;
        Frame(dt);
        left -= dt;
    }
}

void Host::RunRealtime(const std::function<bool()>& keepRunning) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!quitting && (!keepRunning || keepRunning())) {
        int32_t fps = Application::targetFrameRate();
        if (fps <= 0) fps = 60;
        auto frameLength = std::chrono::duration<double>(1.0 / fps);
        auto start = clock::now();
        // Measured from start to start, so the delta includes the previous frame's work and its
        // sleep.
        Frame(std::chrono::duration<double>(start - last).count());
        last = start;
        auto next = start + std::chrono::duration_cast<clock::duration>(frameLength);
        std::this_thread::sleep_until(next);
    }
}

void Host::SetFocus(bool hasFocus) {
    if (focused == hasFocus) return;
    focused = hasFocus;
    objects.BroadcastFocus(hasFocus);
    try {
        focusChanged.Invoke(hasFocus);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void Host::Quit() {
    if (quitting) return;
    quitting = true;
    objects.BroadcastQuit();
    try {
        quittingEvent.Invoke();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    // A separate try, so a throwing quit handler does not keep the stores from saving.
    try {
        savingAtQuit.Invoke();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace Engine
