// Whose choice the pick screen is taking.
#pragma once
#include <cstdint>

enum class TurnSelector : int32_t { NONE = 0, LEFT_PLAYER = 1, RIGHT_PLAYER = 2 };
