/*
 * Keeps a retry cycle as two flags, a failure count and a growing delay, with at most one delayed
 * sequence held at a time. The owner reports each outcome, and a failure report is what schedules
 * the next attempt.
 */
#include "foundation/extensions/ExponentialBackOff.h"

#include "foundation/dispatch/Sequence.h"

namespace Pelnor::Tools::Class {

ExponentialBackOff::ExponentialBackOff(std::function<void(int32_t)> actionToRepeat, float intitialTimeToWait,
                                       float multiplicator, int32_t maximumRepetition)
    : _actionToRepeat(std::move(actionToRepeat)),
      _initialTimeToWait(intitialTimeToWait),
      _multiplicator(multiplicator),
      _maximumRepetition(maximumRepetition) {
    Reset();
}

ExponentialBackOff::~ExponentialBackOff() {
    StopPending();
}

void ExponentialBackOff::StopPending() {
    if (_currentSequence && _currentSequence->IsRunning()) _currentSequence->StopNow();
}

void ExponentialBackOff::Reset() {
    StopPending();
    _hasFailed = false;
    // Idle counts as succeeded, so IsPending is false until Start.
    _hasSucceded = true;
    _currentDelay = _initialTimeToWait;
    _nbRepeated = 0;
}

void ExponentialBackOff::Start() {
    Reset();
    // Cleared before the action runs, because the action may report its outcome at once and that
    // result must stand.
    _hasSucceded = false;
    if (_actionToRepeat) _actionToRepeat(0);
}

void ExponentialBackOff::Failed() {
    _hasSucceded = false;
    ++_nbRepeated;
    // At or above: a maximum of 0 gives up at the first failure instead of never.
    if (_maximumRepetition != -1 && _nbRepeated >= _maximumRepetition) {
        _hasFailed = true;
        return;
    }
    StopPending();
    _currentSequence = Services::DevTools::Sequence::Create();
    // The lambda holds a bare this, which is why the destructor stops a pending sequence.
    _currentSequence->AddDelay(_currentDelay).AddAction([this] {
        if (_actionToRepeat) _actionToRepeat(_nbRepeated);
    });
    _currentSequence->Run(0);
    // Grows only after the current delay was used: 1 s with factor 2 waits 1, 2, 4, then 8 s, and
    // with a maximum of 5 the fifth failure gives up.
    _currentDelay *= _multiplicator;
}

void ExponentialBackOff::Succeded() {
    _hasSucceded = true;
    _hasFailed = false;
    _currentDelay = _initialTimeToWait;
}

}  // namespace Pelnor::Tools::Class
