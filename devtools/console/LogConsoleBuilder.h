// Builds the log console in code: the LogSystem on its own canvas above the game, with the
// panel's controls (type toggles with counters, pause, clear, share, close, the text filter, the
// recycling list of rows, the detail view with copy, the confirmations and the result panel).
// The panel starts closed; Show / Open opens it. The in-game editor moves the panel into its
// console tab, where the bar keeps to the top and the list takes the height there is.
//
//   LogSystem* console = LogConsoleBuilder::Build();
//   console->Show();
//
// Main thread only.
#pragma once
#include <cstdint>

#include "devtools/console/LogSystem.h"

namespace Pelnor::InGame::Editor::LogConsoleBuilder {

inline constexpr int32_t SortingOrder = 500;  // above the game's screens
inline constexpr float RowHeight = 44;
// The panel is laid out for a screen of this width; a holder narrower or wider scales it.
inline constexpr float DesignWidth = 540;

// The console object ("LogConsole"), kept across stage loads. For a user who is not staff it
// removes itself within the frame, as LogSystem does.
LogSystem* Build();

}  // namespace Pelnor::InGame::Editor::LogConsoleBuilder
