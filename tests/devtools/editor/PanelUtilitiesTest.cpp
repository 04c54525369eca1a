// The panel's companions: the frame-rate counter, the staff switches shown in the tree, and the
// safe-area fitter's change reports.
#include <gtest/gtest.h>

#include "devtools/editor/CanvasHelper.h"
#include "devtools/editor/FPSCounter.h"
#include "devtools/editor/UtilityFunctions.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "tests/devtools/editor/EditorFixture.h"

using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;

namespace {
using namespace Pelnor::InGame::Editor;
using Utility::FPSCounter;

const Engine::Color kGreen{0, 1, 0, 1}, kYellow{1, 235.0f / 255, 4.0f / 255, 1}, kRed{1, 0, 0, 1};

// The colour is taken from the rounded number, not from the measured one: 49.6 shows 50 and is
// green, 49.4 shows 49 and is yellow. In this table green starts at 50, yellow covers 30 to 49,
// and 29 is red. The two halves pin rounding to the even neighbour: 30.5 gives 30, 31.5 gives 32.
TEST(FPSCounter, ColoursByRoundedRate) {
    struct Case {
        double measured;
        int32_t shown;
        Engine::Color color;
    } cases[] = {{50, 50, kGreen}, {49.6, 50, kGreen},  {49.4, 49, kYellow}, {30, 30, kYellow},
                 {29, 29, kRed},   {30.5, 30, kYellow}, {31.5, 32, kYellow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measured);
        EXPECT_EQ(FPSCounter::RoundFps(c.measured), c.shown);
        EXPECT_EQ(FPSCounter::GetTextColor(FPSCounter::RoundFps(c.measured)), c.color);
    }
}

TEST(FPSCounter, ShowsTheRateOfTheLastHalfSecond) {
    EditorTest::Editor e;
    FPSCounter* counter = e.panel()->fpsCounterRef.fpsCounter->GetComponent<FPSCounter>();
    ASSERT_NE(counter, nullptr);
    // With half-second windows, 1.1 seconds is long enough for a complete window to lie inside the
    // stretch, wherever the first one began.
    e.host.Advance(1.1);
    EXPECT_EQ(counter->_text->text(), "60");
    EXPECT_EQ(counter->_text->color(), kGreen);
    e.host.SetFrameTime(1.0 / 25);
    // The window open at the change may mix frames of both rates. After 1.1 seconds a later one,
    // made of 25-per-second frames alone, has closed, so the text is exactly 25.
    e.host.Advance(1.1);
    EXPECT_EQ(counter->_text->text(), "25");
    EXPECT_EQ(counter->_text->color(), kRed);
}

TEST(FPSCounter, SwitchesItselfOffForOtherUsers) {
    TestHost host;
    // The answer has to stand before the component is added: the object is checked straight
    // afterwards, with no frame run in between.
    PelnorerChecker::SetAnswerForTests(false);
    auto& object = host.Spawn("Counter");
    object.UseRectTransform();
    object.AddComponent<FPSCounter>();
    EXPECT_FALSE(object.activeSelf());
}

// Control passes through two steps: a click on a row's toggle changes the member of the switches
// object, and Apply then carries the members over to the panel and its settings.
TEST(UtilityFunctions, SwitchesFromTheTreeHideTheCounterAndTheButtonLook) {
    EditorTest::Editor e;
    e.OpenParameters();
    InGameEditorUI& panel = *e.panel();
    auto* switches = Engine::FindObjectOfType<Utility::UtilityFunctions>();
    ASSERT_NE(switches, nullptr);
    EXPECT_FALSE(switches->showConsole);  // the button starts invisible
    EXPECT_TRUE(switches->showFPS);

    InGameEditorCell* showFPS = e.Row("Utility", "Utility", "showFPS");
    InGameEditorCell* apply = e.Row("Utility", "Utility", "Apply");
    ASSERT_NE(showFPS, nullptr);
    ASSERT_NE(apply, nullptr);
    auto* toggle = dynamic_cast<BoolSerialization*>(showFPS->typeSerialization.get());
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(e.ui->Click(UiDriver::PathOf(toggle->toggle->sceneObject())));
    EXPECT_FALSE(switches->showFPS);
    EXPECT_TRUE(panel.fpsCounterRef.fpsCounter->activeSelf());  // not before Apply
    ASSERT_TRUE(e.ui->Click(UiDriver::PathOf(apply->refs.methodInvokeButton->sceneObject())));
    EXPECT_FALSE(panel.fpsCounterRef.fpsCounter->activeSelf());
    // showConsole false: the button stays placed and tappable, and invisible.
    Engine::SceneObject* button = panel.openButtonRefs.openButtonRectTransform->sceneObject();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(panel.openButtonRefs.openButtonCanvasGroup->alpha(), 0);
    // The setting is the inverse of the switch: showConsole false is kept as isInvisible true,
    // next to an alpha of 0.
    EXPECT_TRUE(e.settings().openEditorButtonVariables.isInvisible);

    // Setting the member and calling Apply in code takes the same way as the rows do, and shows
    // that hiding the button can be undone.
    switches->showConsole = true;
    switches->Apply();
    EXPECT_EQ(panel.openButtonRefs.openButtonCanvasGroup->alpha(), 1);
    EXPECT_FALSE(e.settings().openEditorButtonVariables.isInvisible);
}

TEST(CanvasHelper, TurningThePhoneReportsTheOrientationOnce) {
    EditorTest::Editor e;
    int orientationChanges = 0, resolutionChanges = 0;
    Utility::CanvasHelper::onOrientationChange().Subscribe([&] { ++orientationChanges; });
    Utility::CanvasHelper::onResolutionChange().Subscribe([&] { ++resolutionChanges; });
    EXPECT_FALSE(Utility::CanvasHelper::isLandscape());
    Engine::Screen::SetSize(960, 540);
    // One frame would do to notice the change. The further ones show that it is not reported again
    // while the size stays the same.
    e.host.RunFrames(3);
    EXPECT_TRUE(Utility::CanvasHelper::isLandscape());
    EXPECT_EQ(orientationChanges, 1);
    EXPECT_EQ(resolutionChanges, 0);  // the orientation change took the new size with it
    // The safe area follows the screen: the fitter's anchors still span it.
    auto* safe = e.ui->Find("InGameEditorCanvas/Scaler/SafeArea");
    ASSERT_NE(safe, nullptr);
    EXPECT_EQ(safe->rectTransform()->anchorMax(), (Engine::Vector2{1, 1}));
    // 1000 by 540 is still wider than high, so this time only the resolution event may fire.
    Engine::Screen::SetSize(1000, 540);
    e.host.RunFrames(1);
    EXPECT_EQ(resolutionChanges, 1);
    EXPECT_EQ(orientationChanges, 1);
    // The canvas size is in canvas units, not pixels: 1080 across on a screen 1000 pixels wide.
    EXPECT_FLOAT_EQ(Utility::CanvasHelper::GetCanvasSize().x, 1080);
}

TEST(CanvasHelper, TheSafeAreaIsMeasuredInTheCanvasTheFitterSitsIn) {
    TestHost host;
    Engine::Screen::SetSize(1000, 800);
    Engine::SceneObject* root = UiDriver::CreateCanvas("Canvas");
    // A canvas over the screen's left half: the whole screen is twice its width. The fitter sits
    // on an object of its own inside it, as in the panel.
    Engine::SceneObject* half = Engine::SceneObject::CreateUI("Half", root->transform());
    half->rectTransform()->SetAnchorMin({0, 0});
    half->rectTransform()->SetAnchorMax({0.5f, 1});
    half->rectTransform()->SetSizeDelta({0, 0});
    // This nested canvas is what the fitter must measure against. Half of the 1000 pixel screen is
    // 500, so the full-screen safe area ends at 1000 / 500 = 2 in x and 800 / 800 = 1 in y.
    // Measured in the root canvas, x would come out as 1.
    half->AddComponent<Engine::UI::Canvas>();
    Engine::SceneObject* fitter = Engine::SceneObject::CreateUI("Fitter", half->transform());
    fitter->rectTransform()->StretchToParent();
    Engine::SceneObject* safe = Engine::SceneObject::CreateUI("SafeArea", fitter->transform());
    // Added last, once the SafeArea child exists. The anchors are read without running a frame, so
    // the fit has to happen while the component is being added.
    fitter->AddComponent<Utility::CanvasHelper>();
    EXPECT_EQ(safe->rectTransform()->anchorMin(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(safe->rectTransform()->anchorMax(), (Engine::Vector2{2, 1}));
}

}  // namespace
