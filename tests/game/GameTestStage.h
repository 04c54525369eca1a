// The whole game on a test host: the shipped stages and resources, booted on the manual clock
// with seeded randomness, with helpers to tap screen halves, click controls, and step frames
// until something shows.
//
//   GameTestStage game;
//   ASSERT_TRUE(game.ui->Click("Screens/Intro"));
//   game.WaitFor([&] { return game.Shown("Screens/Home"); });
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Touch.h"
#include "engine/media/AudioSource.h"
#include "game/duel/GameControllerOneTap.h"
#include "game/duel/GameStages.h"
#include "game/duel/SamuraiControllerOneTap.h"
#include "game/feedback/SoundController.h"
#include "game/screens/UIController.h"
#include "game/selection/CharacterSelector.h"
#include "game/selection/CharacterSelectorView.h"
#include "platform/device/Device.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

class GameTestStage {
public:
    // `beforeBoot` runs once the host and the resources are set, before stage 0 is built.
    explicit GameTestStage(const std::function<void(TestHost&)>& beforeBoot = {}) {
        Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
        Platform::Device::Record::Clear();
        GameStages::Register();
        if (beforeBoot) beforeBoot(host);
        host.Boot(0);
        host.RunFrames(3);  // the loader brings the game stage in and unloads itself
        ui.emplace();
    }

    GameControllerOneTap& game() const { return *GameControllerOneTap::Instance; }
    SoundController& sound() const { return *SoundController::Instance; }
    CharacterSelectorView& pick() const { return *UIController::Instance->characterSelectorView; }

    bool Shown(std::string_view path) const {
        auto* o = ui->Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(std::string_view path) const {
        auto* t = ui->Get<Engine::UI::Text>(path);
        return t ? t->text() : "<no text at " + std::string(path) + ">";
    }
    // The clip a source plays now, by name ("" when none plays).
    static std::string Playing(const Engine::Ref<Engine::AudioSource>& source) {
        return source && source->isPlaying() && source->clip() ? source->clip()->name() : "";
    }
    static std::string Pose(const SamuraiControllerOneTap* fighter) {
        return fighter && fighter->GetAnimator() ? fighter->GetAnimator()->currentStateName(0)
                                                 : "<no fighter>";
    }

    // A finger down on the left or right half (delivered in the next frame), then up.
    void Tap(bool left, int32_t finger = 0) { TapAt(left ? 100.0f : 440.0f, finger); }
    void TapAt(float x, int32_t finger = 0) {
        Engine::Touch::InjectFingerDown({x, 300}, finger);
        host.RunFrames(1);
        Engine::Touch::InjectFingerUp({x, 300}, finger);
    }
    void Click(std::string_view path) {
        ASSERT_TRUE(ui->Click(path)) << path;
        host.RunFrames(1);
    }

    // Steps frames until `done` holds; false after `seconds` of game time without it.
    bool WaitFor(const std::function<bool()>& done, double seconds = 5.0) {
        const double end = Engine::Time::timeAsDouble() + seconds;
        while (!done()) {
            if (Engine::Time::timeAsDouble() > end) return false;
            host.RunFrames(1);
        }
        return true;
    }
    bool WaitForState(GameState state, double seconds = 5.0) {
        return WaitFor([&] { return game().State() == state; }, seconds);
    }

    // Through the pick screen: player 1 takes `left`, player 2 `right`, and the match starts.
    void PickAndStart(const std::string& left, const std::string& right) {
        Click("Screens/CharacterSelect/Fighters/" + left);
        Click("Screens/CharacterSelect/Ready");
        Click("Screens/CharacterSelect/Fighters/" + right);
        Click("Screens/CharacterSelect/Ready");
    }
    // From the intro to the pick screen.
    void GoToPickScreen() {
        Click("Screens/Intro");
        Click("Screens/Home/Play");
        ASSERT_TRUE(WaitFor([&] { return Shown("Screens/CharacterSelect"); }, 1.0));
        host.RunFrames(1);
    }
    SamuraiControllerOneTap* Template(const std::string& button) const {
        auto* selector = ui->Get<CharacterSelector>("Screens/CharacterSelect/Fighters/" + button);
        return selector ? selector->GetSamuraiToPlay() : nullptr;
    }

    TestHost host;
    std::optional<UiDriver> ui;
};
