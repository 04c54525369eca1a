/*
 * Runs the device calls on a desktop, where they leave text in a record instead of acting. The
 * tests read that record, the log and the callbacks, and override answers where a device would
 * decide.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/device/Device.h"

namespace D = Platform::Device;

namespace {

// The device state is global, so it is reset on both sides of a test. The sink captures `this` and
// must be removed before `logged` dies.
struct Quiet {
    std::vector<std::string> logged;
    Quiet() {
        D::ResetForTests();
        D::SetLogSink([this](const std::string& l) { logged.push_back(l); });
    }
    ~Quiet() {
        D::SetLogSink({});
        D::ResetForTests();
    }
};

TEST(Device, CallsAreRecordedAndTheBrowserLineHidesTheAddress) {
    Quiet q;
    D::Vibrator::Vibrate(40);
    D::Vibrator::Vibrate({0, 10, 20}, {}, -1);
    D::Browser::OpenURL("https://example.test/?token=secret");
    EXPECT_EQ(D::Record::Take(), (std::vector<std::string>{"Vibrate 40", "VibratePattern 0,10,20 repeat -1",
                                                           "OpenURL https://example.test/?token=secret"}));
    for (const auto& line : q.logged) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST(Device, DesktopAnswersAndTestOverrides) {
    Quiet q;
    EXPECT_FALSE(D::InstalledApps::CanOpenURL("fb://profile"));
    D::InstalledApps::SetCanOpen("fb://", true);
    EXPECT_TRUE(D::InstalledApps::CanOpenURL("fb://profile"));
    bool answered = false;
    // `answered` is checked straight after the call, so the callback must run before the request
    // returns.
    D::Identity::RequestAdvertisingIdentifierAsync(
        [&](const std::string& id, bool tracking, const std::string& error) {
            answered = true;
            EXPECT_TRUE(id.empty());
            EXPECT_FALSE(tracking);
            EXPECT_FALSE(error.empty());
        });
    EXPECT_TRUE(answered);
    std::string got;
    D::DeepLinks::Activated().Subscribe([&](std::string url) { got = std::move(url); });
    D::DeepLinks::Deliver("duel://open?x=1");
    EXPECT_EQ(got, "duel://open?x=1");
}

}  // namespace
