/*
 * Checks asynchronous additive stage loading: which root object the promise delivers, where it is
 * placed, and whether the loaded objects keep their own stage or move into the active one. Stages
 * registers small test stages, a test starts a load, and Await runs frames until the promise can
 * have settled. Each test creates the host before Stages, so the stages are unregistered while the
 * host is still alive.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Stage.h"
#include "foundation/singletons/AStageController.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Tools::Runtime::AStageController;

namespace {

class ArenaController : public AStageController {
public:
    // Static because the component is created inside a stage's build function, where the test
    // holds no pointer to it. The count outlives a test, so Stages resets it.
    static inline int initialised = 0;
    void InitStage() override { ++initialised; }
};

// Registers the test's stages for its lifetime.
struct Stages {
    Stages() {
        Engine::Stages::Register(0, "Main", [] { Engine::SceneObject::Create("menu"); });
        Engine::Stages::Register(51, "Arena", [] {
            // Created before "second", which makes it the first root and so the object the promise
            // resolves to.
            Engine::SceneObject::Create("arenaRoot")->AddComponent<ArenaController>();
            Engine::SceneObject::Create("second");
        });
        Engine::Stages::Register(52, "Empty", [] {});
        ArenaController::initialised = 0;
    }
    ~Stages() {
        for (int i : {0, 51, 52}) Engine::Stages::Unregister(i);
    }
};

// The optional separates two results: an empty root means the promise did not resolve, while a
// root holding nullptr means it resolved without an object.
struct Outcome {
    std::optional<Engine::Transform*> root;
    std::string error;
};

Outcome Await(TestHost& host, const Platform::Promise<Engine::Transform*>& promise) {
    Outcome out;
    promise.Then([&](Engine::Transform* t) { out.root = t; }).Catch([&](const std::exception& e) {
        out.error = e.what();
    });
    // The load finishes in a later frame, so without running frames the outcome would still be
    // empty.
    host.RunFrames(2);
    return out;
}

TEST(AStageController, LoadsAdditivelyPlacesTheFirstRootAndInitialisesIt) {
    TestHost host;
    Stages stages;
    // Gives the test an active stage of its own, against which the loaded objects' stage is
    // compared.
    ASSERT_TRUE(Engine::Stages::LoadStage(0));
    Engine::Stage* main = Engine::Stages::GetActiveStage();

    auto promise = AStageController::LoadStageAsync("Arena", Platform::Vector3{1, 2, 3}, false);
    EXPECT_TRUE(promise.IsPending()) << "loaded at a later frame";
    Outcome out = Await(host, promise);
    ASSERT_TRUE(out.root.has_value()) << out.error;
    ASSERT_NE(*out.root, nullptr);
    EXPECT_EQ((*out.root)->sceneObject()->name(), "arenaRoot");
    EXPECT_EQ((*out.root)->position(), (Platform::Vector3{1, 2, 3}));
    // Arena has two roots, but the controller sits on the first, so one load gives exactly one
    // call.
    EXPECT_EQ(ArenaController::initialised, 1);
    EXPECT_NE((*out.root)->sceneObject()->stage(), main) << "not merged";
    EXPECT_EQ(Engine::Stages::GetActiveStage(), main);
}

TEST(AStageController, MergingMovesTheLoadedObjectsIntoTheActiveStage) {
    TestHost host;
    Stages stages;
    ASSERT_TRUE(Engine::Stages::LoadStage(0));
    Engine::Stage* main = Engine::Stages::GetActiveStage();
    Outcome out = Await(host, AStageController::LoadStageAsync("Arena", true));
    ASSERT_TRUE(out.root.has_value()) << out.error;
    EXPECT_EQ((*out.root)->sceneObject()->stage(), main);
    // This overload takes no position, and the root ends up at the origin.
    EXPECT_EQ((*out.root)->position(), Platform::Vector3::zero());
    EXPECT_EQ(Engine::Stages::GetStageByName("Arena"), nullptr) << "the merged stage is gone";
}

TEST(AStageController, AStageWithoutObjectsResolvesNullAndAnUnknownOneRejects) {
    TestHost host;
    Stages stages;
    // No stage is loaded beforehand here, and the load still resolves.
    Outcome empty = Await(host, AStageController::LoadStageAsync("Empty", false));
    ASSERT_TRUE(empty.root.has_value());
    EXPECT_EQ(*empty.root, nullptr);

    Outcome unknown = Await(host, AStageController::LoadStageAsync("Nowhere", false));
    EXPECT_FALSE(unknown.root.has_value());
    EXPECT_NE(unknown.error.find("Nowhere"), std::string::npos);
}

}  // namespace
