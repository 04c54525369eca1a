/*
 * Turns finger-down events into calls on the round controller or on a fighter. Start hooks the
 * handler to the shared touch event and, if a round controller is registered by then, hooks the
 * two Assign methods to its events, which supply the fighters. Each tap is sorted by screen half
 * first and by the round's state second. OnDestroy takes the same hooks off again.
 */
#include "game/duel/InputManagerOneTap.h"

#include "engine/core/Time.h"
#include "game/duel/GameControllerOneTap.h"
#include "game/duel/SamuraiControllerOneTap.h"

bool InputManagerOneTap::IsLeftHalf(float x, int32_t width) {
    return x < static_cast<float>(width / 2);
}

void InputManagerOneTap::Start() {
    Engine::Touch::onFingerDown() +=
        Platform::Delegate<void(const Engine::Finger&)>(this, &InputManagerOneTap::FingerDown);
    // With no controller at this point the assignment hooks are never made, so both fighters stay
    // empty unless the Assign methods are called directly.
    if (auto* game = GameControllerOneTap::Instance.get()) {
        game->OnLeftSamuraiAssigned +=
            Platform::Delegate<void(SamuraiControllerOneTap*)>(this, &InputManagerOneTap::AssignLeftSamurai);
        game->OnRightSamuraiAssigned +=
            Platform::Delegate<void(SamuraiControllerOneTap*)>(this, &InputManagerOneTap::AssignRightSamurai);
    }
    subscribed = true;
}

void InputManagerOneTap::OnDestroy() {
    // If Start never ran, nothing was hooked and there is nothing to take off.
    if (!subscribed) return;
    Engine::Touch::onFingerDown() -=
        Platform::Delegate<void(const Engine::Finger&)>(this, &InputManagerOneTap::FingerDown);
    if (auto* game = GameControllerOneTap::Instance.get()) {
        game->OnLeftSamuraiAssigned -=
            Platform::Delegate<void(SamuraiControllerOneTap*)>(this, &InputManagerOneTap::AssignLeftSamurai);
        game->OnRightSamuraiAssigned -=
            Platform::Delegate<void(SamuraiControllerOneTap*)>(this, &InputManagerOneTap::AssignRightSamurai);
    }
}

void InputManagerOneTap::AssignLeftSamurai(SamuraiControllerOneTap* samurai) {
    leftSamurai = samurai;
}
void InputManagerOneTap::AssignRightSamurai(SamuraiControllerOneTap* samurai) {
    rightSamurai = samurai;
}

void InputManagerOneTap::FingerDown(const Engine::Finger& finger) {
    auto* game = GameControllerOneTap::Instance.get();
    if (!game) return;
    const bool left = IsLeftHalf(finger.screenPosition.x, Engine::Screen::width());
    switch (game->State()) {
        case GameState::STEADY:
            // An early tap needs only the side, so it counts even when that side has no fighter
            // assigned.
            game->RegisterSteadyInput(left);
            break;
        case GameState::PLAYING:
            // The fighter stamps the time itself and then reports to the controller. A side
            // without a fighter ignores the tap.
            if (auto* samurai = left ? leftSamurai.get() : rightSamurai.get()) samurai->Attack();
            break;
        case GameState::GAME_OVER:
            game->NextRound();
            break;
        case GameState::WAITING:
        case GameState::ATTACKING:
            break;
    }
}
