#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIBehaviour.h"
#include "tests/support/TestHost.h"

namespace {

class Marker : public Engine::Behaviour {
public:
    int value = 0;
};

class Widget : public Engine::UI::UIBehaviour {};

TEST(Object, StaleRefReadsNullWhenTheAddressIsReused) {
    TestHost host;
    Engine::SceneObject* first = &host.Spawn("first");
    Engine::Ref<Engine::SceneObject> old(first);
    const Engine::ObjectId oldId = first->objectId();
    const void* address = first;
    Engine::DestroyImmediate(first);
    ASSERT_FALSE(old);

    Engine::SceneObject* reused = nullptr;
    for (int i = 0; i < 10000 && !reused; ++i) {
        Engine::SceneObject* made = &host.Spawn("made");
        if (static_cast<const void*>(made) == address) reused = made;
    }
    ASSERT_NE(reused, nullptr) << "the allocator never handed the freed address out again";

    EXPECT_EQ(old.get(), nullptr);
    EXPECT_FALSE(Engine::IsAlive(old));
    EXPECT_FALSE(Engine::IsAlive(oldId));
    EXPECT_NE(reused->objectId(), oldId);
    Engine::Ref<Engine::SceneObject> fresh(reused);
    EXPECT_EQ(fresh.get(), reused);
    EXPECT_TRUE(Engine::IsAlive(reused->objectId()));
}

TEST(Object, RefsFollowDestructionOfObjectsComponentsAndCopies) {
    TestHost host;
    auto& object = host.Spawn("holder");
    auto& marker = object.AddComponent<Marker>();
    Engine::Ref<Marker> byType(&marker);
    Engine::Ref<Engine::Behaviour> byBase(byType);
    Engine::Ref<Engine::SceneObject> owner(&object);
    EXPECT_EQ(byBase.get(), &marker);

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
    EXPECT_EQ(Engine::UI::UIBehaviour::From(object->transform()), nullptr);
    EXPECT_EQ(Engine::UI::UIBehaviour::From(nullptr), nullptr);
}

}  // namespace
