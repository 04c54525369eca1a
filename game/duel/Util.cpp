/*
 * Delayed calls run as a routine on the given behaviour, which ties the wait to its life; the
 * number helpers keep no state.
 */
#include "game/duel/Util.h"

namespace {
// The callback is taken by value, so the routine holds its own copy during the wait.
Engine::Routine WaitThenRun(float delay, std::function<void()> onExecute) {
    co_yield Engine::WaitForSeconds{delay};
    if (onExecute) onExecute();
}
}  // namespace

void Util::CallDelay(Engine::Behaviour* context, float delay, std::function<void()> onExecute) {
    DelayedExecution(context, delay, std::move(onExecute));
}

void Util::DelayedExecution(Engine::Behaviour* context, float delay, std::function<void()> onExecute) {
    if (!Engine::IsAlive(context)) return;
    context->StartRoutine(WaitThenRun(delay, std::move(onExecute)));
}

float Util::Approach(float value, float target, float maxMove) {
    // The clamp prevents overshoot: from 9 towards 10 by at most 3 gives min(12, 10) = 10.
    return value > target ? std::max(value - maxMove, target) : std::min(value + maxMove, target);
}

float Util::Transpose(float currentValue, float currentMin, float currentMax, float newMin, float newMax) {
    // Mapping 5 from [0, 10] to [100, 200] gives 150. Input outside the range is not clamped: 12
    // gives 220.
    return (currentValue - currentMin) / (currentMax - currentMin) * (newMax - newMin) + newMin;
}

void Util::ClearConsole() {}
