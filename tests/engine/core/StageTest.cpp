/*
 * Loads stages built by registered callbacks and checks when a load finishes, which stage stays
 * active and what outlives a later load. Registry provides "Menu" as 100 and "Arena" as 101 for
 * the length of a test, and Marker records whether its builder's value was in place when Awake
 * ran.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "tests/support/engine/TestHost.h"

namespace {

class Marker : public Engine::Behaviour {
public:
    int value = 0;
    bool awokeWithValue = false;
    // The default 0 would give false, so true proves that Awake waited for the builder to set 7
    // after AddComponent.
    void Awake() override { awokeWithValue = value == 7; }
};

// Tests declare it before the host, so the host is destroyed first and the stages are unregistered
// after it.
struct Registry {
    Registry() {
        Engine::Stages::Register(100, "Menu", [] { Engine::SceneObject::Create("menu-root"); });
        Engine::Stages::Register(101, "Arena", [] {
            auto* o = Engine::SceneObject::Create("arena-root");
            o->AddComponent<Marker>().value = 7;  // builders set fields before Awake runs
        });
    }
    ~Registry() {
        Engine::Stages::Unregister(100);
        Engine::Stages::Unregister(101);
    }
};

TEST(Stages, AdditiveAsyncLoadCompletesOnALaterFrameAndCallsBack) {
    Registry reg;
    TestHost host;
    ASSERT_TRUE(Engine::Stages::LoadStage(100));
    auto op = Engine::Stages::LoadStageAsync("Arena", Engine::LoadStageMode::Additive);
    int calls = 0;
    op->OnCompleted([&](Engine::AsyncOperation& o) {
        ++calls;
        EXPECT_TRUE(o.isDone());
    });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(Engine::Stages::GetStageByName("Arena"), nullptr);
    host.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(calls, 1);
    auto* arena = Engine::Stages::GetStageByName("Arena");
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(Engine::Stages::GetActiveStage()->name(), "Menu") << "an additive load keeps the active stage";
    auto* marker = Engine::FindObjectOfType<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->awokeWithValue);
}

TEST(Stages, UnknownStageFailsAtOnceInsteadOfHanging) {
    TestHost host;
    // Nothing is registered as 999. The operation comes back done and failed with no frame run, so
    // a caller waiting on isDone does not wait forever.
    auto op = Engine::Stages::LoadStageAsync(999);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_FALSE(Engine::Stages::LoadStage("Nowhere"));
}

TEST(Stages, MergeAndKeepAcrossSingleLoads) {
    Registry reg;
    TestHost host;
    Engine::Stages::LoadStage(100);
    Engine::Stages::LoadStage(101, Engine::LoadStageMode::Additive);
    auto* kept = Engine::SceneObject::Create("persistent");
    Engine::DontDestroyOnLoad(kept);
    // Moves arena-root into Menu and removes Arena, leaving one stage with two roots. The object
    // named persistent is in neither number, as it already moved to the kept stage.
    Engine::Stages::MergeStages(Engine::Stages::GetStageByName("Arena"),
                                Engine::Stages::GetStageByName("Menu"));
    EXPECT_EQ(Engine::Stages::stageCount(), 1);
    EXPECT_EQ(Engine::Stages::GetStageByName("Menu")->rootCount(), 2);

    // References rather than plain pointers, because the load destroys menu-root and a pointer
    // could not show that.
    Engine::Ref<Engine::SceneObject> keptRef(kept);
    Engine::Ref<Engine::SceneObject> menuRoot(Engine::FindSceneObject("menu-root"));
    Engine::Stages::LoadStage(101);  // single: everything else goes
    EXPECT_FALSE(menuRoot);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(keptRef->stage(), Engine::Stages::KeptStage());
    EXPECT_EQ(Engine::Stages::KeptStage()->buildIndex(), -1);
}

}  // namespace
