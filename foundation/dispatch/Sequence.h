// A chainable script of timed steps (call an action, run a routine, wait scaled or real seconds,
// wait frames, wait for a condition) run as one routine on the main-thread dispatcher's host,
// once or repeatedly, with an initial delay and a pause between passes.
//
//   auto seq = Sequence::Create();
//   seq->AddAction([] { Open(); }).AddDelay(0.5f).AddAction([] { Close(); });
//   seq->RunRepeat(3, 0, 1);                        // three passes, one second apart
//   Sequence::Run([] { Refresh(); }, 2.0f);         // a one-step sequence, started now
//
// With no initial delay the first step runs inside the call that starts the run; an action step
// then waits one frame. Sequences are shared objects: a running one is kept alive by its routine.
// Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/routines/Routine.h"

namespace Pelnor::Tools::Runtime {
class MainThreadExecutor;
}

namespace Pelnor::Services::DevTools {

class Sequence : public std::enable_shared_from_this<Sequence> {
    struct Private {};

public:
    static constexpr const char* IS_NOT_RUNNING = "Sequence is not Running";
    static constexpr const char* IS_RUNNING = "Sequence is already Running";

    // A step: does its immediate work and returns what the sequence waits on. Nothing means one
    // frame; a routine is run to its end (an empty routine has already ended).
    using StepFactory = std::function<std::optional<Engine::Routine>()>;

    explicit Sequence(Private) {}
    static std::shared_ptr<Sequence> Create();

    // Building; each returns this sequence for chaining.
    template <class F>
    requires std::is_void_v<std::invoke_result_t<F&>> Sequence& AddAction(F&& function) {
        return AddActionStep(std::function<void()>(std::forward<F>(function)));
    }
    // Runs `routine` to its end; the same routine serves every pass, so once it has finished a
    // later pass moves straight on.
    Sequence& AddAction(Engine::Routine routine);
    // Copies `seq`'s steps as they are now.
    Sequence& AddSequence(const Sequence& seq);
    Sequence& AddDelay(float time);          // scaled game time
    Sequence& AddRealTimeDelay(float time);  // real time, whatever the time scale
    Sequence& AddFrameDelay(int32_t frameCount);
    Sequence& WaitUntil(std::function<bool()> condition);  // tested once a frame
    void Clear();

    void Run(float delay);
    // n >= 1 passes with `repeateRate` seconds between them; -1 until stopped; 0 or other
    // negatives one pass. Refused with a warning while running.
    void RunRepeat(int32_t numberOfRepeat, float initialDelay, float repeateRate);
    void RunOn(Tools::Runtime::MainThreadExecutor* thread, float initialDelay, float repeateRate,
               int32_t numberOfRepeat);

    // One-step sequences, started at once.
    static std::shared_ptr<Sequence> Run(Engine::Routine routine, float delay);
    template <class F>
    requires std::is_void_v<std::invoke_result_t<F&>>
    static std::shared_ptr<Sequence> Run(F&& function, float delay) {
        return Start(ActionStep(std::function<void()>(std::forward<F>(function))), delay, 0, 1);
    }
    template <class F>
    requires std::is_void_v<std::invoke_result_t<F&>>
    static std::shared_ptr<Sequence> RunRepeat(F&& function, int32_t numberOfRepeat, float initialDelay,
                                               float repeateRate) {
        return Start(ActionStep(std::function<void()>(std::forward<F>(function))), initialDelay, repeateRate,
                     numberOfRepeat);
    }
    // `factory` makes a fresh routine for each pass.
    template <class F>
    requires std::is_same_v<std::invoke_result_t<F&>, Engine::Routine>
    static std::shared_ptr<Sequence> RunRepeat(F&& factory, int32_t numberOfRepeat, float initialDelay,
                                               float repeateRate) {
        std::function<Engine::Routine()> make(std::forward<F>(factory));
        return Start([make]() -> std::optional<Engine::Routine> { return make(); }, initialDelay, repeateRate,
                     numberOfRepeat);
    }

    // Stop at the end of the running pass.
    void Stop();
    // Stop before the next step.
    void StopNow();

    bool IsRunning() const { return isRunning; }

private:
    Sequence& AddActionStep(std::function<void()> function);
    Sequence& AddStep(StepFactory factory);
    static StepFactory ActionStep(std::function<void()> function);
    static StepFactory RoutineStep(Engine::Routine routine);
    static std::shared_ptr<Sequence> Start(StepFactory factory, float initialDelay, float repeateRate,
                                           int32_t numberOfRepeat);
    static Engine::Routine GlobalRoutine(std::shared_ptr<Sequence> self, uint64_t run, float initialDelay,
                                         float repeateRate, int32_t numberOfRepeat);

    std::vector<StepFactory> _registeredRoutines;
    bool _stopNow = false;
    bool _stop = false;
    bool isRunning = false;
    uint64_t runCount = 0;  // tells a finished run's clean-up from a later run
};

}  // namespace Pelnor::Services::DevTools
