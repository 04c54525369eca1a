// Sprite frames carried by animation clips and shown by the animator's sprite renderers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorOverrideController.h"
#include "engine/media/SpriteRenderer.h"
#include "tests/support/engine/TestHost.h"

using Engine::AnimationClip;
using Engine::SpriteKeyframe;
using Engine::SpriteRenderer;

namespace {
using SpritePtr = std::shared_ptr<Engine::Sprite>;

SpritePtr Frame(const std::string& name) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    texture->SetName(name);
    return Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0});
}

// A fighter whose graphics sit on a child "Graphics": Idle loops two frames over 1 s, Attack
// shows two frames over 0.5 s and stays on the last; Die has no frames of its own.
struct FighterRig {
    TestHost host;
    SpritePtr idle0 = Frame("idle0"), idle1 = Frame("idle1"), attack0 = Frame("attack0"),
              attack1 = Frame("attack1");
    Engine::Animator* animator = nullptr;
    SpriteRenderer* body = nullptr;
    AnimationClip* attack = nullptr;
    Engine::AnimatorController* controller = nullptr;

    FighterRig() {
        auto& fighter = host.Spawn("fighter");
        auto* graphics = Engine::SceneObject::Create("Graphics", fighter.transform());
        body = &graphics->AddComponent<SpriteRenderer>();
        auto* idle = AnimationClip::Create("idle", 1.0f, true);
        idle->SetSpriteCurve("Graphics", {{0.5f, idle1}, {0.0f, idle0}});  // sorted by time
        attack = AnimationClip::Create("attack", 0.5f);
        attack->SetSpriteCurve("Graphics", {{0.0f, attack0}, {0.25f, attack1}});
        controller = Engine::AnimatorController::Create("samurai");
        controller->AddState("Idle", idle);
        controller->AddState("Attack", attack);
        controller->AddState("Die", AnimationClip::Create("die", 0.8f));
        animator = &fighter.AddComponent<Engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
    }
    std::string Shown() const { return body->sprite() ? body->sprite()->texture()->name() : "none"; }
};
}  // namespace

TEST(SpriteAnimation, CurveGivesTheLastKeyAtOrBeforeATime) {
    TestHost host;
    const SpritePtr a = Frame("a"), b = Frame("b");
    Engine::SpriteCurve curve{"", {{0.2f, a}, {0.6f, b}}};
    struct Case {
        float time;
        SpritePtr expected;
    };
    for (const auto& c : std::vector<Case>{{0.0f, a}, {0.2f, a}, {0.5f, a}, {0.6f, b}, {5.0f, b}})
        EXPECT_EQ(curve.Evaluate(c.time), c.expected) << c.time;
    EXPECT_EQ(Engine::SpriteCurve{}.Evaluate(0), nullptr);

    auto* clip = AnimationClip::Create("clip", 1.0f);
    clip->SetSpriteCurve("", {{0.0f, a}});
    clip->SetSpriteCurve("Child", {{0.0f, b}});
    clip->SetSpriteCurve("", {{0.0f, b}});  // replaces the curve of that path
    ASSERT_EQ(clip->spriteCurves().size(), 2u);
    EXPECT_EQ(clip->spriteCurves()[1].path, "");
    EXPECT_EQ(clip->spriteCurves()[1].keys.front().sprite, b);
    clip->SetSpriteCurve("Child", {});
    EXPECT_EQ(clip->spriteCurves().size(), 1u);
}

TEST(SpriteAnimation, StatesShowTheirFramesOnTheNamedChild) {
    FighterRig rig;
    rig.host.RunFrames(1);
    EXPECT_EQ(rig.Shown(), "idle0");
    rig.host.RunFrames(30);  // 0.5 s
    EXPECT_EQ(rig.Shown(), "idle1");
    rig.host.RunFrames(30);  // the loop starts over
    EXPECT_EQ(rig.Shown(), "idle0");

    rig.animator->Play("Attack", -1, 0);
    EXPECT_EQ(rig.Shown(), "idle0");  // applied when the animator steps
    rig.host.RunFrames(1);
    EXPECT_EQ(rig.Shown(), "attack0");
    rig.host.RunFrames(15);  // 0.25 s
    EXPECT_EQ(rig.Shown(), "attack1");
    rig.host.RunFrames(60);  // past the end of a clip that does not loop: its last frame stays
    EXPECT_EQ(rig.Shown(), "attack1");

    // A state without frames leaves the sprite alone.
    rig.animator->Play("Die", -1, 0);
    rig.host.RunFrames(5);
    EXPECT_EQ(rig.Shown(), "attack1");

    // Playing part-way in starts at that frame.
    rig.animator->Play("Idle", -1, 0.75f);
    rig.host.RunFrames(1);
    EXPECT_EQ(rig.Shown(), "idle1");
}

TEST(SpriteAnimation, OwnObjectPathsOverridesAndMissingTargets) {
    FighterRig rig;
    // A renderer on the animator's own object takes the curves with an empty path.
    auto& own = rig.animator->sceneObject()->AddComponent<SpriteRenderer>();
    rig.attack->SetSpriteCurve("", {{0.0f, rig.idle1}});
    // A path that names nothing is skipped.
    rig.attack->SetSpriteCurve("Graphics/Missing", {{0.0f, rig.idle0}});
    rig.animator->Play("Attack", -1, 0);
    rig.host.RunFrames(1);
    EXPECT_EQ(own.sprite(), rig.idle1);
    EXPECT_EQ(rig.Shown(), "attack0");

    // An override's clip brings its own frames.
    auto* heavy = AnimationClip::Create("heavy", 0.5f);
    auto heavyFrame = Frame("heavy");
    heavy->SetSpriteCurve("Graphics", {{0.0f, heavyFrame}});
    auto* swap = Engine::AnimatorOverrideController::Create(rig.controller);
    swap->Set(rig.attack, heavy);
    rig.animator->SetRuntimeAnimatorController(swap);
    rig.animator->Play("Attack", -1, 0);
    rig.host.RunFrames(1);
    EXPECT_EQ(rig.Shown(), "heavy");
}
