#pragma once

#include "game/core/difficulty.h"

// The game's difficulty level as the clock and the run state read it.
namespace game {
inline int CurrentDifficultyLevel() { return difficulty::Difficulty; }
}  // namespace game
