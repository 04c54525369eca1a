#include "foundation/dispatch/GameTimer.h"

#include "engine/core/Time.h"
#include "foundation/dispatch/MainThreadExecutor.h"

namespace Pelnor::Tools::Runtime {

bool GameTimer::_isInit = false;
float GameTimer::_focusOutTime = 0;
float GameTimer::_focusInTime = 0;
float GameTimer::_baseTime = 0;

float GameTimer::GetTime() {
    if (!_isInit) Init();
    return Engine::Time::realtimeSinceStartup() - _baseTime;
}

void GameTimer::Init() {
    _isInit = true;
    MainThreadExecutor::ExecuteOnFocusChange(&GameTimer::OnAppFocus);
}

void GameTimer::OnAppFocus(bool hasFocus) {
    const float now = Engine::Time::realtimeSinceStartup();
    if (hasFocus) {
        _focusInTime = now;
        _baseTime += _focusInTime - _focusOutTime;
    } else {
        _focusOutTime = now;
    }
    // A one-shot callback: registering again is what makes it hear every change.
    MainThreadExecutor::ExecuteOnFocusChange(&GameTimer::OnAppFocus);
}

void GameTimer::ResetForTests() {
    _isInit = false;
    _focusOutTime = 0;
    _focusInTime = 0;
    _baseTime = 0;
}

}  // namespace Pelnor::Tools::Runtime
