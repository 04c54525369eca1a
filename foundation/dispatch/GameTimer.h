// Seconds of real time since start-up, not counting the time the application spent out of focus;
// used for durations in analytics. It counts from the first gain of focus after its first use
// (a gain before any loss counts the time up to it as out of focus). Main thread only.
#pragma once

namespace Pelnor::Tools::Runtime {

class GameTimer {
public:
    static float GetTime();

    // Tests only: forgets the counted time, as at process start.
    static void ResetForTests();

private:
    static void Init();
    static void OnAppFocus(bool hasFocus);

    static bool _isInit;
    static float _focusOutTime;
    static float _focusInTime;
    static float _baseTime;
};

}  // namespace Pelnor::Tools::Runtime
