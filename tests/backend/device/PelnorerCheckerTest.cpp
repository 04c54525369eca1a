/*
 * Exercises the staff check, the install source, the start hook that raises a warning, the
 * component that hides objects, and the shared storage, each against a TestHost. Settings and
 * templates are written as JSON under the host's temporary resources directory before the call
 * that reads them, so the checker meets them as ordinary resources. An answer forced through
 * SetAnswerForTests overrides the default no until it is withdrawn or its host ends, which is why
 * scenarios that need a clean start open a host of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backend/device/DeviceIdentifierManager.h"
#include "backend/device/PelnorerChecker.h"
#include "backend/device/SharedData.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Text.h"
#include "platform/core/Secrets.h"
#include "platform/device/Device.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::ExternalServices;
using PelnorerChecker::IsPelnorerToggler;
using PelnorerChecker::IsPelnorerWarning;
using Checker = PelnorerChecker::PelnorerChecker;
using Source = Checker::InstallSource;
using Mode = Platform::Device::Install::Mode;

namespace {

// Parent directories are created first because an ofstream does not make them and would fail
// without a word. The temporary stream closes at the end of its statement, so the text is on disk
// when the function returns.
void WriteResource(TestHost& host, const std::string& path, const std::string& text) {
    auto file = host.TempDir() / "resources" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::vector<IsPelnorerWarning*> Warnings() {
    return Engine::FindObjectsOfType<IsPelnorerWarning>(true);
}

}  // namespace

TEST(PelnorerChecker, AnswersNoForEveryAccountUnlessATestSaysOtherwise) {
    {
        TestHost host;
        WriteResource(host, "IsPelnorer/IsPelnorerSettings.json",
                      R"({"PelnorerGameAccounts": ["G:1234567890", "a_1234567890123456789"]})");
        // Both accounts must have loaded, or the loop below would pass without checking anything.
        ASSERT_EQ(Checker::PelnorerGameAccounts().size(), 2u);
        EXPECT_FALSE(Checker::IsPelnorer(""));
        // Even an account listed in the settings gets no: being on the list does not decide the
        // answer.
        for (const auto& staff : Checker::PelnorerGameAccounts()) EXPECT_FALSE(Checker::IsPelnorer(staff));
        Checker::SetAnswerForTests(true);
        EXPECT_TRUE(Checker::IsPelnorer(""));
        Checker::SetAnswerForTests(std::nullopt);
        EXPECT_FALSE(Checker::IsPelnorer(""));
        // Still set when the host is destroyed; otherwise the check under the next host would
        // prove nothing.
        Checker::SetAnswerForTests(true);
    }
    // The test answer goes with its host.
    TestHost next;
    EXPECT_FALSE(Checker::IsPelnorer(""));
}

TEST(PelnorerChecker, InstallSourceFollowsThePlatformUnlessEnforced) {
    // The cast value 77 shows that a mode outside the listed ones falls back to Unknown and is not
    // passed through as a number.
    const std::vector<std::pair<Mode, Source>> table = {
        {Mode::Store, Source::Store},
        {Mode::DeveloperBuild, Source::Debug},
        {Mode::Adhoc, Source::Test},
        {Mode::Editor, Source::Editor},
        {Mode::Enterprise, Source::Unknown},
        {Mode::Unknown, Source::Unknown},
        {static_cast<Mode>(77), Source::Unknown},
    };
    {
        TestHost host;  // no settings asset: not enforced
        EXPECT_FALSE(Checker::IsEnforcedOnAndroid());
        for (auto [mode, source] : table) {
            Platform::Device::Install::SetMode(mode);
            EXPECT_EQ(Checker::GetInstallSource(), source) << static_cast<int>(mode);
        }
        // The numbers are pinned too, so reordering the enum cannot change them unnoticed.
        EXPECT_EQ(static_cast<int32_t>(Source::Editor), -1);
        EXPECT_EQ(static_cast<int32_t>(Source::Unknown), 9999);
    }
    TestHost host;
    WriteResource(host, "IsPelnorer/IsPelnorerSettings.json", R"({"EnforceAndroid": true})");
    EXPECT_TRUE(Checker::IsEnforcedOnAndroid());
    // Enforcement wins over the platform: all seven modes, Store and Editor included, report
    // Debug.
    for (auto [mode, source] : table) {
        Platform::Device::Install::SetMode(mode);
        EXPECT_EQ(Checker::GetInstallSource(), Source::Debug);
    }
}

TEST(PelnorerChecker, ShippedSettingsDoNotEnforce) {
    TestHost host;
    Engine::Resources::SetRoot(std::filesystem::path(DUEL_SOURCE_DIR) / "resources");
    EXPECT_FALSE(Checker::IsEnforcedOnAndroid());
    EXPECT_TRUE(Checker::PelnorerGameAccounts().empty());
    // Puts the resource root back to the host's own directory after reading from the source tree.
    Engine::Resources::SetRoot(host.TempDir() / "resources");
}

TEST(PelnorerChecker, StartHookShowsTheWarningOnlyWhenEnforcedAndItSurvivesStageLoads) {
    {
        TestHost host;  // not enforced: nothing, even with a template
        WriteResource(host, "IsPelnorer/IsPelnorerAndroidWarning.json", R"({"Message": "Staff build"})");
        Checker::OnGameStartStatic();
        EXPECT_TRUE(Warnings().empty());
    }
    {
        TestHost host;  // enforced without a template: nothing
        WriteResource(host, "IsPelnorer/IsPelnorerSettings.json", R"({"EnforceAndroid": true})");
        Checker::OnGameStartStatic();
        EXPECT_TRUE(Warnings().empty());
    }
    TestHost host;
    // Both files are needed: the blocks above show that neither the template nor the flag brings
    // up a warning alone.
    WriteResource(host, "IsPelnorer/IsPelnorerSettings.json", R"({"EnforceAndroid": true})");
    WriteResource(host, "IsPelnorer/IsPelnorerAndroidWarning.json",
                  R"({"Title": "Internal build", "Message": "Do not publish"})");
    Engine::Stages::Register(1, "Next", [] {});
    Checker::OnGameStartStatic();
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0]->Message, "Do not publish");
    auto texts = Warnings()[0]->sceneObject()->GetComponentsInChildren<Engine::UI::Text>();
    ASSERT_EQ(texts.size(), 1u);
    // Title and message share one text component, joined by a blank line.
    EXPECT_EQ(texts[0]->text(), "Internal build\n\nDo not publish");
    // The control object: if it outlived the stage load, the warning's survival would mean
    // nothing.
    Engine::Ref<Engine::SceneObject> ordinary(&host.Spawn("ordinary"));
    Engine::Stages::LoadStage(1);
    host.RunFrames(3);
    EXPECT_FALSE(ordinary);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST(IsPelnorerToggler, HidesItsObjectFromNonStaffAndShowsItToStaff) {
    TestHost host;
    auto& hidden = host.Spawn("staff only");
    hidden.AddComponent<IsPelnorerToggler>();
    host.RunFrames(1);
    EXPECT_FALSE(hidden.activeSelf());
    Checker::SetAnswerForTests(true);
    auto& shown = host.Spawn("staff only 2");
    // The object is inactive while the toggler is added, so the component starts through the later
    // activation and must then leave the object on.
    shown.SetActive(false);
    shown.AddComponent<IsPelnorerToggler>();
    shown.SetActive(true);
    host.RunFrames(1);
    EXPECT_TRUE(shown.activeSelf());
}

TEST(SharedData, LogsOnceAndKeepsNothing) {
    TestHost host;
    LogCapture log;
    EXPECT_FALSE(SharedData::AlreadyInit());
    SharedData::Init();
    SharedData::Init();
    size_t count = 0;
    // Counts only the exact line of kind Log, so other output does not disturb the check.
    for (const auto& [line, kind] : log.Take())
        if (line == SharedData::DisabledLine && kind == Engine::EngineLogType::Log) ++count;
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(SharedData::AlreadyInit());

    // With a phrase supplied, the empty reads below cannot be put down to a missing one.
    Platform::Secrets::Override("PelnorEncryption", "passPhrase", "test phrase");
    SharedData::SetString("token", "value");
    EXPECT_EQ(SharedData::GetString("token"), std::nullopt);
    EXPECT_EQ(SharedData::GetString(""), std::nullopt);
    Platform::Secrets::ClearOverrides();

    EXPECT_FALSE(DeviceIdentifierManager::CanUseDeviceIdentifier());
    EXPECT_EQ(DeviceIdentifierManager::GetDeviceIdentifier(), "");
}

TEST(SharedData, CanShareDataFollowsTheStoragePermission) {
    TestHost host;
    // The answer is read at each call: under the same host the result turns from no to yes.
    Platform::Device::Permissions::SetAnswer("android.permission.WRITE_EXTERNAL_STORAGE", false);
    EXPECT_FALSE(SharedData::CanShareData());
    Platform::Device::Permissions::SetAnswer("android.permission.WRITE_EXTERNAL_STORAGE", true);
    EXPECT_TRUE(SharedData::CanShareData());
}
