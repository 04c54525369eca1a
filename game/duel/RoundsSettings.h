// The points a player needs to win a match: a settings asset ("Game/RoundsSettings"), which
// staff may read and change live through the in-game editor. Main thread only.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/assets/Asset.h"

class RoundsSettings : public Engine::Asset {
public:
    // Every point is a score square on each side, all made when a match starts, so a count far
    // past any real match would stall or exhaust the game.
    static constexpr int32_t kMaxRounds = 100;

    // `rounds`, read at most kMaxRounds: a larger value is logged (once) and kMaxRounds used.
    // 0 and negative values are read as they are: such a match ends at once.
    int32_t Rounds() const;

    int32_t rounds = 3;

private:
    mutable std::optional<int32_t> reported;  // the too large value last logged
};
