/*
 * Drives coroutines as cooperative routines, each a stack of frames in which the innermost nested
 * one runs first. Starting a routine runs it at once to its first wait, and it joins the active
 * list only if it is still waiting. Each pass then asks whether the top frame's wait is over for
 * the given phase and, if so, steps the routine. Stopping only sets a flag; frames are freed by
 * the step or by the clean-up that ends a pass.
 */
#include "engine/routines/Routine.h"

#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace detail {
double ScaledNow() {
    return Time::timeAsDouble();
}
double RealtimeNow() {
    return Time::realtimeSinceStartupAsDouble();
}
}  // namespace detail

// The stack owns raw coroutine handles. Whoever destroys frames elsewhere also clears the stack or
// pops the entry, so none is destroyed twice.
RoutineState::~RoutineState() {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
}

bool RoutineHandle::IsRunning() const {
    return state && !state->done && !state->stopped;
}

RoutineHandle RoutineRunner::Start(Routine routine, const Behaviour* owner) {
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    if (!routine) {
        state->done = true;
        return RoutineHandle(state);
    }
    state->stack.push_back(routine.release());
    if (Step(*state)) active.push_back(state);
    return RoutineHandle(state);
}

// A routine may stop itself while its frame is executing, and destroying a coroutine that is not
// suspended is undefined, so this only marks it.
void RoutineRunner::Stop(const RoutineHandle& handle) {
    if (!handle.state || handle.state->done) return;
    // Frames are freed once the routine is off the stack (in Step, or at the next pass).
    handle.state->stopped = true;
}

void RoutineRunner::StopAllOwnedBy(const Behaviour* owner) {
    for (auto& s : active)
        if (s->owner == owner) s->stopped = true;
}

void RoutineRunner::StopAll() {
    for (auto& s : active) s->stopped = true;
}

// Returns true when the routine is suspended on a wait, false when it has ended and its frames are
// gone.
bool RoutineRunner::Step(RoutineState& state) {
    while (!state.stack.empty()) {
        auto top = state.stack.back();
        state.running = true;
        top.resume();
        state.running = false;
        auto& promise = top.promise();
        // An exception in a nested routine ends the whole stack; the parents are destroyed, not
        // resumed with it.
        if (promise.error) {
            Debug::LogException(promise.error);
            state.stopped = true;
        }
        if (state.stopped) break;
        if (top.done()) {
            top.destroy();
            state.stack.pop_back();
            continue;  // the parent goes on at once
        }
        if (std::holds_alternative<detail::WaitNested>(promise.wait)) {
            auto child = std::exchange(promise.nested, {});
            // Cleared so the parent does not look as if it still waits for this child. An empty
            // child is skipped and the parent resumes at once.
            promise.wait = detail::WaitNext{};
            if (child) state.stack.push_back(child);
            continue;
        }
        return true;
    }
    for (auto it = state.stack.rbegin(); it != state.stack.rend(); ++it) it->destroy();
    state.stack.clear();
    state.done = true;
    return false;
}

bool RoutineRunner::Due(const detail::Wait& wait, Phase phase) {
    switch (phase) {
        case Phase::EndOfFrame:
            return std::holds_alternative<detail::WaitEnd>(wait);
        case Phase::FixedUpdate:
            return std::holds_alternative<detail::WaitFixed>(wait);
        case Phase::Frame:
            break;
    }
    if (std::holds_alternative<detail::WaitNext>(wait)) return true;
    // With `until` at 2.5, a pass at 2.49 keeps waiting and one at 2.51 resumes.
    if (auto* w = std::get_if<detail::WaitScaled>(&wait)) return detail::ScaledNow() >= w->until;
    if (auto* w = std::get_if<detail::WaitRealtime>(&wait)) return detail::RealtimeNow() >= w->until;
    if (auto* w = std::get_if<detail::WaitPredicate>(&wait)) {
        bool value = w->predicate ? w->predicate() : true;
        return w->whileTrue ? !value : value;
    }
    if (auto* w = std::get_if<detail::WaitHandle>(&wait)) return w->handle.IsDone();
    return false;
}

void RoutineRunner::Run(Phase phase) {
    // Routines started during this pass already ran to their first yield; they wait for the next.
    const size_t count = active.size();
    bool anyEnded = false;
    for (size_t i = 0; i < count; ++i) {
        // The reference survives a routine being started during the step: the list may reallocate,
        // but the state itself stays on the heap.
        RoutineState& state = *active[i];
        if (state.stopped || state.done) {
            anyEnded = true;
            continue;
        }
        auto& wait = state.stack.back().promise().wait;
        bool due = false;
        try {
            due = Due(wait, phase);
        } catch (...) {
            Debug::LogException(std::current_exception());
            state.stopped = true;
            anyEnded = true;
            continue;
        }
        if (due && !Step(state)) anyEnded = true;
    }
    if (anyEnded) {
        // Compacts in order: from A, B (ended), C, A stays at 0, C moves to 1 and the size becomes
        // 2. It covers the full list, so routines started in this pass are kept.
        size_t out = 0;
        for (size_t i = 0; i < active.size(); ++i) {
            auto& s = active[i];
            if (s->stopped && !s->done) {
                for (auto it = s->stack.rbegin(); it != s->stack.rend(); ++it) it->destroy();
                s->stack.clear();
                s->done = true;
            }
            if (!s->done) active[out++] = std::move(s);
        }
        active.resize(out);
    }
}

}  // namespace Engine
