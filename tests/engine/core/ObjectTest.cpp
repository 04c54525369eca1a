/*
 * Checks that references and ids name one particular object rather than an address, and that
 * destruction reaches only what it was asked for. Recycled components are built where the previous
 * one stood, which makes address reuse certain instead of a matter of luck. The other tests cover
 * starting, copies and the lookup of UI components.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIBehaviour.h"
#include "tests/support/engine/FixedSlot.h"
#include "tests/support/engine/TestHost.h"

namespace {

class Marker : public Engine::Behaviour {
public:
    int value = 0;
};

class Widget : public Engine::UI::UIBehaviour {};

// Made where the last one was.
class Recycled : public FixedSlot<Engine::Behaviour> {};

TEST(Object, StaleRefReadsNullWhenTheAddressIsReused) {
    TestHost host;
    auto& holder = host.Spawn("holder");
    Recycled* first = &holder.AddComponent<Recycled>();
    Engine::Ref<Recycled> old(first);
    const Engine::ObjectId oldId = first->objectId();
    // Noted while the component is alive, because first must not be followed after
    // DestroyImmediate; the address is only compared.
    const void* address = first;
    Engine::DestroyImmediate(first);
    ASSERT_FALSE(old);

    Recycled* reused = &holder.AddComponent<Recycled>();
    // An ASSERT, since without the same address the checks after it would say nothing about reuse.
    ASSERT_EQ(static_cast<const void*>(reused), address) << "the new component sits where the old one was";
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_FALSE(Engine::IsAlive(old));
    EXPECT_FALSE(Engine::IsAlive(oldId));
    EXPECT_NE(reused->objectId(), oldId);
    Engine::Ref<Recycled> fresh(reused);
    EXPECT_EQ(fresh.get(), reused);
    EXPECT_TRUE(Engine::IsAlive(reused->objectId()));
    // Converting to the base type must carry the old identity along. If it looked the object up by
    // address, it would wrongly find the new component.
    Engine::Ref<Engine::Behaviour> staleBase(old);
    EXPECT_EQ(staleBase.get(), nullptr) << "a stale reference converts to a stale one";
}

// A destruction asked for and then done at once is not done again to a newer object made where the
// first one was, whether it was asked for this frame or after a delay.
TEST(Object, AQueuedDestructionNeverReachesANewObjectAtTheSameAddress) {
    // With 0 the destruction is queued for the end of the frame, with 0.5 for half a second later.
    // Advance(1.0) runs past both, so a leftover request would have struck the new component by
    // then.
    for (const float delay : {0.0f, 0.5f}) {
        TestHost host;
        auto& holder = host.Spawn("holder");
        Recycled* first = &holder.AddComponent<Recycled>();
        const void* address = first;
        Engine::Destroy(first, delay);
        Engine::DestroyImmediate(first);

        Recycled* reused = &holder.AddComponent<Recycled>();
        ASSERT_EQ(static_cast<const void*>(reused), address)
            << "the new component sits where the old one was";
        Engine::Ref<Recycled> fresh(reused);
        host.Advance(1.0);
        EXPECT_TRUE(fresh) << "after a delay of " << delay << " s";
        if (fresh) Engine::DestroyImmediate(fresh.get());
    }
}

class StartCounter : public Engine::Behaviour {
public:
    // Static, so the count survives the components that raise it; the test sets it to 0 before
    // use.
    static inline int starts = 0;
    void Start() override { ++starts; }
};

TEST(Object, ABehaviourDestroyedBeforeItsFirstFrameIsNeverStarted) {
    TestHost host;
    auto& holder = host.Spawn("holder");
    StartCounter::starts = 0;
    Engine::DestroyImmediate(&holder.AddComponent<StartCounter>());
    auto& kept = holder.AddComponent<StartCounter>();
    auto& gone = host.Spawn("gone");
    // Of the three counters added, one is destroyed by itself and this one goes with its object,
    // which leaves only kept to start.
    gone.AddComponent<StartCounter>();
    Engine::DestroyImmediate(&gone);
    host.RunFrames(1);
    EXPECT_EQ(StartCounter::starts, 1) << "only the one still there starts";
    EXPECT_TRUE(Engine::IsAlive(&kept));
}

TEST(Object, RefsFollowDestructionOfObjectsComponentsAndCopies) {
    TestHost host;
    auto& object = host.Spawn("holder");
    auto& marker = object.AddComponent<Marker>();
    Engine::Ref<Marker> byType(&marker);
    Engine::Ref<Engine::Behaviour> byBase(byType);
    Engine::Ref<Engine::SceneObject> owner(&object);
    EXPECT_EQ(byBase.get(), &marker);

    // Copied while marker still exists; the copy gets an id of its own, so the later destruction
    // of the original does not touch copyRef.
    Engine::SceneObject* copy = Engine::Instantiate(&object);
    EXPECT_NE(copy->objectId(), object.objectId());
    Engine::Ref<Engine::SceneObject> copyRef(copy);

    Engine::Destroy(&marker);
    EXPECT_TRUE(byType) << "destruction waits for the end of the frame";
    host.RunFrames(1);
    EXPECT_FALSE(byType);
    EXPECT_FALSE(byBase);
    EXPECT_TRUE(owner);

    Engine::Destroy(&object);
    host.RunFrames(1);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(copyRef) << "a copy lives on its own";
    // A reference or id that never named an object reads as not alive, the same as a stale one.
    EXPECT_EQ(Engine::Ref<Marker>().get(), nullptr);
    EXPECT_FALSE(Engine::IsAlive(Engine::ObjectId{}));
}

TEST(Object, UIBehaviourFromAnswersOnlyForUIComponents) {
    TestHost host;
    auto* object = Engine::SceneObject::CreateUI("ui");
    auto& widget = object->AddComponent<Widget>();
    auto& marker = object->AddComponent<Marker>();
    EXPECT_EQ(Engine::UI::UIBehaviour::From(&widget), &widget);
    EXPECT_EQ(Engine::UI::UIBehaviour::From(&marker), nullptr);
    // Even the transform of an object made with CreateUI is not a UIBehaviour, and a null argument
    // gives null back.
    EXPECT_EQ(Engine::UI::UIBehaviour::From(object->transform()), nullptr);
    EXPECT_EQ(Engine::UI::UIBehaviour::From(nullptr), nullptr);
}

}  // namespace
