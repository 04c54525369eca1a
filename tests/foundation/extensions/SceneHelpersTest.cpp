/*
 * Tests for helpers that delay calls on a behaviour, change transforms and search the scene tree.
 * Delays and waits are driven by advancing the host's clock or frames, while the transform helpers
 * and searches are checked directly after the call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/extensions/SceneHelpers.h"
#include "tests/support/engine/TestHost.h"

namespace CE = Kernix::Tools::Extensions::ComponentExtensions;
namespace PE = Pelnor::Tools::Extensions;

namespace {

// An empty behaviour that gives the delayed calls an object whose lifetime they can be tied to.
class Host : public Engine::Behaviour {};

TEST(ComponentExtensions, DelayedAndConditionalCalls) {
    TestHost host;
    auto& mono = host.Spawn("m").AddComponent<Host>();
    int ran = 0;
    CE::ExecuteWithDelay(&mono, 0, [&] { ++ran; });
    EXPECT_EQ(ran, 1) << "a zero delay runs inside the call";
    CE::ExecuteWithDelay(&mono, 0.5f, [&] { ++ran; });
    // The clock stops at 0.4 of the 0.5 seconds, so nothing may run yet; the next step reaches 0.6
    // and passes the delay.
    host.Advance(0.4);
    EXPECT_EQ(ran, 1);
    host.Advance(0.2);
    EXPECT_EQ(ran, 2);

    CE::Wait(
        &mono, [] { return true; }, [&] { ++ran; });
    EXPECT_EQ(ran, 3) << "a condition that already holds runs the action at once";

    bool flag = false;
    CE::Wait(
        &mono, [&] { return flag; }, [&] { ++ran; });
    Engine::Destroy(mono.sceneObject());
    host.RunFrames(1);
    // The condition turns true only after the object has been destroyed, so an action that still
    // ran would raise the count to 4.
    flag = true;
    host.RunFrames(2);
    EXPECT_EQ(ran, 3) << "the object went while waiting";
}

TEST(TransformUtils, NaNKeepsComponentsAndRescale) {
    TestHost host;
    auto& o = host.Spawn("o");
    o.transform()->SetPosition({1, 2, 3});
    // A NaN argument leaves that component as it was, so only y changes here.
    PE::TransformUtils::SetPosition(o.transform(), NAN, 5, NAN);
    EXPECT_EQ(o.transform()->position(), (Engine::Vector3{1, 5, 3}));
    PE::TransformUtils::SetScaleY(&o, 4);
    EXPECT_EQ(o.transform()->localScale(), (Engine::Vector3{1, 4, 1}));

    // The 100 x 50 image could grow by 300 / 100 = 3 or 300 / 50 = 6. FIT takes the smaller factor
    // and stays inside the square; COVER takes the larger and fills it.
    struct Case {
        PE::RESCALE_MODE mode;
        Engine::Vector2 size;
    } cases[] = {{PE::RESCALE_MODE::FIT, {300, 150}}, {PE::RESCALE_MODE::COVER, {600, 300}}};
    for (const auto& c : cases) {
        auto* ui = Engine::SceneObject::CreateUI("img");
        ui->rectTransform()->SetSizeDelta({100, 50});
        PE::TransformUtils::Rescale(ui->rectTransform(), 300, 300, c.mode);
        EXPECT_EQ(ui->rectTransform()->rect().size(), c.size);
    }
}

TEST(TransformUtils, NamesAndSearches) {
    TestHost host;
    auto& root = host.Spawn("X");
    auto* a = Engine::SceneObject::Create("A", root.transform());
    auto* g = Engine::SceneObject::Create("X", a->transform());
    Engine::SceneObject::Create("B", root.transform());
    EXPECT_EQ(PE::SceneObjectExtensions::GetHierarchyName(&root), "X");
    EXPECT_EQ(PE::SceneObjectExtensions::GetHierarchyName(g), "X.A.X");
    // The search includes the starting transform and goes below direct children, with the parent
    // listed before its descendants.
    auto found = PE::TransformUtils::FindChildrenWithName(root.transform(), "X");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], root.transform());
    EXPECT_EQ(found[1], g->transform());
    EXPECT_EQ(PE::TransformUtils::FindChildWithName(root.transform(), "B")->sceneObject()->name(), "B");
    EXPECT_EQ(PE::TransformUtils::FindChildWithName(root.transform(), "none"), nullptr);

    PE::TransformUtils::DestroyAllChildren(root.transform());
    // The child count is read after a frame has run, not straight after the call.
    host.RunFrames(1);
    EXPECT_EQ(root.transform()->childCount(), 0);
}

}  // namespace
