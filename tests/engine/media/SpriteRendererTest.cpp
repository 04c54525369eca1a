// Sprite renderers: where a sprite stands in the world and on screen, and the order they draw in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/Camera.h"
#include "engine/assets/Sprite.h"
#include "engine/media/SpriteRenderer.h"
#include "tests/support/engine/TestHost.h"

using Engine::Rect;
using Engine::SpriteRenderer;
using Engine::Vector3;

namespace {
// 64 x 32 pixels at 32 pixels a unit: 2 x 1 world units.
std::shared_ptr<Engine::Sprite> MakeSprite(Engine::Vector2 pivot) {
    // The texture is exactly as large as the sprite's rectangle, so the sprite shows all of it.
    auto texture = std::make_shared<Engine::Texture2D>(64, 32);
    return Engine::Sprite::Create(texture, {0, 0, 64, 32}, pivot, 32.0f);
}

// Compares with a tolerance because the edges come from float products of pivot, size and scale.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}
}  // namespace

TEST(SpriteRenderer, BoundsFollowPivotScaleAndMirroring) {
    TestHost host;
    auto& object = host.Spawn("fighter");
    object.transform()->SetPosition({1, 2, 0});
    auto& body = object.AddComponent<SpriteRenderer>();
    // Without a sprite the bounds shrink to a rectangle of zero size at the object's position.
    ExpectRect(body.bounds(), {1, 2, 0, 0});  // no sprite yet

    body.SetSprite(MakeSprite({0.25f, 0}));
    struct Case {
        Vector3 scale;
        bool flipX, flipY;
        Rect bounds;
        bool mirroredX, mirroredY;
    };
    // The object stands at (1, 2) with the pivot a quarter in from the left. The left edge is 1 -
    // 0.25 x 2 = 0.5, or 1 - 0.25 x 4 = 0 at double width. Mirroring puts three quarters on the
    // left: 1 - 0.75 x 2 = -0.5. A negative scale and a flip on the same axis cancel, so the
    // mirrored flags are true when just one of them applies.
    const std::vector<Case> cases = {
        {{1, 1, 1}, false, false, {0.5f, 2, 2, 1}, false, false},  // a quarter of the width left of the pivot
        {{2, 3, 1}, false, false, {0, 2, 4, 3}, false, false},     // scaled about the pivot
        {{-1, 1, 1}, false, false, {-0.5f, 2, 2, 1}, true, false},  // mirrored: three quarters on the left
        {{1, 1, 1}, true, false, {-0.5f, 2, 2, 1}, true, false},    // flipX mirrors the same way
        {{-1, 1, 1}, true, false, {0.5f, 2, 2, 1}, false, false},   // both undo each other
        {{1, 1, 1}, false, true, {0.5f, 1, 2, 1}, false, true},     // flipY hangs it below the pivot
    };
    for (const auto& c : cases) {
        // A failure inside ExpectRect reports that helper's own line, so the trace is what names
        // the case.
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale.x << "," << c.scale.y << " flip " << c.flipX << c.flipY);
        object.transform()->SetLocalScale(c.scale);
        body.SetFlipX(c.flipX);
        body.SetFlipY(c.flipY);
        ExpectRect(body.bounds(), c.bounds);
        EXPECT_EQ(body.mirroredX(), c.mirroredX);
        EXPECT_EQ(body.mirroredY(), c.mirroredY);
    }

    // A parent's scale and position count too.
    object.transform()->SetLocalScale({1, 1, 1});
    body.SetFlipX(false);
    body.SetFlipY(false);
    auto& parent = host.Spawn("root");
    parent.transform()->SetLocalScale({2, 2, 1});
    // With false the object keeps its local scale of 1 and takes on the parent's 2. Its local x of
    // 1 lands at world x 2, the width becomes 4, and the left edge is 2 - 0.25 x 4 = 1.
    object.transform()->SetParent(parent.transform(), false);
    object.transform()->SetLocalPosition({1, 0, 0});
    ExpectRect(body.bounds(), {1, 0, 4, 2});
}

TEST(SpriteRenderer, ScreenRectComesThroughTheMainCamera) {
    TestHost host;  // 540 x 960: 96 pixels a unit at the default size of 5
    auto& object = host.Spawn("fighter");
    object.transform()->SetPosition({1, 2, 0});
    auto& body = object.AddComponent<SpriteRenderer>();
    body.SetSprite(MakeSprite({0.5f, 0}));
    ExpectRect(body.ScreenRect(), {});  // no camera: nowhere

    auto& eye = host.Spawn("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform()->SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<Engine::Camera>();
    // The camera looks at (0, 0), which falls on the screen centre (270, 480). The sprite spans
    // world x 0 to 2 and its bottom is at y 2. Screen y grows upward here, so that height is added
    // to 480.
    ExpectRect(body.ScreenRect(), {270 + 0 * 96, 480 + 2 * 96, 2 * 96, 96});

    // Size is half the visible height: 960 / (2 x 10) = 48 pixels a unit. With the camera at x 1,
    // the sprite's left edge lies one unit left of the centre, at 270 - 48.
    camera.SetOrthographicSize(10);
    eye.transform()->SetPosition({1, 0, -10});
    ExpectRect(body.ScreenRect(), {270 - 48, 480 + 2 * 48, 96, 48});
}

TEST(SpriteRenderer, DrawOrderIsSortingOrderThenHierarchy) {
    TestHost host;
    auto sprite = MakeSprite({0.5f, 0.5f});
    // A null parent makes a root object. Roots are created in the order the test expects them to
    // draw, apart from the sorting order.
    auto add = [&](const char* name, Engine::Transform* parent, int32_t order) {
        auto* o = Engine::SceneObject::Create(name, parent);
        auto& r = o->AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        r.SetSortingOrder(order);
        return &r;
    };
    SpriteRenderer* ground = add("ground", nullptr, -1);
    SpriteRenderer* left = add("left", nullptr, 0);
    SpriteRenderer* leftSword = add("sword", left->transform(), 0);
    SpriteRenderer* leftShield = add("shield", left->transform(), 0);
    SpriteRenderer* right = add("right", nullptr, 0);
    SpriteRenderer* effect = add("effect", nullptr, 5);
    SpriteRenderer* hidden = add("hidden", nullptr, 0);
    // Two ways to drop out of the draw list: a disabled renderer here, and an enabled one without
    // a sprite below.
    hidden->SetEnabled(false);
    SpriteRenderer* blank = add("blank", nullptr, 0);
    blank->SetSprite(nullptr);

    // Moved before its sibling after both were enabled: the order follows the hierarchy.
    leftShield->transform()->SetAsFirstSibling();
    // The sorting order decides first, so ground at -1 leads and effect at 5 ends. Among equals a
    // parent comes before its children, and its whole subtree before the next root.
    EXPECT_EQ(SpriteRenderer::SortedRenderers(),
              (std::vector<SpriteRenderer*>{ground, left, leftShield, leftSword, right, effect}));

    // Deactivating the parent also removes the sword and shield below it from the list.
    left->sceneObject()->SetActive(false);
    EXPECT_EQ(SpriteRenderer::SortedRenderers(), (std::vector<SpriteRenderer*>{ground, right, effect}));
}

TEST(SpriteRenderer, InstantiateCopiesItsSettings) {
    TestHost host;
    auto& object = host.Spawn("fighter");
    auto& body = object.AddComponent<SpriteRenderer>();
    body.SetSprite(MakeSprite({0.5f, 0}));
    body.SetColor({1, 0, 0, 0.5f});
    body.SetFlipX(true);
    body.SetSortingOrder(3);

    auto* copy = Engine::Instantiate(&object)->GetComponent<SpriteRenderer>();
    ASSERT_NE(copy, nullptr);
    // The same pointer is expected: the copy shares the sprite instead of duplicating it.
    EXPECT_EQ(copy->sprite(), body.sprite());
    EXPECT_EQ(copy->color(), body.color());
    EXPECT_TRUE(copy->flipX());
    EXPECT_EQ(copy->sortingOrder(), 3);
    // The copy has joined the draw list by itself, next to the original.
    EXPECT_EQ(SpriteRenderer::SortedRenderers().size(), 2u);
}
