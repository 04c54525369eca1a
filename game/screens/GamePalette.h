// The duel's colours, shared by the fighters' rig and the screens: each player's own colour,
// the ink of the plates texts stand on, the paper of light texts, and the red of the main buttons.
#pragma once
#include "engine/core/Types.h"

namespace GamePalette {

inline constexpr Engine::Color kPlayer1{0.35f, 0.85f, 0.35f, 1};
inline constexpr Engine::Color kPlayer2{0.95f, 0.85f, 0.2f, 1};
inline constexpr Engine::Color kInk{0.08f, 0.06f, 0.1f, 1};
inline constexpr Engine::Color kPlate{0.08f, 0.06f, 0.1f, 0.82f};  // ink that lets the scene show a little
inline constexpr Engine::Color kPaper{0.96f, 0.93f, 0.86f, 1};
inline constexpr Engine::Color kAmber{0.98f, 0.6f, 0.2f, 1};
inline constexpr Engine::Color kVermilion{0.75f, 0.16f, 0.14f, 1};
inline constexpr Engine::Color kMuted{0.3f, 0.25f, 0.35f, 1};
inline constexpr Engine::Color kWhite{1, 1, 1, 1};

}  // namespace GamePalette
