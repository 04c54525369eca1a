/*
 * Answers the staff question from a build constant, tells how the application was installed, and
 * builds a full-screen warning when the settings asset enforces the check. The state is kept per
 * host: the settings asset, loaded once by Settings, and the answer a test may have set.
 * OnGameStartStatic is registered as a start hook and reads the same settings as GetInstallSource,
 * while IsPelnorerToggler applies the staff answer to its own object.
 */
#include "backend/device/PelnorerChecker.h"

#include "engine/assets/Resources.h"
#include "engine/core/HostLocal.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "generated/StaffBuild.h"
#include "platform/device/Device.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::Services::ExternalServices::PelnorerChecker {

namespace {

// Fixed when the program is compiled; a macro value other than 1 counts as off.
constexpr bool kStaffBuild = DUEL_STAFF_BUILD_ON == 1;

struct CheckerState : Engine::Object {
    Engine::Ref<IsPelnorerAsset> settings;
    // None leaves the decision to the build. False is an answer too, so a test can play a
    // non-staff user in a staff build.
    std::optional<bool> testAnswer;
};

}  // namespace

std::string ToString(PelnorerChecker::InstallSource source) {
    using S = PelnorerChecker::InstallSource;
    switch (source) {
        case S::Editor:
            return "Editor";
        case S::Debug:
            return "Debug";
        case S::Test:
            return "Test";
        case S::Store:
            return "Store";
        case S::Unknown:
            return "Unknown";
    }
    return std::to_string(static_cast<int32_t>(source));
}

// The test answer wins only when there is a current host whose state holds one. Without a host, a
// state or a set answer the build constant decides, so the question can be asked before any host
// exists.
bool PelnorerChecker::IsPelnorer(const std::string& /*GameAccountId*/) {
    // Staff mode is a switch of the build (DUEL_STAFF_BUILD); only a test may answer otherwise.
    if (Engine::Host::CurrentOrNull())
        if (auto* state = Engine::HostLocal<CheckerState>::Find(); state && state->testAnswer)
            return *state->testAnswer;
    return kStaffBuild;
}

void PelnorerChecker::SetAnswerForTests(std::optional<bool> answer) {
    Engine::HostLocal<CheckerState>::Get().testAnswer = answer;
}

PelnorerChecker::InstallSource PelnorerChecker::GetInstallSource() {
    // Enforcement is tested before the platform is asked, so even an installation from the store
    // reports Debug while the settings enforce the check.
    if (IsEnforcedOnAndroid()) return InstallSource::Debug;
    return GetSourceFromPlatform();
}

PelnorerChecker::InstallSource PelnorerChecker::GetSourceFromPlatform() {
    using Mode = Platform::Device::Install::Mode;
    // The names differ between the two enums: DeveloperBuild becomes Debug and Adhoc becomes Test.
    // A mode without a case here becomes Unknown.
    switch (Platform::Device::Install::GetMode()) {
        case Mode::Store:
            return InstallSource::Store;
        case Mode::DeveloperBuild:
            return InstallSource::Debug;
        case Mode::Adhoc:
            return InstallSource::Test;
        case Mode::Editor:
            return InstallSource::Editor;
        default:
            return InstallSource::Unknown;
    }
}

bool PelnorerChecker::IsEnforcedOnAndroid() {
    return Settings().EnforceAndroid;
}

// The reference points into the settings asset, so it must not be kept longer than the current
// host.
const std::vector<std::string>& PelnorerChecker::PelnorerGameAccounts() {
    return Settings().PelnorerGameAccounts;
}

IsPelnorerAsset& PelnorerChecker::Settings() {
    auto& state = Engine::HostLocal<CheckerState>::Get();
    // Whichever object comes out, loaded or default, is kept in the state, so a missing asset is
    // not looked for at each call.
    if (!state.settings) {
        IsPelnorerAsset* loaded = Engine::Resources::Load<IsPelnorerAsset>(SettingsPath);
        // A missing asset is no error: the defaults apply.
        if (!loaded) loaded = Engine::Resources::CreateInstance<IsPelnorerAsset>();
        state.settings = loaded;
    }
    return *state.settings;
}

void PelnorerChecker::OnGameStartStatic() {
    if (!IsEnforcedOnAndroid()) return;
    auto* warning = Engine::Resources::Load<IsPelnorerWarningTemplate>(WarningTemplatePath);
    // Without the template there is no text to show, so no warning is built.
    if (!warning) return;
    using namespace Engine::UI;
    auto* root = Engine::SceneObject::CreateUI("IsPelnorerAndroidWarning");
    // The high sorting order draws this canvas over those with a lower one.
    root->AddComponent<Canvas>().SetSortingOrder(30000);
    root->rectTransform()->StretchToParent();
    auto& shown = root->AddComponent<IsPelnorerWarning>();
    shown.Title = warning->Title;
    shown.Message = warning->Message;
    // The objects nest as root, Panel, Text. Each is stretched to its parent, so the shade and the
    // text follow the size of the screen.
    auto* panel = Engine::SceneObject::CreateUI("Panel", root->transform());
    panel->rectTransform()->StretchToParent();
    // Covers the game and takes every touch: the build must not be used as it is.
    auto& shade = panel->AddComponent<Image>();
    shade.SetColor(Platform::Color{0.1f, 0.02f, 0.02f, 0.92f});
    shade.SetRaycastTarget(true);
    auto* text = Engine::SceneObject::CreateUI("Text", panel->transform());
    text->rectTransform()->StretchToParent();
    // On a stretched rectangle the size delta is added to the parent's size: a parent 1080 wide
    // gives a text 1000 wide, which leaves 40 on each side when it is centred.
    text->rectTransform()->SetSizeDelta({-80, -80});  // a margin on every side
    auto& label = text->AddComponent<Text>();
    // With a title the text is the title, a blank line and the message; without one the message
    // stands alone.
    label.SetText(warning->Title.empty() ? warning->Message : warning->Title + "\n\n" + warning->Message);
    label.SetFontSize(36);
    label.SetColor(Platform::Color{1, 1, 1, 1});
    label.SetAlignment(TextAnchor::MiddleCenter);
    // The label takes no touches itself and leaves them to the shade behind it.
    label.SetRaycastTarget(false);
    Engine::DontDestroyOnLoad(root);
}

ENGINE_START_HOOK(AfterFirstStage, PelnorerChecker::OnGameStartStatic);

void IsPelnorerToggler::Awake() {
    // IsPelnorer ignores the id, so an empty one will do. This component does not switch the
    // object on again later.
    sceneObject()->SetActive(PelnorerChecker::IsPelnorer(""));
}

}  // namespace Pelnor::Services::ExternalServices::PelnorerChecker

namespace PC = Pelnor::Services::ExternalServices::PelnorerChecker;

REFLECT_ENUM(PC::PelnorerChecker::InstallSource,
             "Pelnor.Services.ExternalServices.PelnorerChecker.PelnorerChecker+InstallSource") {
    // The names match those of ToString, so a new install source has to be added in both places.
    value("Editor", PC::PelnorerChecker::InstallSource::Editor);
    value("Debug", PC::PelnorerChecker::InstallSource::Debug);
    value("Test", PC::PelnorerChecker::InstallSource::Test);
    value("Store", PC::PelnorerChecker::InstallSource::Store);
    value("Unknown", PC::PelnorerChecker::InstallSource::Unknown);
}
REFLECT_TYPE(PC::IsPelnorerAsset, "Pelnor.Services.ExternalServices.PelnorerChecker.IsPelnorerAsset",
             Engine::Asset) {
    field("EnforceAndroid", &Self::EnforceAndroid);
    field("PelnorerGameAccounts", &Self::PelnorerGameAccounts);
}
REFLECT_TYPE(PC::IsPelnorerWarningTemplate,
             "Pelnor.Services.ExternalServices.PelnorerChecker.IsPelnorerWarningTemplate", Engine::Asset) {
    field("Title", &Self::Title);
    field("Message", &Self::Message);
}
REFLECT_TYPE(PC::IsPelnorerWarning, "Pelnor.Services.ExternalServices.PelnorerChecker.IsPelnorerWarning",
             Engine::Behaviour) {}
REFLECT_TYPE(PC::IsPelnorerToggler, "Pelnor.Services.ExternalServices.PelnorerChecker.IsPelnorerToggler",
             Engine::Behaviour) {}
