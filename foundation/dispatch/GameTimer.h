// Seconds of real time since start-up, not counting the time the application spent out of focus;
// used for durations in analytics. It counts from the first gain of focus after its first use
// (a gain before any loss counts the time up to it as out of focus). Its count belongs to the
// host: a new host counts afresh. Main thread only.
#pragma once
#include <cstdint>

namespace Pelnor::Tools::Runtime {

class GameTimer {
public:
    static float GetTime();

private:
    struct State {
        State();
        uint64_t serial;  // tells this host's focus callbacks from those an earlier host left queued
        bool _isInit = false;
        float _focusOutTime = 0;
        float _focusInTime = 0;
        float _baseTime = 0;
    };
    static void Init(State& state);
    static void Listen(uint64_t serial);
    static void OnAppFocus(bool hasFocus, uint64_t serial);
};

}  // namespace Pelnor::Tools::Runtime
