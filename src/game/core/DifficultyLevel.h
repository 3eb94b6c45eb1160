#pragma once

// The game's difficulty level as the clock and the run state read it. It lives on `difficulty`;
// while that class is not part of the build every run is played at level 1 (life).
#if __has_include("game/core/difficulty.h")
#include "game/core/difficulty.h"
namespace game {
inline int CurrentDifficultyLevel() { return difficulty::Difficulty; }
}  // namespace game
#else
namespace game {
inline int CurrentDifficultyLevel() { return 1; }
}  // namespace game
#endif
