#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "foundation/extensions/AppstoreHandler.h"
#include "foundation/extensions/DeviceDetector.h"
#include "foundation/extensions/DeviceIdentifier.h"
#include "foundation/extensions/OpenURL.h"
#include "foundation/extensions/TimeManipulation.h"
#include "platform/device/Device.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Tools::Extensions;
using DeviceType = DeviceDetector::DEVICE_TYPE;

namespace {

TEST(DeviceDetector, DiagonalDecidesPhoneOrTabletOnceForTheRun) {
    struct Case {
        int32_t w, h;
        float dpi;
        DeviceType expected;
    };
    // The diagonal in pixels divided by the density gives inches: sqrt(1080² + 2340²) is about
    // 2577, and 2577 / 440 is about 5.9.
    const std::vector<Case> cases = {
        {1080, 2340, 440, DeviceType::PHONE},   // about 5.9 inches
        {1600, 2560, 240, DeviceType::TABLET},  // about 12.6 inches
        {1170, 2532, 460, DeviceType::PHONE},
        {1080, 1920, 0, DeviceType::TABLET},  // no density reported: an infinite diagonal
    };
    for (const auto& c : cases) {
        TestHost host;
        // The remembered answer outlives a TestHost, so without this the first row's PHONE would
        // be returned for the later rows.
        DeviceDetector::ResetForTests();
        Engine::Screen::SetSize(c.w, c.h);
        Engine::Screen::SetDpi(c.dpi);
        EXPECT_EQ(DeviceDetector::GetDeviceType(), c.expected) << c.w << "x" << c.h << " at " << c.dpi;
        EXPECT_EQ(DeviceDetector::GetDeviceTypeWithoutEditor(), c.expected);
    }
    TestHost host;
    DeviceDetector::ResetForTests();
    Engine::Screen::SetSize(1080, 2340);
    Engine::Screen::SetDpi(440);
    EXPECT_EQ(DeviceDetector::GetDeviceType(), DeviceType::PHONE);
    // Now a tablet-sized screen, but without a reset; the Android query shares the answer already
    // given to GetDeviceType.
    Engine::Screen::SetSize(1600, 2560);
    Engine::Screen::SetDpi(240);
    EXPECT_EQ(DeviceDetector::GetAndroidDeviceType(), DeviceType::PHONE) << "the first answer stays";
    EXPECT_EQ(ToString(DeviceType::IN_EDITOR), "IN_EDITOR");
    // Leaves no remembered answer behind for tests that run later in the same process.
    DeviceDetector::ResetForTests();
}

TEST(DeviceHelpers, InstalledAppsGoThroughThePlugInStandIn) {
    TestHost host;
    EXPECT_FALSE(DeviceIdentifier::HasNotch());
    EXPECT_FALSE(OpenURL::CanOpenURL("com.example.chat")) << "a desktop has no other apps";
    EXPECT_EQ(OpenURL::GetApplicationVersion("com.example.chat"), "");
    // Registering one package makes that package openable; an unregistered one still reports
    // false.
    Platform::Device::InstalledApps::SetCanOpen("com.example.chat", true);
    Platform::Device::InstalledApps::SetPackageVersion("com.example.chat", "4.2.1");
    EXPECT_TRUE(OpenURL::CanOpenURL("com.example.chat"));
    EXPECT_TRUE(OpenURL::OpenAndroid("com.example.chat"));
    EXPECT_FALSE(OpenURL::CanOpenURL("com.example.other"));
    EXPECT_EQ(OpenURL::GetApplicationVersion("com.example.chat"), "4.2.1");
    EXPECT_STREQ(OpenURL::PLUGIN_NAME, "com.pelnor.canopenurl.CanOpenURL");
}

TEST(DeviceHelpers, StorePageOpensTheMarketAddress) {
    TestHost host;
    // Drops earlier recorded calls, so the last entry can be tied to the store request.
    Platform::Device::Record::Clear();
    AppstoreHandler::Instance()->openAppInStore("com.example.game");
    const auto calls = Platform::Device::Record::Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_NE(calls.back().find("market://details?id=com.example.game"), std::string::npos) << calls.back();
}

TEST(DeviceHelpers, TimeScaleSlowsScaledTime) {
    TestHost host;
    TimeManipulation::SetTimeScale(0.5f);
    const float before = Engine::Time::time();
    host.Advance(1.0);
    // One real second at half speed adds 0.5 to scaled time; the tolerance leaves room for frame
    // steps.
    EXPECT_NEAR(Engine::Time::time() - before, 0.5f, 0.02f);
    TimeManipulation::SetTimeScale(0);
    const float paused = Engine::Time::time();
    host.Advance(1.0);
    // At scale 0 nothing is added at all, so the comparison can be exact.
    EXPECT_EQ(Engine::Time::time(), paused);
    // The scale is set through a static call, so it is put back to normal before the test ends.
    TimeManipulation::SetTimeScale(1);
}

}  // namespace
