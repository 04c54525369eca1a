/*
 * Tests for camera effects that pass their fields to a material and draw the camera image through
 * it. A shader that records each draw stands in for a real one, so a test can set fields, wake the
 * effect, run frames and compare the parameters sent. The effects make their material on waking,
 * which is why the shader must be assigned while the object is still inactive. Unsupported and
 * absent shaders are covered too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Camera.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/extensions/Deform.h"
#include "foundation/extensions/DirectionalBlur.h"
#include "foundation/extensions/Dissolve.h"
#include "foundation/extensions/ShockWave.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using Engine::Camera;
using Engine::Material;
using Engine::Shader;
using Platform::Vector4;

namespace {

// A shader whose program records, per draw, the material's parameter names in the order they
// were first set, and a snapshot of the values asked for.
struct RecordingShader {
    std::vector<std::vector<std::string>> names;
    std::vector<float> progress;
    std::shared_ptr<Shader> shader;
    // The program captures this object by pointer, so a recorder must stay where it was built and
    // outlive every draw made with its shader.
    explicit RecordingShader(bool supported = true)
        : shader(std::make_shared<Shader>(
              "Test/Recording",
              [this](const Material& m, const Engine::Texture&, Engine::RenderTexture&) {
                  names.push_back(m.PropertyNames());
                  progress.push_back(m.GetFloat("_Progress"));
              },
              supported)) {}
};

// An inactive camera object, so the effect's fields are set before it wakes (as stage data is).
template <class Effect>
Effect& MakeEffect(TestHost& host, const std::shared_ptr<Shader>& shader) {
    // The object is returned still inactive; the caller sets the remaining fields and then
    // activates it.
    auto& object = host.Spawn("camera");
    object.SetActive(false);
    object.AddComponent<Camera>();
    auto& effect = object.AddComponent<Effect>();
    effect.shader = shader;
    return effect;
}

TEST(ScreenEffects, ShockWaveSetsItsParametersEveryFrame) {
    TestHost host;
    RecordingShader rec;
    auto& wave = MakeEffect<Graphic::ShockWave>(host, rec.shader);
    EXPECT_EQ(wave.WaveWidth, 0.1f);
    EXPECT_EQ(wave.Force, 0.1f);
    wave.Progress = 0.25f;
    wave.Origin = {0.3f, 0.7f};
    wave.sceneObject()->SetActive(true);
    // The material must exist as soon as the object wakes, before any frame has run.
    ASSERT_NE(wave.material, nullptr);
    host.RunFrames(1);
    wave.Progress = 0.5f;
    host.RunFrames(1);
    // One draw per frame, each with the progress current at that frame, gives the two entries 0.25
    // and 0.5.
    EXPECT_EQ(rec.names.size(), 2u);
    EXPECT_EQ(rec.names[0], (std::vector<std::string>{"_Progress", "_Width", "_Force", "_Origin"}));
    EXPECT_EQ(rec.progress, (std::vector<float>{0.25f, 0.5f}));
    // The two-part origin is sent as a four-part vector with zeros in the rest.
    EXPECT_EQ(wave.material->GetVector("_Origin"), (Vector4{0.3f, 0.7f, 0, 0}));
}

TEST(ScreenEffects, DeformAndDissolveParameters) {
    TestHost host;
    RecordingShader rec;
    auto& deform = MakeEffect<Graphic::Deform>(host, rec.shader);
    EXPECT_EQ(deform.Gradient, 1.0f);
    EXPECT_EQ(deform.Scale, (Platform::Vector2{1, 1}));
    deform.Mask = std::make_shared<Engine::Texture2D>(2, 2);
    deform.Force = 3;
    deform.sceneObject()->SetActive(true);
    host.RunFrames(1);
    ASSERT_EQ(rec.names.size(), 1u);
    EXPECT_EQ(rec.names[0], (std::vector<std::string>{"_Gradient", "_Force", "_Progress", "_Offset", "_Scale",
                                                      "_DeformTexture"}));
    EXPECT_EQ(deform.material->GetTexture("_DeformTexture"), deform.Mask);
    EXPECT_EQ(deform.material->GetFloat("_Force"), 3.0f);
    // Without this the first effect would go on drawing alongside the second, and the check at the
    // end that it drew only once would fail.
    deform.SetEnabled(false);

    RecordingShader dissolveRec;
    auto& dissolve = MakeEffect<Dissolve>(host, dissolveRec.shader);
    EXPECT_EQ(dissolve.PerspectiveFactor, 1.0f);
    dissolve.PerspectiveFactor = 0.5f;
    dissolve.DissolveColor = {1, 0.5f, 0, 1};
    // The offset follows from the position times the perspective factor: (4, -2) * 0.5 = (2, -1).
    // The depth of 10 plays no part.
    dissolve.transform()->SetPosition({4, -2, 10});
    dissolve.sceneObject()->SetActive(true);
    host.RunFrames(1);
    ASSERT_EQ(dissolveRec.names.size(), 1u);
    EXPECT_EQ(dissolveRec.names[0], (std::vector<std::string>{"_Gradient", "_Progress", "_Offset", "_Scale",
                                                              "_Mask", "_DissolveColor"}));
    // The computed offset is written back to the public field as well as sent to the material.
    EXPECT_EQ(dissolve.Offset, (Platform::Vector2{2, -1}));
    EXPECT_EQ(dissolve.material->GetVector("_Offset"), (Vector4{2, -1, 0, 0}));
    EXPECT_EQ(dissolve.material->GetColor("_DissolveColor"), (Platform::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(rec.names.size(), 1u);  // the disabled effect no longer draws
}

TEST(ScreenEffects, DirectionalBlurRisesSmoothlyTowardItsProgress) {
    TestHost host;
    // A density of 0 is replaced by the fallback of 458.
    Engine::Screen::SetDpi(0);
    EXPECT_EQ(FX::DirectionalBlur::Dpi(), 458.0f);
    // The density must be set before the effect wakes, because it is handed to the material at
    // that point and not only when drawing.
    Engine::Screen::SetDpi(320);
    RecordingShader rec;
    auto& blur = MakeEffect<FX::DirectionalBlur>(host, rec.shader);
    blur.smoothTime = 0.1f;
    blur.blurStrength = 2;
    blur.sceneObject()->SetActive(true);
    EXPECT_EQ(blur.material->GetFloat("_ScreenDensity"), 320.0f);
    blur.Progress = 1;
    host.RunFrames(30);
    ASSERT_EQ(rec.progress.size(), 30u);
    // The progress may level off but must not fall back from one frame to the next.
    for (size_t i = 1; i < rec.progress.size(); ++i) EXPECT_GE(rec.progress[i], rec.progress[i - 1]);
    EXPECT_GT(rec.progress[0], 0.0f);
    // The value sent is progress * strength * density, so the target is 1 * 2 * 320 = 640, and the
    // first frame must stay below half of it.
    EXPECT_LT(rec.progress[0], 0.5f * 2 * 320);  // no jump to the target
    // Thirty frames are half a second, five times the smoothing time, which is long enough to come
    // within 1 of the target.
    EXPECT_NEAR(rec.progress.back(), 2 * 320.0f, 1.0f);
    EXPECT_LE(blur.actualProgress, 1.0f);
    EXPECT_EQ(rec.names[0].front(), "_ScreenDensity");
    // The density comes first because it was set on waking, ahead of the parameters sent with each
    // draw.
    EXPECT_EQ(rec.names[0], (std::vector<std::string>{"_ScreenDensity", "_Center", "_Progress"}));
}

TEST(ScreenEffects, UnsupportedBlurShaderDisablesTheEffect) {
    TestHost host;
    RecordingShader rec(false);
    // The capture has to be in place before the object is activated, since the error is logged
    // during activation.
    LogCapture log;
    auto& blur = MakeEffect<FX::DirectionalBlur>(host, rec.shader);
    blur.sceneObject()->SetActive(true);
    EXPECT_FALSE(blur.enabled());
    EXPECT_EQ(blur.material, nullptr);
    EXPECT_TRUE(log.Contains("Shader not supported", Engine::EngineLogType::Error));
    // A disabled effect must not reach the shader, so the recorder stays empty over two frames.
    host.RunFrames(2);
    EXPECT_TRUE(rec.names.empty());
}

TEST(ScreenEffects, WithoutAShaderTheImagePassesThrough) {
    TestHost host;
    LogCapture log;
    auto& wave = MakeEffect<Graphic::ShockWave>(host, nullptr);
    wave.sceneObject()->SetActive(true);
    EXPECT_TRUE(log.Contains("ShockWave: no shader", Engine::EngineLogType::Error));
    auto* camera = wave.GetComponent<Camera>();
    camera->SetBackgroundColor({0, 1, 0, 1});
    host.RunFrames(1);
    // The camera must still produce an image when the effect has no shader to draw with.
    ASSERT_NE(camera->screenImage(), nullptr);
}

}  // namespace
