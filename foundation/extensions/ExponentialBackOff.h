// Repeats an action after failures, each retry waiting longer than the one before: the caller
// calls Start, then Failed() or Succeded() as each attempt ends; a failure schedules the next
// attempt after the current delay (scaled game time), then multiplies the delay. After
// `maximumRepetition` failures (-1: never) it gives up. Main thread only (the waits are step
// sequences on the main-thread dispatcher).
//
//   ExponentialBackOff retry([&](int32_t attempt) { Connect(attempt); }, 1.0f, 2.0f, 5);
//   retry.Start();            // Connect(0); on failure retry.Failed(): Connect(1) a second later...
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace Pelnor::Services::DevTools {
class Sequence;
}

namespace Pelnor::Tools::Class {

class ExponentialBackOff {
public:
    ExponentialBackOff(std::function<void(int32_t)> actionToRepeat, float intitialTimeToWait,
                       float multiplicator, int32_t maximumRepetition);
    // A pending retry never outlives its back-off.
    ~ExponentialBackOff();
    ExponentialBackOff(const ExponentialBackOff&) = delete;
    ExponentialBackOff& operator=(const ExponentialBackOff&) = delete;

    int32_t RepetitionIndex() const { return _nbRepeated; }
    bool HasFailed() const { return _hasFailed; }
    bool HasSucceded() const { return _hasSucceded; }
    bool IsPending() const { return !_hasSucceded && !_hasFailed; }
    float CurrentDelay() const { return _currentDelay; }

    // Stops a pending retry; back to the initial delay with no failures counted.
    void Reset();
    // Reset, then the action with index 0.
    void Start();
    // Counts a failure; gives up when the count has reached the maximum, else schedules the
    // action with the count as its index after the current delay.
    void Failed();
    // Marks success and restores the initial delay (the count stays).
    void Succeded();

private:
    void StopPending();

    std::function<void(int32_t)> _actionToRepeat;
    float _initialTimeToWait;
    float _multiplicator;
    float _currentDelay = 0.0f;
    bool _hasSucceded = false;
    bool _hasFailed = false;
    int32_t _nbRepeated = 0;
    int32_t _maximumRepetition;
    std::shared_ptr<Services::DevTools::Sequence> _currentSequence;
};

}  // namespace Pelnor::Tools::Class
