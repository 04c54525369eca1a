// The main camera and its mapping between world space and screen pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/assets/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "platform/core/Exceptions.h"
#include "tests/support/engine/TestHost.h"

using Engine::Camera;
using Engine::Vector3;

namespace {
// Checks the orthographic camera's pixel mapping, the sizes it accepts and the choice of the main
// camera. AddCamera spawns an object, tags and places it, then adds the camera, which stays a
// component of that object. ExpectNear compares each axis within 0.001, since the mapping is float
// arithmetic. Camera::main and the screen size are static, not held by one camera, so a TestHost
// is set up before either is used.
Camera& AddCamera(TestHost& host, const char* name, Vector3 at, const char* tag = "Untagged") {
    auto& object = host.Spawn(name);
    object.SetTag(tag);
    object.transform()->SetPosition(at);
    return object.AddComponent<Camera>();
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}
}  // namespace

TEST(Camera, MapsWorldPointsToScreenPixelsAndBack) {
    TestHost host;  // a 540 x 960 screen
    Camera& camera = AddCamera(host, "Main Camera", {0, 0, -10});
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 5);
    EXPECT_FLOAT_EQ(camera.pixelsPerUnit(), 96);  // 960 pixels show 10 units
    EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);

    struct Case {
        Vector3 camera;
        float size;
        Vector3 world, screen;
    };
    // The scale is 960 / (2 * size) pixels a unit. World (1, 2, 0) at size 5 gives 270 + 1 * 96 =
    // 366 and 480 + 2 * 96 = 672; z is the distance from the camera, 0 - (-10) = 10.
    const std::vector<Case> cases = {
        {{0, 0, -10}, 5, {0, 0, 0}, {270, 480, 10}},      // the centre of the screen
        {{0, 0, -10}, 5, {1, 2, 0}, {366, 672, 10}},      // up and right, 96 pixels a unit
        {{0, 0, -10}, 5, {-2.8125f, -5, 0}, {0, 0, 10}},  // the bottom-left corner
        {{3, -1, -10}, 5, {3, -1, 4}, {270, 480, 14}},    // the camera moved: its position is the centre
        {{0, 0, -10}, 10, {1, 2, 0}, {318, 576, 10}},     // twice the size: half the pixels a unit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world.x << ", " << c.world.y << " size " << c.size);
        camera.transform()->SetPosition(c.camera);
        camera.SetOrthographicSize(c.size);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world);
    }

    // The screen's size decides the scale.
    Engine::Screen::SetSize(1080, 1920);
    // The last case left the size at 10, so it is set back. Now 1920 / 10 = 192 pixels show a
    // unit: 540 + 192 = 732 and 960 + 2 * 192 = 1344.
    camera.transform()->SetPosition({0, 0, -10});
    camera.SetOrthographicSize(5);
    ExpectNear(camera.WorldToScreenPoint({1, 2, 0}), {732, 1344, 10});
}

TEST(Camera, OrthographicSizeMustBePositiveAndFinite) {
    TestHost host;
    Camera& camera = AddCamera(host, "Main Camera", {0, 0, -10});
    for (float bad :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(camera.SetOrthographicSize(bad), Platform::ArgumentOutOfRangeException) << bad;
    // A refused size must leave the old one in place.
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 5);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    TestHost host;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = AddCamera(host, "First", {});
    Camera& second = AddCamera(host, "Second", {});
    EXPECT_EQ(Camera::main(), &first);

    Camera& tagged = AddCamera(host, "Tagged", {}, "MainCamera");
    Camera& taggedLater = AddCamera(host, "Tagged later", {}, "MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &taggedLater);
    // Switching off the whole object, not just the component, must rule its camera out too.
    taggedLater.sceneObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), &first);

    // A frame runs before main is asked again, so the test claims nothing about the time between
    // the call and that frame.
    Engine::Destroy(first.sceneObject());
    host.RunFrames(1);
    EXPECT_EQ(Camera::main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
