#include "foundation/dispatch/GameTimer.h"

#include "engine/core/HostLocal.h"
#include "engine/core/Time.h"
#include "foundation/dispatch/MainThreadExecutor.h"

namespace Pelnor::Tools::Runtime {

GameTimer::State::State() {
    static uint64_t next = 0;
    serial = ++next;
}

float GameTimer::GetTime() {
    // Without a host there is no clock to count from.
    if (!Engine::Host::CurrentOrNull()) return Engine::Time::realtimeSinceStartup();
    State& state = Engine::HostLocal<State>::Get();
    if (!state._isInit) Init(state);
    return Engine::Time::realtimeSinceStartup() - state._baseTime;
}

void GameTimer::Init(State& state) {
    state._isInit = true;
    Listen(state.serial);
}

void GameTimer::Listen(uint64_t serial) {
    MainThreadExecutor::ExecuteOnFocusChange([serial](bool hasFocus) { OnAppFocus(hasFocus, serial); });
}

void GameTimer::OnAppFocus(bool hasFocus, uint64_t serial) {
    // The focus queue outlives hosts: a callback an earlier host left there counts for nobody.
    State* state = Engine::HostLocal<State>::Find();
    if (!state || state->serial != serial) return;
    const float now = Engine::Time::realtimeSinceStartup();
    if (hasFocus) {
        state->_focusInTime = now;
        state->_baseTime += state->_focusInTime - state->_focusOutTime;
    } else {
        state->_focusOutTime = now;
    }
    // A one-shot callback: registering again is what makes it hear every change.
    Listen(serial);
}

}  // namespace Pelnor::Tools::Runtime
