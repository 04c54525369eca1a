// The points a player needs to win a match: a settings asset ("Game/RoundsSettings"), which
// staff may read and change live through the in-game editor. Main thread only.
#pragma once
#include <cstdint>

#include "engine/assets/Asset.h"

class RoundsSettings : public Engine::Asset {
public:
    int32_t Rounds() const { return rounds; }

    int32_t rounds = 3;
};
