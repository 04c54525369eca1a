// The round's settings are read within sound ranges: a value past them is logged once and the
// nearest sound one used, while 0 and negative values keep their meaning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Debug.h"
#include "game/screens/ScoreView.h"
#include "tests/game/GameTestStage.h"

namespace {

// Warning lines of the engine log while it lives.
struct Warnings {
    Warnings() {
        Engine::LogCallbacks::AddThreadedListener(Engine::LogCallbacks::Listener(
            [this](const std::string& m, const std::string&, Engine::EngineLogType t) {
                std::lock_guard guard(lock);
                if (t == Engine::EngineLogType::Warning) lines.push_back(m);
            }));
    }
    std::vector<std::string> Take() {
        std::lock_guard guard(lock);
        return std::exchange(lines, {});
    }
    std::mutex lock;
    std::vector<std::string> lines;
};

TEST(DuelSettings, RoundsAreReadAtMostTheLargestMatch) {
    Warnings warnings;  // outlives the host, which drops the log listeners
    TestHost host;
    auto* settings = Engine::Resources::CreateInstance<RoundsSettings>();
    struct Case {
        int32_t stored, read;
        bool warned;
    };
    for (const Case& c : {Case{3, 3, false}, Case{0, 0, false}, Case{-5, -5, false},
                          Case{RoundsSettings::kMaxRounds, RoundsSettings::kMaxRounds, false},
                          Case{200000, RoundsSettings::kMaxRounds, true},
                          Case{std::numeric_limits<int32_t>::max(), RoundsSettings::kMaxRounds, true}}) {
        settings->rounds = c.stored;
        EXPECT_EQ(settings->Rounds(), c.read) << c.stored;
        EXPECT_EQ(settings->Rounds(), c.read) << c.stored;
        const auto said = warnings.Take();
        ASSERT_EQ(said.size(), c.warned ? 1u : 0u) << c.stored << " is logged once, however often read";
        if (c.warned) {
            EXPECT_NE(said[0].find("rounds " + std::to_string(c.stored)), std::string::npos) << said[0];
        }
    }
}

TEST(DuelSettings, TimesAreReadAtMostAMinute) {
    Warnings warnings;  // outlives the host, which drops the log listeners
    TestHost host;
    auto* settings = Engine::Resources::CreateInstance<GameTimeSettings>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float stored, read;
        bool warned;
    };
    for (const Case& c :
         {Case{1.5f, 1.5f, false}, Case{0, 0, false}, Case{-2, -2, false}, Case{60, 60, false},
          Case{3600, 60, true}, Case{1e30f, 60, true}, Case{inf, 60, true}, Case{nan, 0, true}}) {
        settings->steadyMaxTime = c.stored;
        settings->winnerCanvasDelay = c.stored;
        EXPECT_EQ(settings->SteadyMaxTime(), c.read) << c.stored;
        EXPECT_EQ(settings->SteadyMaxTime(), c.read) << c.stored;
        EXPECT_EQ(settings->WinnerCanvasDelay(), c.read) << c.stored;
        const auto said = warnings.Take();
        ASSERT_EQ(said.size(), c.warned ? 2u : 0u) << c.stored << ": once per field";
        if (c.warned) {
            EXPECT_NE(said[0].find("steadyMaxTime"), std::string::npos) << said[0];
            EXPECT_NE(said[1].find("winnerCanvasDelay"), std::string::npos) << said[1];
        }
    }
    EXPECT_EQ(settings->ReadyTime(), 1.0f) << "the other fields are untouched";
}

// The shipped game with a rounds setting of the largest 32-bit number: the score bar used to make
// one square per point on each side at start, and ran out of memory.
TEST(DuelSettings, AHugeRoundsSettingStartsTheGame) {
    Warnings warnings;
    GameTestStage g([](TestHost&) {
        Engine::Resources::Load<RoundsSettings>("Game/RoundsSettings")->rounds =
            std::numeric_limits<int32_t>::max();
    });
    const ScoreView& score = *UIController::Instance->scoreView;
    EXPECT_EQ(score.LeftScores().size(), static_cast<size_t>(RoundsSettings::kMaxRounds));
    EXPECT_EQ(score.RightScores().size(), static_cast<size_t>(RoundsSettings::kMaxRounds));
    bool named = false;
    for (const auto& line : warnings.Take()) named |= line.find("'Game/RoundsSettings'") != std::string::npos;
    EXPECT_TRUE(named) << "the warning names the asset";
}

}  // namespace
