// Small helpers of the game: delayed calls on a behaviour's routines, number shaping, and the
// one registration rule of the game's single instances. Main thread only.
//
//   Util::CallDelay(this, 0.4f, [this] { StartRound(); });   // 0.4 s of scaled game time later
#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"

class Util : public Engine::Behaviour {
public:
    // Runs `onExecute` (when set) on the first frame at or after `delay` seconds of scaled game
    // time. Nothing cancels the wait; it ends without running when `context` is destroyed or
    // deactivated.
    static void CallDelay(Engine::Behaviour* context, float delay, std::function<void()> onExecute);
    static void DelayedExecution(Engine::Behaviour* context, float delay, std::function<void()> onExecute);

    // Moves `value` towards `target` by at most `maxMove`.
    static float Approach(float value, float target, float maxMove);
    // Maps `currentValue` from [currentMin, currentMax] to [newMin, newMax] (no guard for an empty range).
    static float Transpose(float currentValue, float currentMin, float currentMax, float newMin,
                           float newMax);
    // Clears the engine editor's log window; there is no such window outside the editor.
    static void ClearConsole();
};

// The registration rule shared by the game's single instances: the first live one stays, a
// newcomer is reported and left alone.
template <class T>
void RegisterSingleton(Engine::HostRef<T>& instance, T* candidate, const std::string& className) {
    if (instance) {
        Engine::Debug::LogWarning("Singleton Warning :: An instance of " + className + " already exists!");
        return;
    }
    instance = candidate;
}
