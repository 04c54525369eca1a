// Registration of the round's settings assets and the text form of the round phases.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/log/Debug.h"
#include "foundation/extensions/ExposeAttributes.h"
#include "game/duel/GameState.h"
#include "game/duel/GameTimeSettings.h"
#include "game/duel/RoundsSettings.h"
#include "platform/reflection/Reflect.h"

// The names match those registered for reflection below; a new phase needs an entry in both
// places.
std::string ToString(GameState state) {
    switch (state) {
        case GameState::WAITING:
            return "WAITING";
        case GameState::STEADY:
            return "STEADY";
        case GameState::PLAYING:
            return "PLAYING";
        case GameState::ATTACKING:
            return "ATTACKING";
        case GameState::GAME_OVER:
            return "GAME_OVER";
    }
    // Reached only by a number outside the named phases, such as one cast from an integer: a value
    // of 42 gives the text "42".
    return std::to_string(static_cast<int32_t>(state));
}

REFLECT_ENUM(GameState, "GameState") {
    value("WAITING", GameState::WAITING);
    value("STEADY", GameState::STEADY);
    value("PLAYING", GameState::PLAYING);
    value("ATTACKING", GameState::ATTACKING);
    value("GAME_OVER", GameState::GAME_OVER);
}

namespace {

// Indexed by the field number passed to Read, so the order here must agree with the numbers its
// callers use.
const char* const kTimeFields[] = {"readyTime",       "steadyMinTime",   "steadyMaxTime",    "attackSpanTime",
                                   "attackExtraTime", "winnerDelayTime", "winnerCanvasDelay"};

// How an asset is named in a warning: its resources path, or its type for one made at run time.
std::string Describe(const Engine::Asset& asset, const char* type) {
    return asset.resourcePath().empty() ? std::string(type) : "'" + asset.resourcePath() + "'";
}

}  // namespace

// Limits the value only from above; zero and negative counts are returned as they are. The stored
// field stays unchanged, so an editor still shows what was entered.
int32_t RoundsSettings::Rounds() const {
    if (rounds <= kMaxRounds) return rounds;
    // Callers may read the count every round, so one excessive value is logged once. Changing it
    // to another excessive value logs again, because reported then differs.
    if (reported != rounds) {
        reported = rounds;
        Engine::Debug::LogWarning("RoundsSettings " + Describe(*this, "RoundsSettings") + ": rounds " +
                                  std::to_string(rounds) + " is more than " + std::to_string(kMaxRounds) +
                                  "; " + std::to_string(kMaxRounds) + " is used.");
    }
    return kMaxRounds;
}

// Returns the value to use for one time field and warns when it had to be replaced. Anything up to
// kMaxSeconds passes through untouched, and the stored field is never rewritten.
float GameTimeSettings::Read(size_t field, float value) const {
    if (value <= kMaxSeconds) return value;  // false for not-a-number too
    // Not-a-number becomes 0, which makes a wait end at once; a larger time, infinity included,
    // becomes kMaxSeconds.
    const float used = std::isnan(value) ? 0.0f : kMaxSeconds;
    // Not-a-number never equals itself, so a plain comparison would warn on every read. It counts
    // as told when the last reported value of this field was not-a-number as well.
    const bool told = std::isnan(value) ? std::isnan(reported[field]) : reported[field] == value;
    if (!told) {
        reported[field] = value;
        char text[96];
        // The size limit makes snprintf cut a long text short instead of writing past the buffer.
        std::snprintf(text, sizeof text, "%s %g is not a time of 0 to %g seconds; %g is used.",
                      kTimeFields[field], static_cast<double>(value), static_cast<double>(kMaxSeconds),
                      static_cast<double>(used));
        Engine::Debug::LogWarning("GameTimeSettings " + Describe(*this, "GameTimeSettings") + ": " + text);
    }
    return used;
}

// Both settings carry the in-game editor's class marker and a field marker on every field, so
// staff can read and change the values live.
using Pelnor::InGame::Editor::ExposeClassAttribute;
using Pelnor::InGame::Editor::ExposeFieldAttribute;

// The strings are the names by which reflection knows the members, so renaming a C++ member does
// not require changing its string.
REFLECT_TYPE(GameTimeSettings, "GameTimeSettings", Engine::Asset) {
    attribute(ExposeClassAttribute{});
    field("readyTime", &Self::readyTime).attribute(ExposeFieldAttribute{});
    field("steadyMinTime", &Self::steadyMinTime).attribute(ExposeFieldAttribute{});
    field("steadyMaxTime", &Self::steadyMaxTime).attribute(ExposeFieldAttribute{});
    field("attackSpanTime", &Self::attackSpanTime).attribute(ExposeFieldAttribute{});
    field("attackExtraTime", &Self::attackExtraTime).attribute(ExposeFieldAttribute{});
    field("winnerDelayTime", &Self::winnerDelayTime).attribute(ExposeFieldAttribute{});
    field("winnerCanvasDelay", &Self::winnerCanvasDelay).attribute(ExposeFieldAttribute{});
    // The getters are registered beside the raw fields but without the editor marker, so the
    // marked entries are the stored values.
    property("ReadyTime", &Self::ReadyTime);
    property("SteadyMinTime", &Self::SteadyMinTime);
    property("SteadyMaxTime", &Self::SteadyMaxTime);
    property("AttackSpanTime", &Self::AttackSpanTime);
    property("AttackExtraTime", &Self::AttackExtraTime);
    property("WinnerDelayTime", &Self::WinnerDelayTime);
    property("WinnerCanvasDelay", &Self::WinnerCanvasDelay);
}

REFLECT_TYPE(RoundsSettings, "RoundsSettings", Engine::Asset) {
    attribute(ExposeClassAttribute{});
    field("rounds", &Self::rounds).attribute(ExposeFieldAttribute{});
    // This reads through Rounds(), so it can differ from the field above: a stored count over
    // kMaxRounds shows there as entered and here as kMaxRounds.
    property("Rounds", &Self::Rounds);
}
