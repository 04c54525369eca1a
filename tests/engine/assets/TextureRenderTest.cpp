/*
 * Tests the drawing path: Graphics::Blit copies a texture into a RenderTexture, directly or
 * through a material's shader program, and a Camera passes its image through a chain of hooks each
 * frame. ReadPixels then brings the result back to a Texture2D so that the pixels can be compared.
 * The active render target is static state shared by all of this: Blit sets it and ReadPixels
 * reads from it. The tests therefore clear or restore it where it matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/Camera.h"
#include "engine/assets/Graphics.h"
#include "engine/assets/Material.h"
#include "engine/assets/RenderTexture.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "platform/core/Exceptions.h"
#include "tests/support/engine/TestHost.h"

using namespace Engine;
using Platform::Color;
using Platform::Color32;
using Platform::Rect;

namespace {

// Writes pixels to a compressed format as well, which works as long as the texture has not been
// made unreadable.
std::shared_ptr<Texture2D> Filled(int32_t w, int32_t h, Color32 colour,
                                  TextureFormat format = TextureFormat::RGBA32) {
    auto texture = std::make_shared<Texture2D>(w, h, format);
    texture->SetPixels32(std::vector<Color32>(static_cast<size_t>(w) * h, colour));
    texture->Apply();
    return texture;
}

// Reads a render target back through the CPU path the engine offers.
std::vector<Color32> ReadBack(RenderTexture* target) {
    // ReadPixels reads from the active target, so the wanted one is made active for the copy. The
    // previous one is put back so that a test can still check which target its own calls left
    // active.
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(target);
    Texture2D copy(target->width(), target->height());
    copy.ReadPixels(Rect{0, 0, static_cast<float>(target->width()), static_cast<float>(target->height())}, 0,
                    0);
    RenderTexture::SetActive(previous);
    return copy.GetPixels32();
}

// A shader whose program fills the destination with its material's "_Color".
std::shared_ptr<Shader> TintShader() {
    // The program ignores the source texture, so a result in the material's colour proves that the
    // program ran and not a plain copy.
    return std::make_shared<Shader>("Test/Tint", [](const Material& m, const Texture&, RenderTexture& dest) {
        Texture2D fill(dest.width(), dest.height());
        fill.SetPixels(
            std::vector<Color>(static_cast<size_t>(dest.width()) * dest.height(), m.GetColor("_Color")));
        // This inner Blit has no material, so it copies directly and does not run the program
        // again.
        Graphics::Blit(&fill, &dest);
    });
}

// The error and exception lines the engine log receives while `action` runs.
std::vector<std::string> LoggedErrors(const std::function<void()>& action) {
    std::vector<std::string> errors;
    auto listener = LogCallbacks::Listener([&](const std::string& m, const std::string&, EngineLogType t) {
        // Counts exceptions as well as errors, because the camera test needs to see what a
        // throwing hook leaves in the log.
        if (t == EngineLogType::Exception || t == EngineLogType::Error) errors.push_back(m);
    });
    LogCallbacks::AddThreadedListener(listener);
    action();
    LogCallbacks::RemoveThreadedListener(listener);
    return errors;
}

// Joins the camera's chain while it is enabled and records the source and destination it is given.
// The Camera must already be on the same object when the effect is enabled, because the result of
// GetComponent is used without a check.
class RecordingEffect : public Behaviour {
public:
    std::vector<std::pair<RenderTexture*, RenderTexture*>> calls;
    std::shared_ptr<Material> material;
    void OnEnable() override {
        GetComponent<Camera>()->AddImageHook(Camera::ImageHook(this, &RecordingEffect::OnRenderImage));
    }
    void OnDisable() override {
        // Builds a new hook from the same object and method. Removal therefore depends on hooks
        // comparing equal by these two, not on being the same instance.
        GetComponent<Camera>()->RemoveImageHook(Camera::ImageHook(this, &RecordingEffect::OnRenderImage));
    }
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) {
        calls.emplace_back(source, destination);
        // With no material set this passes null and draws a plain copy, which is how the second
        // effect in the camera test works.
        Graphics::Blit(source, destination, material.get());
    }
};

}  // namespace

TEST(Graphics, BlitCopiesAnyTextureAndReadPixelsGivesAReadableCopy) {
    // The GPU copy path: a compressed, unreadable texture drawn into a target, a block read back.
    auto compressed = Filled(4, 4, {10, 20, 30, 255}, TextureFormat::PVRTC_RGB4);
    // One corner differs from the rest, so the block read back below also shows which part of the
    // image was taken. The pixel must be set before the next call gives up CPU access.
    compressed->SetPixel(3, 3, Color::white());
    compressed->Apply(false, true);
    RenderTexture* temp =
        RenderTexture::GetTemporary(4, 4, 0, RenderTextureFormat::Default, RenderTextureReadWrite::Linear);
    Graphics::Blit(compressed.get(), temp);
    EXPECT_EQ(RenderTexture::active(), temp) << "Blit makes its destination active";
    Texture2D copy(2, 2);
    // Takes the block that starts at (2, 2) and puts it at (0, 0). Read row by row from the
    // lowest, the white pixel (3, 3) becomes the last of the four.
    copy.ReadPixels(Rect{2, 2, 2, 2}, 0, 0);
    copy.Apply();
    EXPECT_EQ(copy.GetPixels32(),
              (std::vector<Color32>{
                  {10, 20, 30, 255}, {10, 20, 30, 255}, {10, 20, 30, 255}, {255, 255, 255, 255}}));
    // Three ways not to fit: the source block ends at 3 + 2 = 5 in a target 4 wide, the block
    // placed at x = 1 would end at 3 in a texture 2 wide, and a width of NaN.
    EXPECT_THROW(copy.ReadPixels(Rect{3, 3, 2, 2}, 0, 0), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(copy.ReadPixels(Rect{0, 0, 2, 2}, 1, 0), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(copy.ReadPixels(Rect{0, 0, std::nanf(""), 1}, 0, 0), Platform::ArgumentOutOfRangeException);
    // With no active target there is nothing to read from, so the ReadPixels after the release
    // must throw, even for a rectangle that would fit.
    RenderTexture::SetActive(nullptr);
    RenderTexture::ReleaseTemporary(temp);
    EXPECT_THROW(copy.ReadPixels(Rect{0, 0, 1, 1}, 0, 0), Platform::InvalidOperationException);

    // Sizes that differ are resampled.
    auto target = std::make_shared<RenderTexture>(8, 2);
    // The shared_ptr returned by Filled lives until the end of the statement, so the plain pointer
    // stays valid during the Blit. A flat colour must come out unchanged however the pixels are
    // resampled.
    Graphics::Blit(Filled(2, 2, {200, 100, 50, 255}).get(), target.get());
    EXPECT_EQ(ReadBack(target.get()), std::vector<Color32>(16, Color32{200, 100, 50, 255}));
    EXPECT_THROW(Graphics::Blit(nullptr, target.get()), Platform::ArgumentNullException);
    EXPECT_THROW(Graphics::Blit(compressed.get(), nullptr), Platform::ArgumentNullException);
    RenderTexture::SetActive(nullptr);
}

TEST(RenderTexture, TemporariesAreReusedClearedAndReleasedOnce) {
    RenderTexture* a = RenderTexture::GetTemporary(3, 3);
    // Fills the target with values other than zero, so that the check after its reuse can tell a
    // cleared target from an old one.
    Graphics::Blit(Filled(3, 3, {1, 2, 3, 4}).get(), a);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture* b = RenderTexture::GetTemporary(3, 3);
    EXPECT_EQ(a, b) << "a released target of the same description is reused";
    EXPECT_EQ(ReadBack(b), std::vector<Color32>(9, Color32{0, 0, 0, 0}));
    RenderTexture* c = RenderTexture::GetTemporary(3, 3);
    // b is still in use, so a second request of the same description must get another target.
    EXPECT_NE(b, c);
    EXPECT_NE(RenderTexture::GetTemporary(3, 3, 24), nullptr);

    RenderTexture own(3, 3);
    auto errors = LoggedErrors([&] {
        RenderTexture::ReleaseTemporary(b);
        // If this were accepted, the same target could be handed to two later callers at once.
        RenderTexture::ReleaseTemporary(b);     // twice: refused
        RenderTexture::ReleaseTemporary(&own);  // never a temporary: refused
        RenderTexture::ReleaseTemporary(c);
    });
    // Only the second release of b and the release of own are logged; the first release of b and
    // that of c pass silently.
    EXPECT_EQ(errors.size(), 2u);

    // The active target reads null once it is gone.
    {
        auto gone = std::make_shared<RenderTexture>(1, 1);
        RenderTexture::SetActive(gone.get());
    }
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST(Material, IsABagOfNamedParametersInFirstSetOrder) {
    Material material(TintShader());
    material.SetFloat("_Progress", 0.25f);
    material.SetVector("_Origin", {0.5f, 0.75f, 0, 0});
    material.SetColor("_DissolveColor", Color::red());
    auto mask = Filled(1, 1, {});
    material.SetTexture("_Mask", mask);
    // Setting a name again replaces its value but keeps its first place, so "_Progress" still
    // leads the list of names below.
    material.SetFloat("_Progress", 0.5f);
    EXPECT_EQ(material.GetFloat("_Progress"), 0.5f);
    EXPECT_EQ(material.GetVector("_Origin"), (Platform::Vector4{0.5f, 0.75f, 0, 0}));
    EXPECT_EQ(material.GetColor("_DissolveColor"), Color::red());
    EXPECT_EQ(material.GetTexture("_Mask"), mask);
    EXPECT_EQ(material.PropertyNames(),
              (std::vector<std::string>{"_Progress", "_Origin", "_DissolveColor", "_Mask"}));
    // Absent or of another kind: neutral values.
    EXPECT_EQ(material.GetFloat("_Origin"), 0.0f);
    EXPECT_EQ(material.GetFloat("_Missing"), 0.0f);
    // The name exists but holds a float, so asking for a texture gives null, not a conversion or
    // an exception.
    EXPECT_EQ(material.GetTexture("_Progress"), nullptr);
    EXPECT_FALSE(material.HasProperty("_Missing"));
    EXPECT_EQ(material.name(), "Test/Tint");
    EXPECT_THROW(Material(nullptr), Platform::ArgumentNullException);
    EXPECT_FALSE(Shader("Test/Unsupported", {}, false).isSupported());
}

TEST(Graphics, BlitThroughAMaterialRunsItsShaderProgram) {
    auto material = std::make_shared<Material>(TintShader());
    material->SetColor("_Color", Color::green());
    auto target = std::make_shared<RenderTexture>(2, 2);
    Graphics::Blit(Filled(2, 2, {9, 9, 9, 255}).get(), target.get(), material.get());
    EXPECT_EQ(ReadBack(target.get()), std::vector<Color32>(4, Color32{0, 255, 0, 255}));
    // A shader without a program draws a plain copy.
    Material plain(std::make_shared<Shader>("Test/Plain"));
    Graphics::Blit(Filled(2, 2, {9, 9, 9, 255}).get(), target.get(), &plain);
    // The target was green before, so the grey of the source shows that the plain copy really took
    // place.
    EXPECT_EQ(ReadBack(target.get()), std::vector<Color32>(4, Color32{9, 9, 9, 255}));
    RenderTexture::SetActive(nullptr);
}

TEST(Camera, HooksReceiveSourceAndDestinationEachFrameInOrder) {
    TestHost host;
    auto& object = host.Spawn("camera");
    auto& camera = object.AddComponent<Camera>();
    camera.SetTargetTexture(std::make_shared<RenderTexture>(4, 3));
    camera.SetBackgroundColor(Color::blue());
    auto& first = object.AddComponent<RecordingEffect>();
    // Setting the material after AddComponent is early enough, because it is read only when a
    // frame is rendered.
    first.material = std::make_shared<Material>(TintShader());
    first.material->SetColor("_Color", Color::red());
    auto& second = object.AddComponent<RecordingEffect>();  // a plain copy of what the first drew

    host.RunFrames(2);
    ASSERT_EQ(first.calls.size(), 2u);
    ASSERT_EQ(second.calls.size(), 2u);
    EXPECT_EQ(second.calls[0].first, first.calls[0].second) << "each hook reads what the previous one wrote";
    // The source handed to the first hook has the size of the camera's target texture, 4x3, not
    // that of the screen.
    EXPECT_EQ(first.calls[0].first->width(), 4);
    EXPECT_EQ(first.calls[0].first->height(), 3);
    // Red passes from the first hook to the second and on to the target, so the output of the last
    // hook is what ends up there: 4 * 3 = 12 pixels.
    EXPECT_EQ(ReadBack(camera.targetTexture().get()), std::vector<Color32>(12, Color32{255, 0, 0, 255}));

    // Disabling runs OnDisable, which takes the hook out of the chain. The next frame therefore
    // reaches only the second effect, whose count goes from 2 to 3.
    first.SetEnabled(false);
    host.RunFrames(1);
    EXPECT_EQ(first.calls.size(), 2u);
    EXPECT_EQ(second.calls.size(), 3u);
    EXPECT_EQ(ReadBack(camera.targetTexture().get()), std::vector<Color32>(12, Color32{0, 0, 255, 255}))
        << "the second hook now copies the camera's background";

    camera.SetEnabled(false);
    host.RunFrames(1);
    EXPECT_EQ(second.calls.size(), 3u) << "a disabled camera renders nothing";
}

TEST(Camera, RendersToTheScreenImageAndSurvivesAThrowingHook) {
    TestHost host;
    // No target texture is set, so the camera draws to its screen image instead.
    auto& camera = host.Spawn("camera").AddComponent<Camera>();
    camera.SetBackgroundColor(Color::white());
    int calls = 0;
    camera.AddImageHook(Camera::ImageHook([&](RenderTexture*, RenderTexture*) {
        ++calls;
        // The hook throws before it draws anything. The exception must not leave RunFrames; it
        // becomes a single line in the log.
        throw Platform::InvalidOperationException("broken effect");
    }));
    auto errors = LoggedErrors([&] { host.RunFrames(1); });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_NE(camera.screenImage(), nullptr);
    EXPECT_EQ(camera.screenImage()->width(), Screen::width());
    EXPECT_EQ(camera.screenImage()->height(), Screen::height());
    auto pixels = ReadBack(camera.screenImage());
    // The background must still reach the screen although the hook wrote nothing to its
    // destination. The first and last pixels are opposite corners of the image.
    EXPECT_EQ(pixels.front(), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(pixels.back(), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(RenderTexture::active(), nullptr) << "rendering restores the active target";
}
