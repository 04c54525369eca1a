/*
 * Checks that a Disabler removes its scene object unless the switch for the platform being built
 * for is on; here that is showOnAndroid.
 */
#include <gtest/gtest.h>

#include "engine/core/Stage.h"
#include "foundation/singletons/Disabler.h"
#include "tests/support/engine/TestHost.h"

namespace {

TEST(Disabler, RemovesItsObjectUnlessShownOnTheBuildPlatform) {
    TestHost host;
    Engine::Stages::Register(42, "Disablers", [] {
        auto* hidden = Engine::SceneObject::Create("hidden");
        auto& off = hidden->AddComponent<Pelnor::Tools::Runtime::Disabler>();
        off.showOnIOS = true;  // other platforms' switches are not read
        auto* shown = Engine::SceneObject::Create("shown");
        shown->AddComponent<Pelnor::Tools::Runtime::Disabler>().showOnAndroid = true;
    });
    ASSERT_TRUE(Engine::Stages::LoadStage(42));
    // The stage is already built, so its registration can go before the objects are examined.
    Engine::Stages::Unregister(42);
    // The removal is checked after a frame has run, not directly after loading.
    host.RunFrames(1);
    EXPECT_EQ(Engine::FindSceneObject("hidden"), nullptr);
    EXPECT_NE(Engine::FindSceneObject("shown"), nullptr);
}

}  // namespace
