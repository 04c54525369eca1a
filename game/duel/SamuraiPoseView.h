// Shows a fighter's pose: the picture of the animator's current state on the image of the
// fighter's graphics object. When the fighter is mirrored (the right player's, scale x -1) it
// shows the state's left-facing picture and undoes the mirroring of its own rectangle, so the
// drawn rectangle never has a negative width. Main thread only.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"

class SamuraiPoseView : public Engine::Behaviour {
    ENGINE_CLONEABLE(SamuraiPoseView)
public:
    struct Pose {
        std::shared_ptr<Engine::Sprite> facingRight;
        std::shared_ptr<Engine::Sprite> facingLeft;
    };
    SamuraiPoseView() = default;

    std::map<std::string, Pose> poses;  // by animator state name

    void Refresh();

protected:
    void Awake() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
};
