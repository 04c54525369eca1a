// The duel's touch input: each finger going down counts for the player whose half of the screen
// it lands on: the left half when x < float(width / 2) with the width halved as an integer, the
// right half otherwise (so with 1081 pixels, x = 540 is the right half). What a tap does depends
// on the round controller's state. Main thread only.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/input/Touch.h"

class SamuraiControllerOneTap;

class InputManagerOneTap : public Engine::Behaviour {
public:
    void FingerDown(const Engine::Finger& finger);
    void AssignLeftSamurai(SamuraiControllerOneTap* samurai);
    void AssignRightSamurai(SamuraiControllerOneTap* samurai);

    // Whether a tap at screen x belongs to the left player on a screen `width` pixels wide.
    static bool IsLeftHalf(float x, int32_t width);

    SamuraiControllerOneTap* LeftSamurai() const { return leftSamurai.get(); }
    SamuraiControllerOneTap* RightSamurai() const { return rightSamurai.get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<SamuraiControllerOneTap> leftSamurai;
    Engine::Ref<SamuraiControllerOneTap> rightSamurai;
    bool subscribed = false;
};
