/*
 * Builds a list of step factories and plays it as one coroutine. RunRepeat clears the stop flags
 * and goes through MainThreadExecutor::StartSequence, which finds or makes the host and calls back
 * RunOn; that starts GlobalRoutine on it. GlobalRoutine calls each factory in turn and waits on
 * what it returns, pass after pass. Stop and StopNow only set flags, which the routine reads at
 * its own checkpoints.
 */
#include "foundation/dispatch/Sequence.h"

#include <utility>

#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/logging/KernixLog.h"

namespace Pelnor::Services::DevTools {

using UI::ZenthicConsole::KernixLog;

namespace {
Engine::Routine DelayRoutine(float seconds) {
    co_yield Engine::WaitForSeconds{seconds};
}
Engine::Routine RealTimeDelayRoutine(float seconds) {
    co_yield Engine::WaitForSecondsRealtime{seconds};
}
Engine::Routine FrameDelayRoutine(int32_t frameCount) {
    // Zero or a negative count ends at once without waiting a frame.
    for (int32_t i = 0; i < frameCount; ++i) co_yield nullptr;
}
// The condition is taken by value so that it lives in the coroutine's frame; it is tested before
// the first wait, so one already true costs no frame of its own.
Engine::Routine WaitUntilRoutine(std::function<bool()> condition) {
    while (!condition()) co_yield nullptr;
}
}  // namespace

std::shared_ptr<Sequence> Sequence::Create() {
    return std::make_shared<Sequence>(Private{});
}

Sequence::StepFactory Sequence::ActionStep(std::function<void()> function) {
    return [function = std::move(function)]() -> std::optional<Engine::Routine> {
        function();
        return std::nullopt;
    };
}

Sequence::StepFactory Sequence::RoutineStep(Engine::Routine routine) {
    // Shared by the copies of this step (AddSequence); once handed out it stays ended.
    auto held = std::make_shared<Engine::Routine>(std::move(routine));
    // The first pass takes the routine and leaves an empty one behind; later passes get that empty
    // one, which GlobalRoutine skips without a wait.
    return [held]() -> std::optional<Engine::Routine> { return std::exchange(*held, Engine::Routine()); };
}

Sequence& Sequence::AddStep(StepFactory factory) {
    _registeredRoutines.push_back(std::move(factory));
    return *this;
}

Sequence& Sequence::AddActionStep(std::function<void()> function) {
    return AddStep(ActionStep(std::move(function)));
}

Sequence& Sequence::AddAction(Engine::Routine routine) {
    return AddStep(RoutineStep(std::move(routine)));
}

Sequence& Sequence::AddSequence(const Sequence& seq) {
    // Copied first: `seq` may be this sequence.
    std::vector<StepFactory> steps = seq._registeredRoutines;
    for (auto& step : steps) _registeredRoutines.push_back(std::move(step));
    return *this;
}

Sequence& Sequence::AddDelay(float time) {
    return AddStep([time]() -> std::optional<Engine::Routine> { return DelayRoutine(time); });
}

Sequence& Sequence::AddRealTimeDelay(float time) {
    return AddStep([time]() -> std::optional<Engine::Routine> { return RealTimeDelayRoutine(time); });
}

Sequence& Sequence::AddFrameDelay(int32_t frameCount) {
    return AddStep(
        [frameCount]() -> std::optional<Engine::Routine> { return FrameDelayRoutine(frameCount); });
}

Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
    return AddStep([condition = std::move(condition)]() -> std::optional<Engine::Routine> {
        return WaitUntilRoutine(condition);
    });
}

void Sequence::Clear() {
    _registeredRoutines.clear();
}

void Sequence::Run(float delay) {
    RunRepeat(1, delay, 0);
}

void Sequence::RunRepeat(int32_t numberOfRepeat, float initialDelay, float repeateRate) {
    if (isRunning) {
        KernixLog::LogWarning(IS_RUNNING);
        return;
    }
    // Reset before the start, because the first step may run inside StartSequence; a Stop it makes
    // would be lost if the flags were cleared afterwards.
    _stopNow = false;
    _stop = false;
    Tools::Runtime::MainThreadExecutor::StartSequence(*this, numberOfRepeat, initialDelay, repeateRate);
}

void Sequence::RunOn(Tools::Runtime::MainThreadExecutor* thread, float initialDelay, float repeateRate,
                     int32_t numberOfRepeat) {
    if (!thread) return;
    // shared_from_this needs a shared_ptr owner, which Create provides. The new run number lets an
    // older run's guard see that it is out of date.
    thread->StartRoutine(
        GlobalRoutine(shared_from_this(), ++runCount, initialDelay, repeateRate, numberOfRepeat));
}

std::shared_ptr<Sequence> Sequence::Run(Engine::Routine routine, float delay) {
    return Start(RoutineStep(std::move(routine)), delay, 0, 1);
}

std::shared_ptr<Sequence> Sequence::Start(StepFactory factory, float initialDelay, float repeateRate,
                                          int32_t numberOfRepeat) {
    auto sequence = Create();
    if (factory) {
        sequence->AddStep(std::move(factory));
        sequence->RunRepeat(numberOfRepeat, initialDelay, repeateRate);
    }
    return sequence;
}

void Sequence::Stop() {
    if (!isRunning) KernixLog::LogWarning(IS_NOT_RUNNING);
    _stop = true;
}

void Sequence::StopNow() {
    if (!isRunning) KernixLog::LogWarning(KernixLog::LogSource::Sequence, IS_NOT_RUNNING);
    // A step already being waited on finishes its wait first, since the flag is read only between
    // steps.
    _stopNow = true;
}

Engine::Routine Sequence::GlobalRoutine(std::shared_ptr<Sequence> self, uint64_t run, float initialDelay,
                                        float repeateRate, int32_t numberOfRepeat) {
    // A run that ends abnormally (a failing step, the host destroyed, its routines stopped) still
    // clears IsRunning when its frame goes, so the sequence can be run again.
    struct RunningGuard {
        // A raw pointer is enough: `self` is a parameter held in the coroutine's frame and
        // outlives this local.
        Sequence* sequence;
        uint64_t run;
        ~RunningGuard() {
            // If run 1's frame is destroyed after run 2 has started, runCount is 2 and the guard
            // leaves run 2 marked as running.
            if (sequence->runCount == run) sequence->isRunning = false;
        }
    } guard{self.get(), run};

    int32_t passesLeft = numberOfRepeat;
    self->isRunning = true;
    if (initialDelay > 0) co_yield Engine::WaitForSeconds{initialDelay};
    for (;;) {
        // Indexed: steps added during a pass after the current position are seen by it.
        for (size_t i = 0; i < self->_registeredRoutines.size(); ++i) {
            if (self->_stopNow) break;
            // Copied because the step may add steps or call Clear, which could destroy the stored
            // function while it is executing.
            StepFactory step = self->_registeredRoutines[i];
            std::optional<Engine::Routine> wait = step();
            if (!wait)
                co_yield nullptr;
            else if (*wait)
                co_yield std::move(*wait);
        }
        if (self->_stop || self->_stopNow) break;
        if (numberOfRepeat != -1) {
            --passesLeft;
            // With 3, passesLeft goes 2, 1, 0 and the loop ends here before the pause: three
            // passes, two pauses. With 0 it drops to -1 after one pass.
            if (passesLeft < 1) break;
        }
        if (repeateRate > 0) co_yield Engine::WaitForSeconds{repeateRate};
        if (!(passesLeft > 0 || numberOfRepeat == -1)) break;
    }
    self->isRunning = false;
}

}  // namespace Pelnor::Services::DevTools
